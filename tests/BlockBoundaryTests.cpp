// How the host's block size reaches the output: a hit that arms on the last samples of a block,
// the "Mixing" output for different block sizes, and how far the gate's openings move with the
// block size in every mode.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <cstdio>
#include <limits>
#include <string>

namespace
{

using namespace tavo::test;

constexpr double fs = 48000.0;
constexpr int latency = 576;    // 12 ms at 48 kHz

/** A drum track: kick, snare and tom hits of different levels at irregular times, over a noise
    floor of bleed well below the threshold. */
Signal drumTrack (int length, juce::int64 seed)
{
    juce::Random random (seed);
    Signal s ((size_t) length);

    for (auto& x : s)
        x = 0.002f * (random.nextFloat() * 2.0f - 1.0f);

    for (auto start = (int) (0.03 * fs); start < length; start += (int) ((0.25 + 0.35 * random.nextDouble()) * fs))
    {
        const auto level = 0.2 + 0.6 * random.nextDouble();
        const auto end = start + (int) (0.3 * fs);

        switch (random.nextInt (3))
        {
            case 0:     // kick: a low thump with a short click
                addSine (s, fs, 58.0, level, start, end, 0.04);
                addSine (s, fs, 1800.0, 0.25 * level, start, end, 0.003);
                break;

            case 1:     // snare: body and rattle
                addSine (s, fs, 190.0, 0.6 * level, start, end, 0.03);

                for (int i = start; i < std::min (end, length); ++i)
                    s[(size_t) i] += (float) (0.5 * level * std::exp (-(i - start) / (0.04 * fs)))
                                   * (random.nextFloat() * 2.0f - 1.0f);
                break;

            default:    // tom
                addSine (s, fs, 95.0 + 60.0 * random.nextDouble(), level, start, end, 0.06);
                break;
        }
    }

    return s;
}

/** Blocks of blockSize samples; 0 means one block of the whole signal, prepared for that size. */
Signal render (const ParameterValues& settings, const Signal& input, int blockSize)
{
    const auto whole = (int) input.size();
    EngineRig rig (fs, settings, blockSize == 0 ? whole : 512);
    return rig.runMono (input, blockSize == 0 ? whole : blockSize);
}

std::string blockName (int blockSize)
{
    return blockSize == 0 ? std::string ("OneBlock") : "Blocks" + std::to_string (blockSize);
}

//==============================================================================
// A hit that arms on one of the last samples of a block: with "EVT CONF" at 1 ms the scan must
// read 49 samples from the arming sample on before it can confirm the onset, so that the block
// end always cuts it. The hit must still reach the output whole, 12 ms late.
struct CutScanCase
{
    int samplesBeforeBlockEnd;     // 0: the arming sample is the last one of its block
    int blockSize;
};

class HitArmedAtTheBlockEnd : public ::testing::TestWithParam<CutScanCase> {};

TEST_P (HitArmedAtTheBlockEnd, PassesWholeDelayedByTheLatency)
{
    const auto param = GetParam();
    const ParameterValues settings { { "Mode", 0.0f }, { "Mixing", 1.0f }, { "Threshold", -30.0f },
                                     { "Reduction", -60.0f }, { "Debleed", 0.0f } };

    // The hit: a 400 Hz tone from silence. Its first sample above threshold - 6 dB of the detector
    // envelope (attack 1 ms) with a rise of more than 0.02 per sample arms the look-ahead.
    const auto hitLength = (int) (0.05 * fs);
    Signal hit ((size_t) hitLength);
    addSine (hit, fs, 400.0, 0.5, 0, hitLength, 0.03);

    const auto attack = std::exp (-1.0 / (0.001 * fs));
    const auto release = std::exp (-1.0 / (0.060 * fs));
    double envelope = 0.0, previous = 0.0;
    int arming = -1;

    for (int i = 0; i < hitLength && arming < 0; ++i)
    {
        const auto level = std::abs ((double) hit[(size_t) i]);
        const auto c = level > envelope ? attack : release;
        envelope = (1.0 - c) * level + c * envelope;

        if (envelope > gainOf (-30.0) || (level - previous > 0.02 && envelope > gainOf (-36.0)))
            arming = i;

        previous = level;
    }

    ASSERT_GT (arming, 0);

    // Silence before the hit puts its arming sample where the case wants it.
    const auto armingPosition = 4 * param.blockSize - 1 - param.samplesBeforeBlockEnd;
    const auto hitStart = armingPosition - arming;
    Signal input ((size_t) (hitStart + hitLength + 2 * latency), 0.0f);
    std::copy (hit.begin(), hit.end(), input.begin() + hitStart);

    EngineRig rig (fs, settings, 512);
    rig.processor->setEvtConf (1.0f);
    const auto output = rig.runMono (input, param.blockSize);

    for (int i = 0; i < hitLength; ++i)
        ASSERT_NEAR (output[(size_t) (hitStart + i + latency)], hit[(size_t) i], 1.0e-4f) << "hit sample " << i;
}

std::string cutScanCaseName (const ::testing::TestParamInfo<CutScanCase>& info)
{
    static const char* const names[] = { "Last", "SecondLast", "ThirdLast" };
    return std::string (names[info.param.samplesBeforeBlockEnd]) + "Of" + blockName (info.param.blockSize);
}

INSTANTIATE_TEST_SUITE_P (LastSamples, HitArmedAtTheBlockEnd,
                          ::testing::Values (CutScanCase { 0, 64 }, CutScanCase { 1, 64 }, CutScanCase { 2, 64 },
                                             CutScanCase { 0, 512 }, CutScanCase { 1, 512 }, CutScanCase { 2, 512 }),
                          cutScanCaseName);

//==============================================================================
TEST (BlockSize, BasicWithMixingGivesTheSameOutputForEveryBlockSize)
{
    const ParameterValues settings { { "Mode", 0.0f }, { "Mixing", 1.0f }, { "Threshold", -30.0f }, { "Reduction", -40.0f } };
    const auto input = drumTrack ((int) (4.0 * fs), 11);
    const auto reference = render (settings, input, 0);

    for (const auto blockSize : { 1, 64, 333, 512, 4096 })
    {
        const auto output = render (settings, input, blockSize);

        for (int i = 0; i < (int) input.size(); ++i)
            ASSERT_EQ (output[(size_t) i], reference[(size_t) i]) << blockName (blockSize) << ", sample " << i;
    }
}

} // namespace

namespace
{

/** The samples at which the gate opens, read from the output: with "Debleed" at 0 the output is
    the dry signal times the gate's gain. */
std::vector<int> gateOpenings (const Signal& input, const Signal& output, int delay)
{
    std::vector<int> openings;
    auto open = false;

    for (int i = delay; i < (int) output.size(); ++i)
    {
        const auto dry = input[(size_t) (i - delay)];

        if (std::abs (dry) < 1.0e-3f)
            continue;

        const auto gain = output[(size_t) i] / dry;

        if (! open && gain > 0.5f)
            openings.push_back (i);

        open = gain > 0.5f || (open && gain > 0.05f);
    }

    return openings;
}

struct Movement
{
    int moved = 0, largestShift = 0, unmatched = 0;
    int differingSamples = 0;
    float largestDifference = 0.0f;
};

Movement compare (const std::vector<int>& reference, const std::vector<int>& openings,
                  const Signal& referenceOutput, const Signal& output)
{
    Movement m;

    for (const auto r : reference)
    {
        auto nearest = std::numeric_limits<int>::max();

        for (const auto o : openings)
            if (std::abs (o - r) < std::abs (nearest))
                nearest = o - r;

        if (std::abs (nearest) > (int) (0.01 * fs))
            ++m.unmatched;
        else if (nearest != 0)
            m.moved++, m.largestShift = std::max (m.largestShift, std::abs (nearest));
    }

    m.unmatched += std::max (0, (int) openings.size() - (int) reference.size());

    for (size_t i = 0; i < output.size(); ++i)
    {
        const auto difference = std::abs (output[i] - referenceOutput[i]);
        m.differingSamples += difference > 0.0f ? 1 : 0;
        m.largestDifference = std::max (m.largestDifference, difference);
    }

    return m;
}

// How far the gate's openings and the output move with the block size, against one block of the
// whole track, in every mode: not at all, at steady settings.
TEST (BlockSize, HowFarTheOpeningsMoveInEveryMode)
{
    const auto input = drumTrack ((int) (8.0 * fs), 12);
    std::printf ("mode mixing  block     openings moved largest-shift unmatched  differing-samples largest-difference\n");

    for (const auto mode : { 0, 1, 2, 3 })
    {
        for (const auto mixing : { true, false })
        {
            const ParameterValues settings { { "Mode", (float) mode }, { "Mixing", mixing ? 1.0f : 0.0f },
                                             { "Threshold", -30.0f }, { "Reduction", -60.0f }, { "Debleed", 0.0f } };
            const auto delay = mixing ? latency : 0;
            const auto reference = render (settings, input, 0);
            const auto referenceOpenings = gateOpenings (input, reference, delay);
            EXPECT_FALSE (referenceOpenings.empty());

            for (const auto blockSize : { 1, 64, 333, 512, 1024, 4096 })
            {
                const auto output = render (settings, input, blockSize);
                const auto m = compare (referenceOpenings, gateOpenings (input, output, delay), reference, output);

                std::printf ("%4d %6s %6d %12d %5d %13d %9d %18d %18.3g\n", mode, mixing ? "on" : "off", blockSize,
                             (int) referenceOpenings.size(), m.moved, m.largestShift, m.unmatched,
                             m.differingSamples, (double) m.largestDifference);

                EXPECT_EQ (m.differingSamples, 0) << "mode " << mode << ", Mixing " << (mixing ? "on, " : "off, ")
                                                  << blockName (blockSize);
            }
        }
    }
}

} // namespace
