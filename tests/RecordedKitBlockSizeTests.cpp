// The host's block size must not reach the output: recorded close snare, kick and tom tracks with
// the rest of the kit bleeding in, through the processor in every mode, with "Mixing" on and off,
// in blocks of every size a host may use.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "RecordedKitTrack.h"

#include <cstdio>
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

/** The track through a processor prepared as a host that plays blocks of blockSize prepares it. */
std::vector<Signal> render (double sampleRate, int mode, bool mixing, const std::vector<Signal>& input, int blockSize)
{
    EngineRig rig (sampleRate, { { "Mode", (float) mode }, { "Mixing", mixing ? 1.0f : 0.0f } }, blockSize);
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

} // namespace
