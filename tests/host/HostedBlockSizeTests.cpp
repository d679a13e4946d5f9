// The host's block size must not reach the output through either wrapper: recorded close snare,
// kick and tom tracks with the rest of the kit bleeding in, in "Basic" (the plug-in's default),
// "Kick" and "Toms", with "Mixing" on and off, played in blocks of every size a host may use.

#include "HostedPluginTest.h"
#include "RecordedKitTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace tavo::host
{
namespace
{

constexpr int blockSizes[] = { 1, 7, 64, 333, 512, 4096 };
constexpr int referenceBlockSize = 64;

struct TrackCase
{
    const char* name;
    double sampleRate;
    int channels;
    bool mixing;
    test::CloseDrum drum = test::CloseDrum::snare;
    int mode = 0;
};

void PrintTo (const TrackCase& track, std::ostream* os)
{
    *os << track.name;
}

// The LV2 wrapper's ports are the stereo pair only; mono goes through VST3.
const TrackCase trackCases[] = {
    { "Stereo44k1Mixing",          44100.0, 2, true },
    { "Stereo44k1Live",            44100.0, 2, false },
    { "Stereo48kMixing",           48000.0, 2, true },
    { "Mono44k1Mixing",            44100.0, 1, true },
    { "Mono48kLive",               48000.0, 1, false },
    { "Stereo44k1TomInToms",       44100.0, 2, false, test::CloseDrum::tom,  3 },
    { "Stereo44k1TomInKickMixing", 44100.0, 2, true,  test::CloseDrum::tom,  1 },
    { "Stereo48kKickInKick",       48000.0, 2, false, test::CloseDrum::kick, 1 },
    { "Mono44k1KickInKickMixing",  44100.0, 1, true,  test::CloseDrum::kick, 1 },
    { "Mono48kKickInToms",         48000.0, 1, false, test::CloseDrum::kick, 3 }
};

class RecordedKitThroughTheWrapper : public HostedPluginTest,
                                     public ::testing::TestWithParam<std::tuple<Format, TrackCase>>
{
protected:
    void SetUp() override   { loadPlugin (std::get<0> (GetParam())); }

    /** The track through a fresh instance that the host prepares for blocks of blockSize and
        plays in such blocks, the last one shorter. */
    juce::AudioBuffer<float> render (const TrackCase& track, const juce::AudioBuffer<float>& input, int blockSize)
    {
        const auto instance = createInstance();

        if (instance == nullptr)
            return {};

        if (track.channels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());

            if (! instance->setBusesLayout (mono))
            {
                ADD_FAILURE() << "the host cannot make the instance mono";
                return {};
            }
        }

        prepare (*instance, track.sampleRate, blockSize);

        // Set as the track starts: the plug-in takes the changes at its first block, whatever the
        // block's size.
        if (! track.mixing)
            setFromHost (getParameter (*instance, "Mixing"), 0.0f);

        if (track.mode != 0)
            setFromHost (getParameter (*instance, "Mode"), (float) track.mode / 3.0f);

        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;

        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            const auto length = std::min (blockSize, output.getNumSamples() - start);
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
            instance->processBlock (block, midi);
        }

        EXPECT_EQ (getParameter (*instance, "Mixing").getValue() > 0.5f, track.mixing);
        EXPECT_NEAR (getParameter (*instance, "Mode").getValue() * 3.0f, (float) track.mode, 1.0e-4f);
        return output;
    }
};

TEST_P (RecordedKitThroughTheWrapper, GivesTheSameOutputForEveryBlockSize)
{
    const auto& track = std::get<1> (GetParam());

    const test::RecordedKitTrack recorded (track.sampleRate, track.channels, 3.0, track.drum);
    ASSERT_TRUE (recorded.isValid()) << recorded.error();

    juce::AudioBuffer<float> input (track.channels, (int) recorded.get().front().size());

    for (int c = 0; c < track.channels; ++c)
        std::copy (recorded.get()[(size_t) c].begin(), recorded.get()[(size_t) c].end(), input.getWritePointer (c));

    const auto reference = render (track, input, referenceBlockSize);
    ASSERT_EQ (reference.getNumSamples(), input.getNumSamples());

    // The gate must have worked on the track: the output is not the input.
    auto changed = 0;

    for (int i = 0; i < input.getNumSamples(); ++i)
        changed += std::abs (reference.getSample (0, i) - input.getSample (0, i)) > 1.0e-3f ? 1 : 0;

    ASSERT_GT (changed, input.getNumSamples() / 100);

    for (const auto blockSize : blockSizes)
    {
        const auto output = render (track, input, blockSize);
        ASSERT_EQ (output.getNumSamples(), input.getNumSamples());
        auto largest = 0.0f;
        auto largestAt = -1, differing = 0;

        for (int c = 0; c < track.channels; ++c)
        {
            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                const auto difference = std::abs (output.getSample (c, i) - reference.getSample (c, i));
                differing += difference > 1.0e-6f ? 1 : 0;

                if (difference > largest)
                    largest = difference, largestAt = i;
            }
        }

        EXPECT_LE (largest, 1.0e-6f) << "blocks of " << blockSize << " against " << referenceBlockSize
                                     << ": largest difference at sample " << largestAt << ", " << differing
                                     << " samples differ";
    }
}

/** Every track through VST3, the stereo ones through LV2 as well. */
std::vector<std::tuple<Format, TrackCase>> wrapperCases()
{
    std::vector<std::tuple<Format, TrackCase>> cases;

    for (const auto format : { Format::vst3, Format::lv2 })
        for (const auto& track : trackCases)
            if (format == Format::vst3 || track.channels == 2)
                cases.emplace_back (format, track);

    return cases;
}

INSTANTIATE_TEST_SUITE_P (Tracks, RecordedKitThroughTheWrapper, ::testing::ValuesIn (wrapperCases()),
                          [] (const auto& info)
                          {
                              return std::string (getTraits (std::get<0> (info.param)).name) + "_"
                                   + std::get<1> (info.param).name;
                          });

} // namespace
} // namespace tavo::host
