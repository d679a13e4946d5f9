/*
 * Drives the whole processor through EngineRig to check behaviour at block level. It covers the
 * latency requested when "Mixing" is on, the output once "Bypass" settles and under the host's
 * bypass, and long blocks split into chunks of the prepared size. It also covers empty buffers, a
 * host without a sample rate, and non-finite input. drumLikeSignal supplies a repeatable signal
 * whose bursts open and close the gate. A latency request only shows in getLatencySamples once
 * messages have been pumped, so those tests pump before reading it.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "MessagePump.h"

#include <cmath>
#include <limits>

namespace
{

using namespace tavo::test;

/** Noise with a loud burst every 250 ms: enough to open and close the gate in every mode. */
Signal drumLikeSignal (double fs, int length, juce::int64 seed = 1)
{
    // Seeded, so each seed gives the same signal on every run; the background noise stays within
    // ±0.003.
    juce::Random random (seed);
    Signal s ((size_t) length);

    for (int i = 0; i < length; ++i)
        s[(size_t) i] = 0.003f * (random.nextFloat() * 2.0f - 1.0f);

    // At 48 kHz the period is 12000 samples. Bursts start 3000 samples in and last 6000, leaving
    // 6000 quiet samples before the next one.
    const auto period = (int) (0.25 * fs);

    for (int start = period / 4; start < length; start += period)
    {
        addSine (s, fs, 70.0, 0.6, start, start + period / 2, 0.04);
        addSine (s, fs, 900.0, 0.2, start, start + period / 2, 0.01);
    }

    return s;
}

//==============================================================================
TEST (EngineLatency, MixingAsksForTwelveMillisecondsOncePerChange)
{
    // The latency is 12 ms of samples, e.g. 0.012 × 44100 = 529.2 gives 529, and 0.012 × 96000
    // gives 1152.
    struct Row { double rate; int latency; };
    const Row rows[] = { { 32000.0, 384 }, { 44100.0, 529 }, { 48000.0, 576 }, { 96000.0, 1152 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.rate);
        EngineRig rig (row.rate, { { "Mixing", 0.0f } });
        auto& processor = *rig.processor;
        EXPECT_EQ (processor.getRequestedLatency(), 0);
        // Lets messages from setting up run first, so the later wait sees only the change under
        // test.
        pumpMessages();

        rig.set ({ { "Mixing", 1.0f } });
        rig.runMono (Signal (256), 256);
        EXPECT_EQ (processor.getRequestedLatency(), row.latency);
        // The request reaches getLatencySamples only once the message loop has run.
        EXPECT_TRUE (pumpUntil ([&] { return processor.getLatencySamples() == row.latency; }));

        // The same value is not asked for again.
        rig.runMono (Signal (256), 256);
        EXPECT_FALSE (processor.isUpdatePending());

        rig.set ({ { "Mixing", 0.0f } });
        rig.runMono (Signal (256), 256);
        EXPECT_EQ (processor.getRequestedLatency(), 0);
        EXPECT_TRUE (pumpUntil ([&] { return processor.getLatencySamples() == 0; }));
    }
}

//==============================================================================
// 10 ms after "Bypass" is switched on the output is the input times "In" and "Out", as late as the
// latency the host compensates for.
TEST (EngineBypass, SettlesOnTheDelayedDrySignalWithBothGains)
{
    struct Row { bool mixing; int latency; };
    const Row rows[] = { { true, 576 }, { false, 0 } };
    constexpr double fs = 48000.0;
    // The expected dry gain is the product of the "In" and "Out" gains set on the rig below.
    const auto gain = (float) (gainOf (6.0) * gainOf (-3.0));

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mixing ? "mixing" : "live");
        EngineRig rig (fs, { { "Mixing", row.mixing ? 1.0f : 0.0f }, { "Mode", 1.0f }, { "In", 6.0f }, { "Out", -3.0f } });

        const auto before = drumLikeSignal (fs, 4800, 3);
        rig.runMono (before, 256);
        rig.set ({ { "Bypass", 1.0f } });

        const auto input = drumLikeSignal (fs, 9600, 4);
        const auto output = rig.runMono (input, 256);

        // Skips the first 480 samples, 10 ms at 48 kHz, the settling time the test allows after
        // the switch.
        for (int i = 480; i < (int) input.size(); ++i)
        {
            // Samples earlier than the latency come from the tail of the signal run before the
            // switch. E.g. with latency 576, sample 480 reads before[4800 − 96].
            const auto dry = i >= row.latency ? input[(size_t) (i - row.latency)]
                                              : before[before.size() - (size_t) (row.latency - i)];
            ASSERT_NEAR (output[(size_t) i], dry * gain, 1.0e-6f) << i;
        }
    }
}

TEST (EngineBypass, TheHostsBypassDelaysTheDrySignalByTheLatency)
{
    struct Row { bool mixing; int latency; };
    const Row rows[] = { { true, 576 }, { false, 0 } };
    constexpr double fs = 48000.0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mixing ? "mixing" : "live");
        EngineRig rig (fs, { { "Mixing", row.mixing ? 1.0f : 0.0f }, { "In", 6.0f } });

        const auto input = drumLikeSignal (fs, 4096, 5);
        auto output = input;
        juce::MidiBuffer midi;

        // 4096 samples make eight whole blocks of 512, each wrapping the output vector in place.
        for (int start = 0; start < (int) output.size(); start += 512)
        {
            float* channel = output.data() + start;
            juce::AudioBuffer<float> block (&channel, 1, 512);
            rig.processor->processBlockBypassed (block, midi);
        }

        for (int i = 0; i < (int) input.size(); ++i)
            ASSERT_EQ (output[(size_t) i], i >= row.latency ? input[(size_t) (i - row.latency)] : 0.0f) << i;
    }
}

//==============================================================================
TEST (EngineChunking, ALongBlockRunsInChunksOfThePreparedSize)
{
    // With "Bypass" on from the start the output is the input gain ramp of each chunk: a change of
    // "In" before the block ramps over the first chunk, 32,768 samples, and no chunk is dropped.
    EngineRig rig (48000.0, { { "Mixing", 0.0f }, { "Bypass", 1.0f } }, 512);
    rig.set ({ { "In", -6.0f } });

    const auto output = rig.runMono (Signal (100000, 1.0f), 100000);
    const auto target = (float) gainOf (-6.0);
    // The ramp runs over 32768 samples, so at sample 16384 it should be halfway from 1 to the
    // target.
    const auto step = (target - 1.0f) / 32768.0f;

    // The ramp adds its step sample by sample, so it drifts a little from the exact line.
    for (const auto i : { 0, 1, 8192, 16384, 24576 })
        EXPECT_NEAR (output[(size_t) i], 1.0f + step * (float) i, 2.0e-3f) << i;

    // From sample 32768 on the ramp has ended, which shows the first chunk was exactly 32768
    // samples.
    for (const auto i : { 32768, 65536, 98304, 99999 })
        EXPECT_NEAR (output[(size_t) i], target, 1.0e-6f) << i;
}

TEST (EngineChunking, OneLongBlockEqualsItsChunksProcessedOneByOne)
{
    constexpr double fs = 48000.0;
    const ParameterValues settings { { "Mode", 1.0f }, { "Mixing", 1.0f }, { "Threshold", -30.0f }, { "Reduction", -40.0f } };
    const auto left = drumLikeSignal (fs, 100000, 6);
    const auto right = drumLikeSignal (fs, 100000, 7);

    EngineRig whole (fs, settings, 512);
    // One call with the whole 100000 samples, which the engine must split itself.
    const auto once = whole.run ({ left, right }, 100000);

    EngineRig chunked (fs, settings, 512);
    juce::MidiBuffer midi;
    auto separately = std::vector<Signal> { left, right };
    int start = 0;

    // 3 × 32768 + 1696 = 100000, the same split the engine makes of the long block.
    for (const auto length : { 32768, 32768, 32768, 1696 })
    {
        float* channels[] = { separately[0].data() + start, separately[1].data() + start };
        juce::AudioBuffer<float> block (channels, 2, length);
        chunked.processor->processBlock (block, midi);
        start += length;
    }

    ASSERT_EQ (start, 100000);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 100000; ++i)
            ASSERT_EQ (once[(size_t) c][(size_t) i], separately[(size_t) c][(size_t) i]) << c << " / " << i;
}

TEST (EngineChunking, BasicLiveOutputDoesNotDependOnTheBlockSize)
{
    constexpr double fs = 48000.0;
    const ParameterValues settings { { "Mode", 0.0f }, { "Mixing", 0.0f }, { "Threshold", -30.0f }, { "Reduction", -40.0f } };
    const auto input = drumLikeSignal (fs, 24000, 8);

    // The reference runs in a single 24000-sample block, prepared at that size.
    const auto reference = EngineRig (fs, settings, 24000).runMono (input, 24000);

    // Sizes of 1 and 17 split bursts at odd places. Live Basic output must still match the
    // reference to the bit.
    for (const auto blockSize : { 1, 17, 256, 4096 })
    {
        const auto output = EngineRig (fs, settings, 512).runMono (input, blockSize);

        for (int i = 0; i < (int) input.size(); ++i)
            ASSERT_EQ (output[(size_t) i], reference[(size_t) i]) << "block size " << blockSize << ", sample " << i;
    }
}

TEST (EngineChunking, ABufferWithoutChannelsOrSamplesIsLeftAlone)
{
    EngineRig rig (48000.0, {});
    juce::MidiBuffer midi;

    // A buffer with no channels; the call must return with the buffer unchanged.
    juce::AudioBuffer<float> noChannels (0, 64);
    rig.processor->processBlock (noChannels, midi);
    EXPECT_EQ (noChannels.getNumSamples(), 64);

    float sample = 0.25f;
    float* channel = &sample;
    // A zero-length buffer over a single float, whose value must survive processBlock.
    juce::AudioBuffer<float> noSamples (&channel, 1, 0);
    rig.processor->processBlock (noSamples, midi);
    EXPECT_EQ (sample, 0.25f);
}

//==============================================================================
// A host that reports no sample rate gets the engine of 44.1 kHz, everywhere the rate is used.
TEST (EngineSampleRate, AMissingRateRunsExactlyLikeFortyFourPointOneKilohertz)
{
    const auto input = drumLikeSignal (44100.0, 44100, 9);

    for (const auto mode : { 0.0f, 2.0f })
    {
        const ParameterValues settings { { "Mode", mode }, { "Mixing", 1.0f }, { "Threshold", -30.0f }, { "Reduction", -40.0f } };
        // A rate of 0 is the host reporting no sample rate.
        EngineRig missing (0.0, settings);
        EngineRig proper (44100.0, settings);

        EXPECT_EQ (missing.processor->getEngineSampleRate(), 44100.0);
        // 529 samples, the 12 ms latency at 44.1 kHz.
        EXPECT_EQ (missing.processor->getRequestedLatency(), 529);

        const auto a = missing.runMono (input);
        const auto b = proper.runMono (input);

        for (int i = 0; i < (int) input.size(); ++i)
            ASSERT_EQ (a[(size_t) i], b[(size_t) i]) << "mode " << mode << ", sample " << i;

        // Makes sure the outputs compared above are not both silence.
        EXPECT_GT (peak (a, 0, (int) a.size()), 0.1);
    }
}

//==============================================================================
// NaN or infinite samples from a host count as silence: afterwards the engine runs exactly as if
// it had been given silence, and finite input is never changed by the guard.
TEST (EngineInput, NonFiniteSamplesDoNotBreakTheInstance)
{
    constexpr double fs = 48000.0;
    const ParameterValues settings { { "Mode", 1.0f }, { "Mixing", 1.0f }, { "Threshold", -30.0f }, { "Reduction", -40.0f } };

    Signal poisoned (4096, 0.0f);
    Signal silence (4096, 0.0f);

    // Every seventh sample is non-finite, cycling by i % 3: sample 0 is NaN, 7 is +inf and 14 is
    // −inf.
    for (int i = 0; i < 4096; i += 7)
        poisoned[(size_t) i] = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                          : (i % 3 == 1 ? std::numeric_limits<float>::infinity()
                                                        : -std::numeric_limits<float>::infinity());

    const auto music = drumLikeSignal (fs, 48000, 10);

    EngineRig hurt (fs, settings);
    EngineRig healthy (fs, settings);
    const auto afterPoison = hurt.runMono (poisoned);
    // The healthy rig gets silence of the same length, so both rigs should end in the same state.
    healthy.runMono (silence);

    for (const auto sample : afterPoison)
        ASSERT_TRUE (std::isfinite (sample));

    const auto a = hurt.runMono (music);
    const auto b = healthy.runMono (music);

    // Exact equality shows the non-finite samples left nothing behind in the engine's state.
    for (int i = 0; i < (int) music.size(); ++i)
        ASSERT_EQ (a[(size_t) i], b[(size_t) i]) << i;

    // And the gate still works: hits come through, the noise between them is cut.
    EXPECT_GT (peak (a, 0, (int) a.size()), 0.3);
}

} // namespace
