#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "MessagePump.h"

#include <cmath>
#include <string>
#include <vector>

// Hosts at the edges of what is legal: very low and very high sample rates, blocks from one
// sample to 65,536, mono and stereo, a second prepare in the middle of the stream at another rate,
// and a release that no prepare follows. The output must stay finite and bounded, and the host
// must end up with the latency the audio is really delayed by.

namespace
{

using namespace tavo::test;

constexpr int largestBlock = 65536;

/** The look-ahead "Mixing" adds: 12 ms, rounded to samples. */
int expectedLatency (double rate, bool mixing)
{
    return mixing ? (int) std::lround (0.012 * rate) : 0;
}

/** Drum-like hits every 100 ms over faint spill, continuing from the given position. */
void fillHits (juce::AudioBuffer<float>& block, long long& position, double fs)
{
    const auto period = std::max (1LL, (long long) (0.1 * fs));

    for (int i = 0; i < block.getNumSamples(); ++i, ++position)
    {
        const auto t = (double) (position % period) / fs;
        const auto value = 0.7 * std::exp (-t / 0.03) * std::sin (twoPi * 110.0 * t)
                         + 0.001 * std::sin (twoPi * 3000.0 * (double) position / fs);

        for (int c = 0; c < block.getNumChannels(); ++c)
            block.setSample (c, i, (float) value);
    }
}

/** A processor with a mono or stereo layout and the given "Mixing", run block by block. */
struct HostRig
{
    HostRig (int channelsToUse, bool mixing)
        : channels (channelsToUse)
    {
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        EXPECT_TRUE (processor.setBusesLayout (layout));

        setParameter (processor, "Mode", 1.0f);
        setParameter (processor, "Threshold", -30.0f);
        setParameter (processor, "Mixing", mixing ? 1.0f : 0.0f);
    }

    /** Runs one block of the given size; false (with a test failure) when any output sample is
        not finite or out of all proportion. */
    bool run (int blockSize)
    {
        if (buffer.getNumSamples() < blockSize)
            buffer.setSize (channels, blockSize);

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, blockSize);
        fillHits (block, position, rate);
        processor.processBlock (block, midi);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < blockSize; ++i)
                if (const auto sample = block.getSample (c, i); ! std::isfinite (sample) || std::abs (sample) > 16.0f)
                {
                    ADD_FAILURE() << "sample " << i << " of a block of " << blockSize << " on channel " << c << " is " << sample;
                    return false;
                }

        return true;
    }

    void prepare (double newRate, int maximumBlockSize)
    {
        rate = newRate;
        processor.prepareToPlay (rate, maximumBlockSize);
    }

    /** The latency the host has been told about, once the message thread has run. */
    int hostLatency()
    {
        pumpUntil ([this] { return processor.getLatencySamples() == processor.getRequestedLatency(); });
        pumpMessages (50);
        return processor.getLatencySamples();
    }

    const int channels;
    TAVOAPAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 2, 512 };
    juce::MidiBuffer midi;
    double rate = 44100.0;
    long long position = 0;
};

// Block sizes a host may hand in one after another, including the empty block some hosts send
// to flush parameter changes.
const int blockSizes[] = { 1, 0, 2, 3, 64, 333, 4096, largestBlock, 1, 17, largestBlock };

struct RateCase
{
    double rate;
    int channels;
    bool mixing;
};

std::string describe (const RateCase& c)
{
    return std::to_string ((int) c.rate) + (c.channels == 1 ? "_Mono" : "_Stereo") + (c.mixing ? "_Mixing" : "_Live");
}

std::string nameOf (const testing::TestParamInfo<RateCase>& info)     { return describe (info.param); }

[[maybe_unused]] void PrintTo (const RateCase& c, std::ostream* os)     { *os << describe (c); }

std::vector<RateCase> everyRate()
{
    std::vector<RateCase> cases;

    for (const auto rate : { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 })
        for (const auto channels : { 1, 2 })
            for (const auto mixing : { false, true })
                cases.push_back ({ rate, channels, mixing });

    return cases;
}

class ExtremeHost : public testing::TestWithParam<RateCase> {};

TEST_P (ExtremeHost, EveryBlockSizeStaysFiniteAndTheLatencyIsRight)
{
    const auto& c = GetParam();
    HostRig rig (c.channels, c.mixing);
    rig.prepare (c.rate, largestBlock);

    for (const auto size : blockSizes)
        ASSERT_TRUE (rig.run (size));

    EXPECT_EQ (rig.processor.getRequestedLatency(), expectedLatency (c.rate, c.mixing));
    EXPECT_EQ (rig.hostLatency(), expectedLatency (c.rate, c.mixing));

    // "Mixing" switched while the audio runs: the engine asks again and the host follows.
    setParameter (rig.processor, "Mixing", c.mixing ? 0.0f : 1.0f);
    ASSERT_TRUE (rig.run (333));
    ASSERT_TRUE (rig.run (1));
    EXPECT_EQ (rig.hostLatency(), expectedLatency (c.rate, ! c.mixing));
}

INSTANTIATE_TEST_SUITE_P (EveryRate, ExtremeHost, testing::ValuesIn (everyRate()), nameOf);

//==============================================================================
// A host that announces small blocks and then sends a far larger one.
TEST (ExtremeHostBlocks, BlocksLargerThanAnnouncedAreProcessedWhole)
{
    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        HostRig rig (channels, true);
        rig.prepare (48000.0, 64);

        for (const auto size : { 64, largestBlock, 1, largestBlock + 1, 64 })
            ASSERT_TRUE (rig.run (size));

        EXPECT_EQ (rig.hostLatency(), expectedLatency (48000.0, true));
    }
}

//==============================================================================
// A second prepare in the middle of the stream, without a release, at another rate and block
// size: the engine starts over at the new rate and the host gets the new latency.
TEST (ExtremeHostReprepare, APrepareMidStreamAtAnotherRateTakesEffect)
{
    struct Step { double rate; int maximumBlockSize; };
    const std::vector<Step> sequence = { { 48000.0, 512 }, { 8000.0, 1 }, { 384000.0, largestBlock },
                                         { 44100.0, 4096 }, { 44100.0, 32 }, { 192000.0, 100 } };

    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        HostRig rig (channels, true);

        for (const auto& step : sequence)
        {
            SCOPED_TRACE (step.rate);
            rig.prepare (step.rate, step.maximumBlockSize);

            for (const auto size : { step.maximumBlockSize, 1, std::max (1, step.maximumBlockSize / 3) })
                ASSERT_TRUE (rig.run (size));

            EXPECT_EQ (rig.processor.getRequestedLatency(), expectedLatency (step.rate, true));
            EXPECT_EQ (rig.hostLatency(), expectedLatency (step.rate, true));
        }
    }
}

// The same, with the new prepare arriving before the message thread told the host about the
// previous rate's latency.
TEST (ExtremeHostReprepare, BackToBackPreparesLeaveTheLastRatesLatency)
{
    HostRig rig (2, true);

    for (const auto rate : { 8000.0, 384000.0, 22050.0, 96000.0 })
    {
        rig.prepare (rate, 256);
        ASSERT_TRUE (rig.run (256));
    }

    EXPECT_EQ (rig.hostLatency(), expectedLatency (96000.0, true));
}

//==============================================================================
// A release that no prepare follows: the instance is torn down from there, or (against the
// rules, but it happens) handed more audio. Either way nothing breaks and the latency the host
// was told stays the one of the last prepare.
TEST (ExtremeHostRelease, ReleaseWithoutAnotherPrepare)
{
    for (const auto mixing : { false, true })
    {
        SCOPED_TRACE (mixing);

        {
            HostRig rig (2, mixing);
            rig.prepare (96000.0, 1024);
            ASSERT_TRUE (rig.run (1024));
            rig.processor.releaseResources();
            EXPECT_EQ (rig.hostLatency(), expectedLatency (96000.0, mixing));
        }

        {
            HostRig rig (1, mixing);
            rig.prepare (8000.0, 64);
            ASSERT_TRUE (rig.run (64));
            rig.processor.releaseResources();

            for (const auto size : { 64, 1, largestBlock })
                ASSERT_TRUE (rig.run (size));

            juce::AudioBuffer<float> bypassed (1, 300);
            bypassed.clear();
            rig.processor.processBlockBypassed (bypassed, rig.midi);

            for (int i = 0; i < bypassed.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (bypassed.getSample (0, i)));

            EXPECT_EQ (rig.hostLatency(), expectedLatency (8000.0, mixing));
        }
    }
}

// Released before it was ever prepared: a host that scans, opens and closes.
TEST (ExtremeHostRelease, ReleaseBeforeAnyPrepare)
{
    HostRig rig (2, true);
    rig.processor.releaseResources();
    ASSERT_TRUE (rig.run (128));
    EXPECT_EQ (rig.hostLatency(), 0);
}

} // namespace
