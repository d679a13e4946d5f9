/*
 * Checks the AVX2 eight-lane exp and log against double-precision std::exp and std::log, both in
 * range and at the limits. It also checks that the eight-lane debleed group gives the same gain
 * target as the double-precision formulas restated here. The helpers load an eight-float array
 * into a 256-bit register, call the lane function and store the result back. The fixture skips
 * every test on a CPU without AVX2 and FMA, so lane code runs only after that check. Everything
 * here is compiled only when TAVO_X86_LANE_MATHS is set.
 */
#include "processor/engine/DebleedGroup.h"
#include "processor/engine/LaneMath.h"
#include "processor/filters/DotKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#if TAVO_X86_LANE_MATHS
namespace
{

using Lanes = std::array<float, 8>;

// Loads and stores are unaligned, so a plain std::array needs no 32-byte alignment; the TAVO_AVX2
// marker lets the intrinsics compile inside this function.
TAVO_AVX2 Lanes expOf (const Lanes& x)
{
    Lanes y;
    _mm256_storeu_ps (y.data(), tavo::expLanes (_mm256_loadu_ps (x.data())));
    return y;
}

TAVO_AVX2 Lanes logOf (const Lanes& x)
{
    Lanes y;
    _mm256_storeu_ps (y.data(), tavo::logLanes (_mm256_loadu_ps (x.data())));
    return y;
}

class LaneMath : public testing::Test
{
protected:
    void SetUp() override
    {
        if (! tavo::hasAvx2AndFma())
            GTEST_SKIP() << "this CPU has no AVX2 and FMA";
    }

    /** Runs f over values from `from` to `to` in `steps` equal steps, eight at a time, and returns
        the largest error of each against the reference in units of float rounding of the exact result. */
    template <typename Lanes8, typename Reference>
    static double largestError (Lanes8 f, Reference reference, double from, double to, int steps)
    {
        double largest = 0.0;

        // This covers steps + 1 values, and the last group can overrun. With steps 400000, i =
        // 400000 puts 400000 in lane 0, and std::min clamps lanes 1 to 7 to `to` as well.
        for (int i = 0; i <= steps; i += 8)
        {
            Lanes x;

            for (int l = 0; l < 8; ++l)
                x[(size_t) l] = (float) (from + (to - from) * std::min (i + l, steps) / steps);

            const auto y = f (x);

            for (int l = 0; l < 8; ++l)
            {
                const auto exact = reference ((double) x[(size_t) l]);
                // One unit is half a float epsilon of |exact|, so for exact 1.0 it is about
                // 5.96e-8, and an error of 1.19e-7 counts as 2. The floor at the smallest normal
                // float keeps results near zero from dividing by almost nothing.
                const auto unit = std::max (std::abs (exact), (double) std::numeric_limits<float>::min())
                                * (double) std::numeric_limits<float>::epsilon() * 0.5;
                largest = std::max (largest, std::abs ((double) y[(size_t) l] - exact) / unit);
            }
        }

        return largest;
    }
};

TEST_F (LaneMath, ExponentialIsWithinTwoUnitsOfRoundingOverItsRange)
{
    const auto exp = [] (double x) { return std::exp (x); };
    EXPECT_LT (largestError (expOf, exp, -87.0, 88.0, 400000), 2.0);
    // A finer grid around zero, where exp is close to 1.
    EXPECT_LT (largestError (expOf, exp, -1.0, 1.0, 100000), 2.0);
}

TEST_F (LaneMath, LogarithmIsWithinTwoUnitsOfRoundingFromTinyToHuge)
{
    const auto log = [] (double x) { return std::log (x); };
    EXPECT_LT (largestError (logOf, log, 1.0e-6, 1.0, 400000), 2.0);
    EXPECT_LT (largestError (logOf, log, 0.5, 2.0, 100000), 2.0);
    EXPECT_LT (largestError (logOf, log, 1.0, 3.0e38, 100000), 2.0);

    // Decades down to the smallest normal float.
    Lanes x;
    for (int decade = -37; decade <= 38; decade += 8)
    {
        for (int l = 0; l < 8; ++l)
            x[(size_t) l] = std::pow (10.0f, (float) (decade + l)) * 1.37f;

        const auto y = logOf (x);

        for (int l = 0; l < 8; ++l)
            EXPECT_NEAR (y[(size_t) l], std::log ((double) x[(size_t) l]), 2.5e-7 * std::abs (std::log ((double) x[(size_t) l])))
                << x[(size_t) l];
    }
}

TEST_F (LaneMath, OutsideTheRangeTheLimitsHold)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // Inputs beyond the range clamp to exp(-87) and exp(88), and NaN lands on the low clamp, as
    // the expected array shows.
    const auto e = expOf ({ -1000.0f, -87.0f, 88.0f, 1000.0f, nan, -inf, inf, 0.0f });
    const Lanes expected { std::exp (-87.0f), std::exp (-87.0f), std::exp (88.0f), std::exp (88.0f),
                           std::exp (-87.0f), std::exp (-87.0f), std::exp (88.0f), 1.0f };

    for (int l = 0; l < 8; ++l)
        EXPECT_NEAR (e[(size_t) l], expected[(size_t) l], 2.5e-7f * expected[(size_t) l]) << "lane " << l;

    const auto smallest = std::numeric_limits<float>::min();
    // Zero, a negative, NaN, a subnormal and the smallest normal all give ln of the smallest
    // normal, about -87.34. Infinity is only required to come out finite.
    const auto lg = logOf ({ 0.0f, -1.0f, nan, 1.0e-40f, smallest, 1.0f, 2.0f, inf });
    const auto lnSmallest = std::log (smallest);

    for (int l = 0; l < 5; ++l)
        EXPECT_NEAR (lg[(size_t) l], lnSmallest, 1.0e-5f) << "lane " << l;

    EXPECT_EQ (lg[5], 0.0f);
    EXPECT_NEAR (lg[6], std::log (2.0f), 1.0e-7f);
    EXPECT_TRUE (std::isfinite (lg[7]));
}

} // namespace
#endif

#if TAVO_X86_LANE_MATHS
namespace
{

/** The debleed stage's level gain target for one sample once its hold has run out, from its
    formulas in double. */
struct DebleedExpected
{
    double target;
};

DebleedExpected debleedFormulas (const tavo::DebleedGroupSettings& s, double over, double detector, double hfEnvelope)
{
    const auto dbToGain = [] (double db) { return std::pow (10.0, db / 20.0); };

    // The sentinel means over is derived from the detector: dB above the threshold, minus 6, over
    // 12, clamped to [0, 1]. A detector 12 dB above the threshold gives (12 - 6) / 12 = 0.5.
    if (over == tavo::overWorkedOutLater)
        over = std::clamp ((20.0 * std::log10 (detector) - s.thrDb - 6.0) / 12.0, 0.0, 1.0);

    // When over is exactly 0, the threshold and floor come from the settings' at-rest fields
    // instead of the dB formulas.
    const auto atRest = over == 0.0;
    const auto hfNow = (1.0 - over) * s.hfAmount;
    const auto thrHf = atRest ? s.thrHfAtRest : dbToGain (s.thrDb - (7.0 * hfNow + 4.0));
    auto target = 1.0;

    if (hfEnvelope < thrHf)
    {
        // The clamp to 1e-6 keeps pow finite when the envelope is 0.
        const auto r = std::clamp (hfEnvelope / thrHf, 1.0e-6, 1.0);
        // Below the threshold, the target is the ratio raised to 3.5 × hfNow, but never below the
        // floor of -18 × hfNow dB. At or above the threshold, it stays 1.
        target = std::max (std::pow (r, 3.5 * hfNow), atRest ? (double) s.levelFloorAtRest : dbToGain (-18.0 * hfNow));
    }

    return { target };
}

TEST_F (LaneMath, DebleedGroupFollowsTheStageFormulasInEveryLane)
{
    constexpr float thrDb = -30.0f, hfAmount = 0.8f;
    const auto dbToGain = [] (float db) { return std::pow (10.0f, db / 20.0f); };
    // With hfAmount 0.8, the at-rest fields match the formulas at over 0: the high-band threshold
    // sits 9.6 dB below thrDb and the floor is at -14.4 dB.
    const tavo::DebleedGroupSettings s { thrDb, hfAmount, dbToGain (thrDb - (7.0f * hfAmount + 4.0f)),
                                         dbToGain (-18.0f * hfAmount) };
    const auto thrHfAtRest = (double) s.thrHfAtRest;
    const auto pending = tavo::overWorkedOutLater;
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Sample { float over, detector, hfEnvelope; const char* what; };
    // In the "cross" row, r^2.8 meets the -14.4 dB floor (gain 0.1906) at r = 0.1906^(1/2.8) ≈
    // 0.5532.
    const Sample samples[] = {
        { 0.0f, 0.0f, (float) (2.0 * thrHfAtRest), "at rest, envelope above its threshold" },
        { pending, dbToGain (thrDb + 12.0f), (float) (0.01 * thrHfAtRest), "over worked out: 0.5, floor" },
        { pending, dbToGain (thrDb + 30.0f), 0.0f, "over worked out: 1" },
        { pending, dbToGain (thrDb + 6.05f), (float) (0.9 * thrHfAtRest), "over worked out: just above 0, curve" },
        { 0.25f, 0.0f, 1.0e-4f, "over given, far below" },
        { 0.25f, 0.0f, 0.0028f, "over given, close below" },
        { 0.0f, 0.0f, (float) (0.5532 * thrHfAtRest), "at rest, where curve and floor cross" },
        { 0.0f, 0.0f, 0.0f, "at rest, silence" },
    };

    // Lanes past `available` hold NaN and are expected to give the silence result. Over, detector
    // and envelope of 0 put them at rest with r clamped to 1e-6, so the target is the floor, about
    // 0.19.
    for (const auto available : { 8, 5, 1 })
    {
        // Past the available samples the arrays hold NaN: those lanes must not read them.
        float over[8], detector[8], hfEnvelope[8];

        for (int l = 0; l < 8; ++l)
        {
            const auto& x = samples[l];
            over[l] = l < available ? x.over : nan;
            detector[l] = l < available ? x.detector : nan;
            hfEnvelope[l] = l < available ? x.hfEnvelope : nan;
        }

        tavo::DebleedGroup g;
        tavo::debleedGroupInAvx2Lanes() (s, over, detector, hfEnvelope, available, g);

        for (int l = 0; l < 8; ++l)
        {
            const auto& x = samples[l];
            SCOPED_TRACE (testing::Message() << available << " available, lane " << l << ": "
                                             << (l < available ? x.what : "silence"));
            const auto e = l < available ? debleedFormulas (s, x.over, x.detector, x.hfEnvelope)
                                         : debleedFormulas (s, 0.0, 0.0, 0.0);

            // The tolerance is relative, at one part in a million of the expected target.
            EXPECT_NEAR (g.target[l], e.target, 1.0e-6 * e.target);
        }
    }
}

} // namespace
#endif
