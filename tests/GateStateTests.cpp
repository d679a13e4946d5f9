#include <gtest/gtest.h>

#include "processor/engine/EngineMath.h"
#include "processor/engine/EngineState.h"
#include "processor/engine/GateState.h"

#include <cmath>

namespace
{

constexpr double fs = 48000.0;

// Kick at 48 kHz with a 100 ms tail: a 52 ms hold stage, a release with a 0.52 x (0.65 x 100) + 15
// = 48.8 ms time constant, entered through a 0.6 ms blend; a 2 ms attack; at least 2.5 ms open,
// 6.5 ms for a hit above twice the threshold.
constexpr int holdStageSamples = 2496;      // 52 ms
constexpr double releaseMs = 48.8;
constexpr int blendSamples = 29;            // round (0.6 x 48) = round (28.8)
constexpr int attackSamples = 96;           // 2 ms
constexpr int minOpenShort = 120;           // 2.5 ms
constexpr int minOpenLong = 312;            // 6.5 ms

constexpr float thresholdDb = -20.0f;

tavo::ChunkSnapshot kickSnapshot (float tailMs, float holdMs)
{
    tavo::ChunkSnapshot s;
    s.mode = 1;
    s.tail = tailMs;
    s.hold = holdMs;
    s.thrDb = thresholdDb;
    s.reductionDb = -60.0f;
    return s;
}

tavo::EngineTuning defaultTuning()
{
    tavo::EngineTuning t;
    t.relMs = 50.0f;
    t.cutHz = 330.0f;
    t.debRel = 70.0f;
    t.retrig = 3.0f;
    t.strTrim = t.cymBias = t.hfExp = 100.0f;
    t.retRej = 50.0f;
    t.scBias = 60.0f;
    t.snrBody = t.snrCrk = t.subVeto = t.onsetReq = t.decayWt = t.influence = 100.0f;
    return t;
}

tavo::ChunkConstants kickConstants (float tailMs = 100.0f, float holdMs = 50.0f)
{
    return tavo::computeChunkConstants (kickSnapshot (tailMs, holdMs), defaultTuning(), fs, 256, 1, 0, 0.0f, 1.0f);
}

tavo::GateSettings settingsFrom (const tavo::ChunkConstants& k)
{
    return { k.gClose, k.holdStageSamples, k.releaseBlendSamples, k.releaseCoefficient,
             k.tailFactor, k.sustainRatio, k.sustainSamples, k.attackSamples };
}

//==============================================================================
TEST (GateConstants, KickAtFortyEightKilohertzWithAHundredMillisecondTail)
{
    const auto k = kickConstants();

    EXPECT_EQ (k.holdStageSamples, holdStageSamples);
    EXPECT_EQ (k.releaseBlendSamples, blendSamples);
    EXPECT_EQ (k.attackSamples, attackSamples);
    EXPECT_EQ (k.minOpenShort, minOpenShort);
    EXPECT_EQ (k.minOpenLong, minOpenLong);
    EXPECT_NEAR (k.releaseCoefficient, std::exp (-1.0 / (releaseMs * 0.001 * fs)), 1.0e-7);
    EXPECT_EQ (k.tailFactor, 0.0f);
    EXPECT_NEAR (k.gClose, std::pow (10.0, (thresholdDb - 3.0) / 20.0), 1.0e-6);   // 3 dB below in Kick
    EXPECT_NEAR (k.floorStart + 255.0f * k.floorStep, 0.001f, 1.0e-6f);             // -60 dB at the chunk's end
}

TEST (GateConstants, HoldLengthensOnlyTheHighBandHold)
{
    const auto shortHold = kickConstants (100.0f, 0.0f);
    const auto longHold = kickConstants (100.0f, 500.0f);

    EXPECT_EQ (shortHold.holdStageSamples, longHold.holdStageSamples);
    EXPECT_EQ (shortHold.holdSamples, 0);
    EXPECT_EQ (longHold.holdSamples, 24000);
}

//==============================================================================
/** Steps a gate through a detector level sequence and records its gain and closed flag. */
struct GateRun
{
    explicit GateRun (const tavo::ChunkConstants& k) : settings (settingsFrom (k)), floorGain (0.001f) {}

    void step (bool trigger, float detEnv, int minOpen = minOpenShort)
    {
        tavo::stepGate (gate, { trigger, detEnv, floorGain, minOpen }, settings);
        gains.push_back (gate.gain);
        closed.push_back (gate.closed);
    }

    tavo::GateSettings settings;
    float floorGain;
    tavo::GateState gate = tavo::GateState::restingClosed();
    std::vector<float> gains;
    std::vector<bool> closed;
};

TEST (GateStep, ASingleKickTriggerOpensHoldsAndReleases)
{
    GateRun run (kickConstants());
    const auto above = 0.15f;      // above the threshold (0.1), below twice the threshold
    const auto below = 0.05f;      // below the close level, threshold - 3 dB (0.0708)
    const int detectorFalls = 1000;

    EXPECT_NEAR (run.gate.gain, std::pow (10.0f, -0.3f), 1.0e-6f);

    run.step (true, above);

    for (int i = 1; i < detectorFalls; ++i)
        run.step (false, above);

    for (int i = detectorFalls; i < detectorFalls + 40000; ++i)
        run.step (false, below);

    // The 2 ms raised-cosine attack from about -6 dB: rising, 1 on its 96th sample and not before.
    for (int i = 1; i < attackSamples - 1; ++i)
        EXPECT_GT (run.gains[(size_t) i], run.gains[(size_t) i - 1]) << i;

    EXPECT_LT (run.gains[attackSamples - 2], 1.0f);
    EXPECT_EQ (run.gains[attackSamples - 1], 1.0f);

    // Fully open while the detector stays above the close level and for the hold stage after it.
    for (int i = attackSamples - 1; i < detectorFalls + holdStageSamples; ++i)
        ASSERT_EQ (run.gains[(size_t) i], 1.0f) << i;

    const auto releaseStart = detectorFalls + holdStageSamples;
    EXPECT_FALSE (run.closed[releaseStart - 1]);
    EXPECT_TRUE (run.closed[releaseStart]);
    EXPECT_LT (run.gains[releaseStart], 1.0f);

    // After the blend the gain falls exponentially towards the floor with the release's time constant.
    const auto coefficient = std::exp (-1.0 / (releaseMs * 0.001 * fs));
    const auto afterBlend = releaseStart + blendSamples;

    for (int i = afterBlend; i < afterBlend + 2000; ++i)
    {
        const auto ratio = (run.gains[(size_t) i] - run.floorGain) / (run.gains[(size_t) i - 1] - run.floorGain);
        ASSERT_NEAR (ratio, coefficient, 1.0e-5) << i;
    }

    // The blend is smooth: it never falls faster than the exponential it leads into.
    for (int i = releaseStart; i < afterBlend; ++i)
        EXPECT_LE (run.gains[(size_t) i], run.gains[(size_t) i - 1]) << i;

    EXPECT_NEAR (run.gains.back(), run.floorGain, 1.0e-5f);
}

TEST (GateStep, AShortTailStillKeepsTheGateOpenForTheMinimumTime)
{
    // Tail 5 ms: a hold stage of 1 ms, shorter than the minimum open time of either kind of hit.
    const auto k = kickConstants (5.0f, 0.0f);
    ASSERT_EQ (k.holdStageSamples, 48);

    struct Row { float detEnv; int minOpen; };
    const Row rows[] = { { 0.15f, k.minOpenShort }, { 0.25f, k.minOpenLong } };

    for (const auto& row : rows)
    {
        GateRun run (k);
        run.step (true, row.detEnv, row.minOpen);

        for (int i = 1; i < 1000; ++i)
            run.step (false, 0.0f, row.minOpen);

        for (int i = 0; i < row.minOpen; ++i)
            ASSERT_FALSE (run.closed[(size_t) i]) << "detector " << row.detEnv << ", sample " << i;

        EXPECT_TRUE (run.closed[(size_t) row.minOpen]) << "detector " << row.detEnv;
    }
}

TEST (GateStep, ATriggerWhileOpenReArmsTheHoldWithoutANewAttack)
{
    GateRun run (kickConstants());
    run.step (true, 0.15f);

    for (int i = 1; i < 200; ++i)
        run.step (false, 0.0f);

    ASSERT_EQ (run.gate.gain, 1.0f);
    const auto holdBefore = run.gate.hold;

    run.step (true, 0.15f);

    EXPECT_EQ (run.gate.gain, 1.0f);
    EXPECT_EQ (run.gate.attackRemaining, 0);
    EXPECT_EQ (run.gate.hold, holdStageSamples);
    EXPECT_LT (holdBefore, holdStageSamples);
}

} // namespace
