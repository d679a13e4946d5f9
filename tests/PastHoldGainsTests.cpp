/*
 * Tests two pieces of the debleed stage's vector code. First, the vector exp and log in
 * tavo::vectors, in four- and eight-lane forms, are checked against double-precision std::exp and
 * std::log on random inputs and at exp's range ends. Second, PastHoldGains::workOut fills
 * per-sample HF gain, amount and level target for a span. Each parameterised case runs it on
 * random inputs with set firings and hold counts, replays the hold count sample by sample, and
 * compares each sample past the hold and not at rest with oneSample's double result. The baseline
 * four-lane path is always run, and the eight-lane one when the CPU has AVX2 and FMA.
 */
#include <gtest/gtest.h>

#include "processor/engine/FloatVectors.h"
#include "processor/engine/PastHoldGains.h"
#include "processor/filters/DotKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{

//==============================================================================
// The vector logarithm and exponential against the double-precision library, across the ranges
// the debleed stage feeds them (levels from -200 dB, gains in dB down to -100).

template <typename F>
void expectVectorMathWithinTwoUnits()
{
    // 4 or 8, taken from the vector type's size.
    constexpr auto lanes = sizeof (F) / sizeof (float);
    std::mt19937 random (7);
    double worstExp = 0.0, worstLog = 0.0;

    for (int round = 0; round < 20000; ++round)
    {
        float x[lanes], y[lanes], e[lanes], l[lanes];

        for (size_t i = 0; i < lanes; ++i)
        {
            // x stays within -87 to 88, where exp fits a normal float. y spans 1e-10 to 1e10.
            x[i] = std::uniform_real_distribution<float> (-87.0f, 88.0f) (random);
            y[i] = std::pow (10.0f, std::uniform_real_distribution<float> (-10.0f, 10.0f) (random));
        }

        tavo::vectors::store (e, tavo::vectors::exp (tavo::vectors::load<F> (x)));
        tavo::vectors::store (l, tavo::vectors::log (tavo::vectors::load<F> (y)));

        for (size_t i = 0; i < lanes; ++i)
        {
            const auto expected = std::exp ((double) x[i]);
            // A relative error, so large and small results are weighed alike.
            worstExp = std::max (worstExp, std::abs (e[i] - expected) / expected);

            // The logarithm's error in units of the rounding of its result.
            const auto ln = std::log ((double) y[i]);
            // The unit is float epsilon times |ln y|. It is floored at the smallest denormal so
            // that a y near 1, whose log is near 0, never divides by zero.
            const auto unit = std::max ((double) std::numeric_limits<float>::epsilon() * std::abs (ln),
                                        (double) std::numeric_limits<float>::denorm_min());
            worstLog = std::max (worstLog, std::abs (l[i] - ln) / unit);
        }
    }

    EXPECT_LT (worstExp, 2.0 * std::numeric_limits<float>::epsilon());
    EXPECT_LT (worstLog, 2.0);
}

TEST (FloatVectors, LogarithmAndExponentialWithinTwoUnitsOfRounding)
{
    expectVectorMathWithinTwoUnits<tavo::vectors::Of<4>::Floats>();
    expectVectorMathWithinTwoUnits<tavo::vectors::Of<8>::Floats>();
}

TEST (FloatVectors, ExponentialHoldsToTheEndsOfItsRange)
{
    using F = tavo::vectors::Of<4>::Floats;
    // The outer two inputs lie beyond the range and are expected to give the same results as -87
    // and 88.
    const float x[4] = { -1000.0f, -87.0f, 88.0f, 1000.0f };
    float e[4];
    tavo::vectors::store (e, tavo::vectors::exp (tavo::vectors::load<F> (x)));

    EXPECT_NEAR (e[0] / std::exp (-87.0), 1.0, 1.0e-6);
    EXPECT_NEAR (e[1] / std::exp (-87.0), 1.0, 1.0e-6);
    EXPECT_NEAR (e[2] / std::exp (88.0), 1.0, 1.0e-6);
    EXPECT_NEAR (e[3] / std::exp (88.0), 1.0, 1.0e-6);
}

//==============================================================================
// What the debleed stage needs past its hold, worked out for a span ahead, against the stage's
// one-sample expressions in double precision.

constexpr float overLater = -1.0f;

// The three values workOut writes for one sample.
struct Expected
{
    double gain, amount, target;
};

// When over is the overLater marker, it is derived from the detector: over = clamp((level - thrDb
// - 6) / 12, 0, 1). With thrDb -30, a detector at -18 dB gives 0.5. amount = (1 - over) ×
// hfAmount. An HF envelope below thrDb - (7 × amount + 4) dB pulls the target down, and the gain
// is -(1 - over) × strengthDb dB.
Expected oneSample (float overGiven, float detector, float hfEnvelope, const tavo::ChunkConstants& k)
{
    auto over = (double) overGiven;

    if (overGiven == overLater)
    {
        const auto level = detector <= 1.0e-9f ? -100.0 : std::max (-100.0, 20.0 * std::log10 ((double) detector));
        over = std::clamp ((level - k.thrDb - 6.0) / 12.0, 0.0, 1.0);
    }

    const auto gainFromDb = [] (double db) { return db > -100.0 ? std::pow (10.0, db / 20.0) : 0.0; };
    const auto amount = (1.0 - over) * k.hfAmount;
    const auto threshold = gainFromDb (k.thrDb - (7.0 * amount + 4.0));
    auto target = 1.0;

    if (hfEnvelope < threshold)
    {
        const auto r = std::clamp (hfEnvelope / std::max (threshold, 1.0e-6), 1.0e-6, 1.0);
        target = std::max (std::pow (r, 3.5 * amount), gainFromDb (-18.0 * amount));
    }

    // Full over gives a gain of exactly 1. With the test's constants, over 0 gives -14 dB.
    return { over == 1.0 ? 1.0 : gainFromDb (-(1.0 - over) * k.strengthDb), amount, target };
}

// holdAtStart is the hold count entering the span, and holdOnFire is the count set at each index
// in fires. When stageFires is false, no firing array is passed.
struct SpanCase
{
    const char* what;
    int count;
    bool stageFires;
    int holdAtStart, holdOnFire;
    std::vector<int> fires;
};

class PastHoldGainsSpans : public testing::TestWithParam<SpanCase> {};

TEST_P (PastHoldGainsSpans, EverySampleTheStageNeedsMatchesItsOneSampleForm)
{
    const auto& c = GetParam();
    tavo::ChunkConstants k;
    k.thrDb = -30.0f;
    k.strengthDb = 14.0f;
    k.hfAmount = 0.8f;

    // Every kind of "over": at rest, full, in between, and left for the detector's level, with
    // the sidechain's envelope above 2 kHz from far below its threshold to above it.
    std::mt19937 random (11);
    // A detector from -26 to -10 dB against thrDb -30 gives derived overs from below 0 to above 1
    // before clamping, so both clamped ends occur. The HF envelope, from -80 to -20 dB, falls on
    // both sides of the threshold.
    std::vector<float> over ((size_t) c.count), detector ((size_t) c.count), hfEnvelope ((size_t) c.count);

    for (size_t i = 0; i < over.size(); ++i)
    {
        // overLater appears twice, so about two samples in five take their over from the detector.
        const float kinds[] = { 0.0f, 1.0f, 0.37f, overLater, overLater };
        over[i] = kinds[random() % 5];
        detector[i] = std::pow (10.0f, std::uniform_real_distribution<float> (-26.0f, -10.0f) (random) / 20.0f);
        hfEnvelope[i] = std::pow (10.0f, std::uniform_real_distribution<float> (-80.0f, -20.0f) (random) / 20.0f);
    }

    // Runs at rest, so that whole groups of samples lie at rest.
    for (size_t i = 40; i < 72 && i < over.size(); ++i)
        over[i] = 0.0f;

    auto fire = std::make_unique<bool[]> ((size_t) c.count);

    for (int i = 0; i < c.count; ++i)
        fire[(size_t) i] = std::find (c.fires.begin(), c.fires.end(), i) != c.fires.end();

    for (const auto withAvx2 : { false, true })
    {
        if (withAvx2 && ! tavo::hasAvx2AndFma())
            continue;

        SCOPED_TRACE (withAvx2 ? "eight lanes with AVX2" : "four lanes on the baseline");
        tavo::PastHoldGains gains;
        // NaN makes any entry the stage needs but workOut leaves unwritten fail ASSERT_NEAR.
        std::fill (std::begin (gains.hfGain), std::end (gains.hfGain), std::numeric_limits<float>::quiet_NaN());
        std::fill (std::begin (gains.hfAmount), std::end (gains.hfAmount), std::numeric_limits<float>::quiet_NaN());
        std::fill (std::begin (gains.levelTarget), std::end (gains.levelTarget), std::numeric_limits<float>::quiet_NaN());

        gains.workOut ({ over.data(), detector.data(), hfEnvelope.data(), c.stageFires ? fire.get() : nullptr, c.count,
                         overLater, c.holdAtStart, c.holdOnFire },
                       k, withAvx2);

        // The stage's hold count, as the stage runs it: set by a firing, then one less each
        // sample; past the hold where it has reached 0.
        auto hold = c.holdAtStart;
        int checked = 0;

        for (int i = 0; i < c.count; ++i)
        {
            if (c.stageFires && fire[(size_t) i])
                hold = c.holdOnFire;

            // The firing sets the count before the decrement. A firing with holdOnFire 10 at
            // sample 7 leaves 9 there, so checking resumes at sample 16.
            if (hold >= 1)
                --hold;

            // Samples still in hold or at rest are skipped, so workOut's values there are not
            // checked.
            if (hold >= 1 || over[(size_t) i] == 0.0f)
                continue;

            const auto e = oneSample (over[(size_t) i], detector[(size_t) i], hfEnvelope[(size_t) i], k);
            const auto j = (size_t) i;
            ASSERT_NEAR (gains.hfGain[j], e.gain, 1.0e-6 * e.gain) << c.what << ", sample " << i;
            // Near full "over" the amount is a small difference: its rounding is that of "over".
            ASSERT_NEAR (gains.hfAmount[j], e.amount, 1.0e-6 * k.hfAmount) << c.what << ", sample " << i;
            ASSERT_NEAR (gains.levelTarget[j], e.target, 1.0e-6 * e.target) << c.what << ", sample " << i;
            ++checked;
        }

        // A hold at least as long as the span leaves nothing to check, so a nonzero count is
        // demanded only otherwise.
        if (c.holdAtStart < c.count)
        {
            EXPECT_GT (checked, 0) << c.what;
        }
    }
}

// The cases are named by index, since test names cannot hold the spaces in their descriptions.
INSTANTIATE_TEST_SUITE_P (
    HoldsAndFirings, PastHoldGainsSpans,
    testing::Values (
        SpanCase { "the stage never fires", 256, false, 0, 0, {} },
        SpanCase { "a hold that ends in the middle of a group", 256, true, 13, 29, { 100, 203 } },
        SpanCase { "a firing on the last sample of a group, and one on the first", 256, true, 0, 10, { 7, 120 } },
        SpanCase { "a short span with its last group cut short", 253, true, 3, 9, { 60, 249 } },
        SpanCase { "a span shorter than a group", 5, true, 2, 4, {} },
        SpanCase { "a hold longer than the span", 256, true, 400, 400, { 10 } },
        SpanCase { "holds that end on every lane of a group", 256, true, 8, 20,
                   { 5, 42, 79, 116, 153, 190, 227 } },
        SpanCase { "a hold that ends on the last sample of the first group", 256, true, 8, 0, {} }),
    [] (const testing::TestParamInfo<SpanCase>& param) { return "Case" + std::to_string (param.index); });

} // namespace
