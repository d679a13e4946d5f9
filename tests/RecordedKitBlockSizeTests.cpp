// The host's block size must not reach the output: recorded close snare, kick and tom tracks with
// the rest of the kit bleeding in, through the processor in every mode, with "Mixing" on and off,
// in blocks of every size a host may use.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "RecordedKitTrack.h"
#include "processor/learn/LearnStatus.h"

#include <cstdio>
#include <functional>
#include <string>
#include <tuple>

namespace
{

using namespace tavo::test;

constexpr int blockSizes[] = { 1, 7, 64, 333, 512, 4096 };
constexpr int referenceBlockSize = 64;

struct TrackCase
{
    double sampleRate;
    int channels;
};

constexpr TrackCase trackCases[] = { { 44100.0, 1 }, { 44100.0, 2 }, { 48000.0, 1 } };

void PrintTo (const TrackCase& track, std::ostream* os)
{
    *os << (track.channels == 1 ? "mono " : "stereo ") << track.sampleRate << " Hz";
}

constexpr const char* modeNames[] = { "Basic", "Kick", "Snare", "Toms" };

/** The track, the microphone it was recorded with, the mode and "Mixing". */
using Case = std::tuple<TrackCase, CloseDrum, int, bool>;

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    const auto& [track, drum, mode, mixing] = info.param;
    return std::string (track.channels == 1 ? "Mono" : "Stereo") + std::to_string ((int) track.sampleRate)
         + "Close" + closeDrumName (drum) + modeNames[mode] + (mixing ? "Mixing" : "Live");
}

using SetUp = std::function<void (TAVOAPAudioProcessor&)>;

/** The track through a processor prepared as a host that plays blocks of blockSize prepares it,
    with the set-up's settings made before it is prepared. */
std::vector<Signal> render (double sampleRate, int mode, bool mixing, const std::vector<Signal>& input, int blockSize,
                            const SetUp& setUp = {})
{
    EngineRig rig (sampleRate, { { "Mode", (float) mode }, { "Mixing", mixing ? 1.0f : 0.0f } }, blockSize, setUp);
    return rig.run (input, blockSize);
}

struct Difference
{
    float largest = 0.0f;
    int largestAt = -1;
    double fractionAbove = 0.0;     // of the samples that differ by more than the tolerance
};

Difference compare (const std::vector<Signal>& a, const std::vector<Signal>& b, float tolerance)
{
    Difference d;
    size_t above = 0, total = 0;

    for (size_t c = 0; c < a.size(); ++c)
    {
        for (size_t i = 0; i < a[c].size(); ++i)
        {
            const auto difference = std::abs (a[c][i] - b[c][i]);

            if (difference > d.largest)
                d.largest = difference, d.largestAt = (int) i;

            above += difference > tolerance ? 1 : 0;
            ++total;
        }
    }

    d.fractionAbove = (double) above / (double) std::max<size_t> (1, total);
    return d;
}

class RecordedKit : public ::testing::TestWithParam<Case> {};

TEST_P (RecordedKit, GivesTheSameOutputForEveryBlockSize)
{
    const auto& [param, drum, mode, mixing] = GetParam();
    const RecordedKitTrack track (param.sampleRate, param.channels, 4.0, drum);
    ASSERT_TRUE (track.isValid()) << track.error();

    const auto reference = render (param.sampleRate, mode, mixing, track.get(), referenceBlockSize);

    // The gate must have worked on the track: the output is not the input.
    ASSERT_GT (compare (reference, track.get(), 1.0e-3f).fractionAbove, 0.01);

    for (const auto blockSize : blockSizes)
    {
        const auto d = compare (reference, render (param.sampleRate, mode, mixing, track.get(), blockSize), 1.0e-6f);
        EXPECT_LE (d.largest, 1.0e-6f) << "blocks of " << blockSize << " against " << referenceBlockSize
                                       << ": largest difference at sample " << d.largestAt << ", "
                                       << 100.0 * d.fractionAbove << " % of the samples differ";
    }
}

INSTANTIATE_TEST_SUITE_P (Tracks, RecordedKit,
                          ::testing::Combine (::testing::ValuesIn (trackCases),
                                              ::testing::Values (CloseDrum::snare, CloseDrum::kick, CloseDrum::tom),
                                              ::testing::Range (0, 4), ::testing::Bool()),
                          caseName);

/** Settings away from the defaults that take other paths through the engine, made before the
    processor is prepared, as a session restores them. */
struct OtherSettings
{
    const char* name;
    bool mixing;
    SetUp setUp;
};

void PrintTo (const OtherSettings& settings, std::ostream* os)
{
    *os << settings.name;
}

const OtherSettings otherSettings[] = {
    { "LiveCrossover", true, [] (TAVOAPAudioProcessor& p) { p.debleedLiveMode.store (true); } },
    { "EventConfirmation", true, [] (TAVOAPAudioProcessor& p) { p.setEvtConf (2.0f); } },
    { "Learning", false, [] (TAVOAPAudioProcessor& p) { p.setLearnEnabled (true); p.learnCommand.store (learnCommandStart); } },
    { "SidechainAndGains", false, [] (TAVOAPAudioProcessor& p)
        {
            for (const auto& [id, value] : { std::pair { "ScHpfFreq", 150.0f }, { "ScLpfFreq", 4000.0f },
                                             { "ScTransientDesigner", 85.0f }, { "In", 6.0f }, { "Out", -4.0f },
                                             { "Reduction", -30.0f }, { "Debleed", 100.0f }, { "Hold", 0.0f } })
                setParameter (p, id, value);
        } },
};

class RecordedKitWithOtherSettings : public ::testing::TestWithParam<std::tuple<OtherSettings, int>> {};

TEST_P (RecordedKitWithOtherSettings, GivesTheSameOutputForEveryBlockSize)
{
    const auto& [settings, mode] = GetParam();
    const RecordedKitTrack track (44100.0, 2, 3.0, CloseDrum::tom);
    ASSERT_TRUE (track.isValid()) << track.error();

    const auto reference = render (44100.0, mode, settings.mixing, track.get(), referenceBlockSize, settings.setUp);

    for (const auto blockSize : { 7, 4096 })
    {
        const auto d = compare (reference, render (44100.0, mode, settings.mixing, track.get(), blockSize, settings.setUp), 1.0e-6f);
        EXPECT_LE (d.largest, 1.0e-6f) << "blocks of " << blockSize << " against " << referenceBlockSize
                                       << ": largest difference at sample " << d.largestAt << ", "
                                       << 100.0 * d.fractionAbove << " % of the samples differ";
    }
}

INSTANTIATE_TEST_SUITE_P (Settings, RecordedKitWithOtherSettings,
                          ::testing::Combine (::testing::ValuesIn (otherSettings), ::testing::Values (1, 3)),
                          [] (const auto& param)
                          {
                              return std::string (std::get<0> (param.param).name) + modeNames[std::get<1> (param.param)];
                          });

} // namespace
