#include <gtest/gtest.h>

#include "processor/engine/DetectorScores.h"
#include "processor/engine/EngineMath.h"
#include "processor/engine/TailLength.h"

#include <cmath>
#include <vector>

namespace
{

TEST (ShapingFunctions, RampsAndTrapezoid)
{
    struct Row { const char* what; float value, expected; };
    const Row rows[] = {
        { "trapezoid at the start of its top",  tavo::trapezoid (70.0f, 40.0f, 70.0f, 320.0f, 520.0f),  1.0f },
        { "trapezoid at its first corner",      tavo::trapezoid (40.0f, 40.0f, 70.0f, 320.0f, 520.0f),  0.0f },
        { "trapezoid at its last corner",       tavo::trapezoid (520.0f, 40.0f, 70.0f, 320.0f, 520.0f), 0.0f },
        { "trapezoid half way up",              tavo::trapezoid (55.0f, 40.0f, 70.0f, 320.0f, 520.0f),  0.5f },
        { "trapezoid half way down",            tavo::trapezoid (420.0f, 40.0f, 70.0f, 320.0f, 520.0f), 0.5f },
        { "trapezoid at the end of its top",    tavo::trapezoid (320.0f, 40.0f, 70.0f, 320.0f, 520.0f), 1.0f },
        { "rampUp below",                       tavo::rampUp (0.1f, 0.2f, 0.4f),  0.0f },
        { "rampUp inside",                      tavo::rampUp (0.3f, 0.2f, 0.4f),  0.5f },
        { "rampUp above",                       tavo::rampUp (0.9f, 0.2f, 0.4f),  1.0f },
        { "rampDown inside",                    tavo::rampDown (0.25f, 0.2f, 0.4f), 0.75f },
        { "rampDown above",                     tavo::rampDown (0.5f, 0.2f, 0.4f), 0.0f },
        { "rampUp with equal anchors",          tavo::rampUp (5.0e-7f, 0.0f, 0.0f), 0.5f },
    };

    for (const auto& row : rows)
        EXPECT_NEAR (row.value, row.expected, 1.0e-4f) << row.what;
}

TEST (ShapingFunctions, RaisedCosineAndSmootherStep)
{
    struct Row { float t, raised, smoother; };
    const Row rows[] = {
        { -1.0f, 0.0f, 0.0f },
        { 0.0f,  0.0f, 0.0f },
        { 0.25f, 0.5f * (1.0f - std::cos (0.25f * 3.14159265f)), 0.103515625f },
        { 0.5f,  0.5f, 0.5f },
        { 1.0f,  1.0f, 1.0f },
        { 2.0f,  1.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        EXPECT_NEAR (tavo::raisedCosine (row.t), row.raised, 1.0e-4f) << row.t;
        EXPECT_NEAR (tavo::smootherStep (row.t), row.smoother, 1.0e-4f) << row.t;
    }
}

TEST (DebleedCurves, StrengthAndCrossoverFollowTheDebleedAmount)
{
    struct Row { float debleed, strengthDb, cutHz; };
    const Row rows[] = {
        { -10.0f, 0.0f,  3000.0f },
        { 0.0f,   0.0f,  3000.0f },
        { 25.0f,  7.0f,  2250.0f },
        { 50.0f,  14.0f, 1500.0f },
        { 62.5f,  17.5f, 1125.0f },
        { 75.0f,  21.0f, 750.0f },
        { 100.0f, 28.0f, 750.0f },
        { 150.0f, 28.0f, 750.0f },
    };

    for (const auto& row : rows)
    {
        EXPECT_NEAR (tavo::debleedStrengthDb (row.debleed), row.strengthDb, 1.0e-4f) << row.debleed;
        EXPECT_NEAR (tavo::debleedCutHz (row.debleed), row.cutHz, 1.0e-3f) << row.debleed;
    }
}

TEST (TailStages, SplitTheTailIntoHoldAndRelease)
{
    struct Row { float tailMs; int mode; float holdMs, releaseMs; };
    const Row rows[] = {
        { 100.0f,  0, 52.0f, 67.0f },
        { 100.0f,  1, 52.0f, 48.8f },
        { 100.0f,  3, 52.0f, 90.4f },
        { 20.0f,   0, 4.0f,  16.0f },
        { 2.0f,    0, 1.0f,  4.0f },     // below 5 ms counts as 5 ms
        { 30.0f,   2, 6.0f,  24.0f },
        { 1000.0f, 1, 520.0f, 353.0f },
    };

    for (const auto& row : rows)
    {
        const auto stages = tavo::tailStageLengths (row.tailMs, row.mode);
        EXPECT_NEAR (stages.holdStageMs, row.holdMs, 1.0e-3f) << row.tailMs << " mode " << row.mode;
        EXPECT_NEAR (stages.releaseStageMs, row.releaseMs, 1.0e-3f) << row.tailMs << " mode " << row.mode;
    }
}

TEST (Decibels, FlooredGain)
{
    EXPECT_EQ (tavo::gainFromDb (-100.0f), 0.0f);
    EXPECT_EQ (tavo::gainFromDb (-120.0f), 0.0f);
    EXPECT_NEAR (tavo::gainFromDb (-6.0f), 0.501187f, 1.0e-5f);
    EXPECT_NEAR (tavo::gainFromDb (0.0f), 1.0f, 1.0e-7f);
}

// The debleed stage's level curve r^(3.5 h) and its floor of -18 h dB cross near r = 0.553 for
// every h; the engine's fast form works out only the larger of the two below 0.545 and above
// 0.561. The maximum must take the same one there, through the functions' rounding, for the
// smallest h the stage uses (just over 1e-5) up to the largest, and for the exponents in whole
// quarters that the fast form takes by square roots.
TEST (DebleedCurves, CurveOrFloorIsDecidedAwayFromTheirCrossing)
{
    std::vector<float> hs { 1.0001e-5f, 3.0e-5f, 1.0e-4f, 1.0e-3f, 0.01f, 0.1f, 0.37f, 0.5f, 0.83f, 1.0f };

    for (int q = 1; q <= 14; ++q)
        hs.push_back (float (q) / 14.0f);

    for (const auto h : hs)
    {
        const auto floor = tavo::gainFromDb (-18.0f * h);
        const auto quarters = int (std::lround (14.0f * h));
        const auto wholeQuarters = std::abs (14.0f * h - float (quarters)) < 1.0e-6f;

        for (int step = 0; step <= 20000; ++step)
        {
            const auto r = 1.0e-6f + (1.0f - 1.0e-6f) * float (step) / 20000.0f;

            if (r > 0.545f && r < 0.561f)
                continue;

            const auto byPow = std::pow (r, 3.5f * h);
            const auto expected = r <= 0.545f ? floor : byPow;
            ASSERT_EQ (std::max (byPow, floor), expected) << "h " << h << ", r " << r;

            if (wholeQuarters)
            {
                const auto byRoots = tavo::quarterPower (r, quarters);
                ASSERT_EQ (std::max (byRoots, floor), r <= 0.545f ? floor : byRoots) << "h " << h << ", r " << r;
            }
        }
    }
}

} // namespace

namespace
{

// Every term of a mode's score at a corner of its shape, so the expected score is a plain sum
// of the weights in the term tables (Kick and Toms add, Snare averages by its weights).
TEST (LikenessScore, SumsTheWeightsOfTheTermsThatHold)
{
    tavo::BandFeatures silence;   // all zero

    tavo::BandFeatures kickLike;
    kickLike.low = 1.0f;          // low / (high + mid) = 1.67 (>= 1.35), mid/low 0.4, high/low 0.2
    kickLike.mid = 0.4f;
    kickLike.high = 0.2f;
    kickLike.lowFraction = 0.6f;  // >= 0.48
    kickLike.centroid = 100.0f;   // on the top of 40, 70, 320, 520
    kickLike.excess = 0.5f;       // >= 0.16
    kickLike.decay = 0.5f;        // >= 0.22

    struct Row { const char* what; int mode; tavo::BandFeatures features; bool mixing; float score; };
    const Row rows[] = {
        // Silence: only the falling ratio terms hold (mid/low and high/low are 0 in Kick).
        { "kick, silence",          1, silence,  false, 0.18f + 0.14f },
        { "kick, a kick",           1, kickLike, false, 0.34f + 0.18f + 0.14f + 0.18f + 0.10f + 0.02f + 0.04f },
        // Toms in silence: low / (high + mid) and high / mid fall, and the decay term falls.
        { "toms, silence",          3, silence,  false, 0.18f + 0.10f + 0.08f },
        // Snare in silence: high/mid, low/mid fall; the mean over all weights (1.06).
        { "snare, silence",         2, silence,  false, (0.08f + 0.24f) / 1.06f },
        { "basic",                  0, silence,  false, 1.0f },
    };

    for (const auto& row : rows)
        EXPECT_NEAR (tavo::likenessScore (row.mode, row.features, {}, row.mixing), row.score, 1.0e-5f) << row.what;
}

TEST (LikenessScore, TuningFactorsScaleTheirTerms)
{
    tavo::BandFeatures silence;
    tavo::ScoreFactors noDecay;
    noDecay.decayWt = 0.0f;
    tavo::ScoreFactors doubleSubVeto;
    doubleSubVeto.subVeto = 2.0f;

    // Toms without the decay weight loses its falling decay term (0.08).
    EXPECT_NEAR (tavo::likenessScore (3, silence, noDecay, false), 0.18f + 0.10f, 1.0e-5f);
    // Snare with a doubled sub veto: the low/mid term weighs 0.48 and the total 1.30.
    EXPECT_NEAR (tavo::likenessScore (2, silence, doubleSubVeto, false), (0.08f + 0.48f) / 1.30f, 1.0e-5f);
}

} // namespace
