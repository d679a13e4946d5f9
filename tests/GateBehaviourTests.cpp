#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <cmath>

namespace
{

using namespace tavo::test;

constexpr double fs = 48000.0;

const char* describe (int mode, bool mixing)
{
    static const char* names[2][4] = { { "Basic live", "Kick live", "Snare live", "Toms live" },
                                       { "Basic mixing", "Kick mixing", "Snare mixing", "Toms mixing" } };
    return names[mixing ? 1 : 0][mode];
}

//==============================================================================
// With "Debleed" at 0 the debleed stage passes the gated signal untouched, so what comes out is
// the input times the gate's gain.
TEST (GateBehaviour, ALoudToneOpensTheGateAndKeepsItOpen)
{
    for (const auto mixing : { false, true })
    {
        SCOPED_TRACE (mixing ? "mixing" : "live");
        EngineRig rig (fs, { { "Mode", 0.0f }, { "Mixing", mixing ? 1.0f : 0.0f }, { "Debleed", 0.0f },
                             { "Threshold", -30.0f }, { "Reduction", -60.0f } });
        const auto latency = mixing ? 576 : 0;

        Signal input ((size_t) fs * 2);
        addSine (input, fs, 1000.0, 0.5, 0, (int) input.size());
        const auto output = rig.runMono (input);

        // From 2 ms after the tone reaches the output, the gate's gain is 1 for good.
        for (int i = latency + 96; i < (int) input.size(); ++i)
            ASSERT_NEAR (output[(size_t) i], input[(size_t) (i - latency)], 1.0e-5f) << i;
    }
}

TEST (GateBehaviour, AQuietToneSettlesOnTheReductionFloor)
{
    struct Row { int mode; bool mixing; float reductionDb; };
    const Row rows[] = {
        { 0, false, -30.0f }, { 0, false, -12.0f }, { 0, true, -50.0f },
        { 1, false, -30.0f }, { 2, true, -30.0f }, { 3, false, -40.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (describe (row.mode, row.mixing));
        SCOPED_TRACE (row.reductionDb);
        EngineRig rig (fs, { { "Mode", (float) row.mode }, { "Mixing", row.mixing ? 1.0f : 0.0f }, { "Debleed", 0.0f },
                             { "Threshold", -20.0f }, { "Reduction", row.reductionDb } });

        // A loud tone opens the gate, then a tone 20 dB below the threshold follows. After the
        // hold stage and ten time constants of the release only the floor is left.
        Signal input ((size_t) fs * 2);
        const auto loudEnd = (int) (0.2 * fs);
        addSine (input, fs, 200.0, 0.5, 0, loudEnd);
        addSine (input, fs, 200.0, 0.01, loudEnd, (int) input.size());
        const auto output = rig.runMono (input);

        const auto start = (int) (1.3 * fs), end = (int) input.size();
        const auto ratioDb = dbOf (rms (output, start, end) / rms (input, start, end));
        EXPECT_NEAR (ratioDb, row.reductionDb, 0.5);
    }
}

//==============================================================================
// A hit out of silence: with "Mixing" the gate opened before the hit reaches the output, so its
// attack passes whole, lookAhead samples late; live the gate opens on the hit itself and the
// attack is ramped up from the floor along the 2 ms raised cosine.
TEST (GateBehaviour, MixingPassesTheAttackWholeWhereLiveRampsItFromTheFloor)
{
    constexpr int hitStart = 48000;     // a second of silence: the gate rests on its floor
    Signal input ((size_t) (1.5 * fs));
    addSine (input, fs, 1000.0, 0.5, hitStart, (int) input.size());

    {
        EngineRig rig (fs, { { "Mode", 0.0f }, { "Mixing", 1.0f }, { "Debleed", 0.0f },
                             { "Threshold", -30.0f }, { "Reduction", -60.0f } });
        const auto output = rig.runMono (input);
        constexpr int latency = 576;

        for (int j = 0; j < 480; ++j)
            ASSERT_NEAR (output[(size_t) (hitStart + latency + j)], input[(size_t) (hitStart + j)], 1.0e-5f) << j;

        for (int i = 0; i < hitStart + latency; ++i)
            ASSERT_EQ (output[(size_t) i], 0.0f) << i;
    }

    {
        EngineRig rig (fs, { { "Mode", 0.0f }, { "Mixing", 0.0f }, { "Debleed", 0.0f },
                             { "Threshold", -30.0f }, { "Reduction", -60.0f } });
        const auto output = rig.runMono (input);

        // The gain starts at the floor (-60 dB) and has reached at most raisedCosine (24 / 96) after
        // a quarter of the attack.
        const auto quarter = 0.5 * (1.0 - std::cos (juce::MathConstants<double>::pi * 0.25));

        for (int j = 0; j < 24; ++j)
            ASSERT_LE (std::abs (output[(size_t) (hitStart + j)]), quarter * std::abs (input[(size_t) (hitStart + j)]) + 1.0e-6)
                << j;

        EXPECT_LT (std::abs (output[hitStart + 1]), 0.01 * std::abs (input[hitStart + 1]));

        // From the end of the attack on the hit passes whole.
        for (int j = 96; j < 480; ++j)
            ASSERT_NEAR (output[(size_t) (hitStart + j)], input[(size_t) (hitStart + j)], 1.0e-5f) << j;
    }
}

//==============================================================================
// "Debleed" 50 asks for 14 dB less high band between hits (7 dB per 25 points), and no shelf. The
// gate is kept out of the way with "Reduction" at 0 dB.
TEST (DebleedStage, LowersTheHighBandBetweenHitsAndLeavesTheAttackAlone)
{
    const auto strengthDb = 0.28 * 50.0;

    for (const auto mixing : { false, true })
    {
        SCOPED_TRACE (mixing ? "mixing, linear-phase crossover" : "live crossover");
        EngineRig rig (fs, { { "Mode", 0.0f }, { "Mixing", mixing ? 1.0f : 0.0f }, { "Debleed", 50.0f },
                             { "Threshold", -20.0f }, { "Reduction", 0.0f }, { "Hold", 50.0f } });
        const auto latency = mixing ? 576 : 0;

        // Hi-hat bleed 20 dB below the threshold all along, and one loud hit at 1.5 s.
        Signal input ((size_t) fs * 2);
        addSine (input, fs, 8000.0, 0.01, 0, (int) input.size());
        const auto hitStart = (int) (1.5 * fs);
        addSine (input, fs, 8000.0, 0.5, hitStart, hitStart + 2400);
        const auto output = rig.runMono (input);

        const auto bleedStart = (int) (0.5 * fs) + latency, bleedEnd = hitStart;
        const auto bleedDb = dbOf (rms (output, bleedStart, bleedEnd) / rms (input, bleedStart - latency, bleedEnd - latency));
        EXPECT_LE (bleedDb, -strengthDb + 0.5);

        // The hit itself (after its first sample, which opens the gate) comes through unchanged.
        for (int j = 1; j < 480; ++j)
            ASSERT_NEAR (output[(size_t) (hitStart + latency + j)], input[(size_t) (hitStart + j)], 2.0e-3f) << j;
    }
}

TEST (DebleedStage, AtZeroTheStageIsTransparent)
{
    for (const auto mixing : { false, true })
    {
        SCOPED_TRACE (mixing ? "mixing" : "live");
        EngineRig rig (fs, { { "Mode", 2.0f }, { "Mixing", mixing ? 1.0f : 0.0f }, { "Debleed", 0.0f },
                             { "Threshold", -60.0f }, { "Reduction", 0.0f } });
        const auto latency = mixing ? 576 : 0;

        Signal input ((size_t) fs);
        juce::Random random (11);

        for (auto& x : input)
            x = 0.2f * (random.nextFloat() * 2.0f - 1.0f);

        const auto output = rig.runMono (input);

        // The gate rests at 0 dB once it has released from its initial -6 dB.
        for (int i = (int) (0.8 * fs); i < (int) input.size(); ++i)
            ASSERT_NEAR (output[(size_t) i], input[(size_t) (i - latency)], 1.0e-4f) << i;
    }
}

} // namespace

namespace
{

// Switching between the linear-phase and the live crossover while "Mixing" is on resets the
// look-ahead and the debleed stage, but not the gate: an open gate stays open, and the signal
// keeps its delay of 576 samples.
TEST (GateBehaviour, SwitchingTheCrossoverKeepsTheGateOpen)
{
    using namespace tavo::test;
    EngineRig rig (fs, { { "Mode", 0.0f }, { "Mixing", 1.0f }, { "Debleed", 0.0f },
                         { "Threshold", -30.0f }, { "Reduction", -60.0f } });
    constexpr int latency = 576;

    Signal input ((size_t) fs);
    addSine (input, fs, 1000.0, 0.5, 0, (int) input.size());
    const auto half = (int) input.size() / 2;

    auto first = rig.runMono (Signal (input.begin(), input.begin() + half));
    rig.processor->debleedLiveMode.store (true);
    auto second = rig.runMono (Signal (input.begin() + half, input.end()));

    for (int i = 0; i < 480; ++i)
        ASSERT_NEAR (second[(size_t) i], input[(size_t) (half + i - latency)], 1.0e-5f) << i;

    EXPECT_NEAR (first.back(), input[(size_t) (half - 1 - latency)], 1.0e-5f);
}

} // namespace
