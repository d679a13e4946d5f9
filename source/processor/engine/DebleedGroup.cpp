// The debleed stage's level gain targets for eight samples at once, in AVX2 lanes: the formulas of
// the sample loop, with an exponential and a logarithm of our own that work on whole registers.

#include "processor/engine/DebleedGroup.h"
#include "processor/engine/LaneMath.h"

#include <algorithm>

namespace tavo
{

void DebleedGroupsAhead::workOutFrom (int first) noexcept
{
    constexpr auto size = DebleedGroup::size;

    for (auto next = first; next < std::min (length, first + 2 * size); next += size)
    {
        const auto slot = (next / size) & 1;

        if (starts[slot] != next)
            function (settings, over + next, detector + next, hfEnvelope + next, std::min (size, length - next), groups[slot]);

        starts[slot] = next;
    }
}

#if TAVO_X86_LANE_MATHS
namespace
{
    constexpr auto nepersPerDecibel = float (2.302585092994045684 / 20.0);
    constexpr auto decibelsPerNeper = float (20.0 / 2.302585092994045684);

    TAVO_AVX2 inline __m256 splat (float x) noexcept    { return _mm256_set1_ps (x); }

    TAVO_AVX2 inline __m256 choose (__m256 condition, __m256 ifTrue, __m256 ifFalse) noexcept
    {
        return _mm256_blendv_ps (ifFalse, ifTrue, condition);
    }

    /** The floored gain of a level in dB, as gainFromDb: 0 at or below -100 dB. */
    TAVO_AVX2 inline __m256 gainFromDbLanes (__m256 db) noexcept
    {
        const auto gain = expLanes (_mm256_mul_ps (db, splat (nepersPerDecibel)));
        return _mm256_and_ps (_mm256_cmp_ps (db, splat (-100.0f), _CMP_GT_OQ), gain);
    }

    TAVO_AVX2 inline __m256 limit (__m256 x, float low, float high) noexcept
    {
        return _mm256_min_ps (_mm256_max_ps (x, splat (low)), splat (high));
    }

    TAVO_AVX2 void debleedGroupAvx2 (const DebleedGroupSettings& s, const float* overIn, const float* detectorIn,
                                     const float* hfEnvelopeIn, int available, DebleedGroup& g) noexcept
    {
        // Only the lanes of the span's samples are read; the others read as 0, silence.
        const auto lanes = _mm256_cmpgt_epi32 (_mm256_set1_epi32 (available), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
        const auto overGiven = _mm256_maskload_ps (overIn, lanes);
        const auto detector = _mm256_maskload_ps (detectorIn, lanes);
        const auto hfEnvelope = _mm256_maskload_ps (hfEnvelopeIn, lanes);
        const auto zero = _mm256_setzero_ps();
        const auto one = splat (1.0f);

        // "Over" from the detector's level in dB, floored at -100 dB.
        auto db = _mm256_mul_ps (splat (decibelsPerNeper), logLanes (detector));
        const auto measurable = _mm256_and_ps (_mm256_cmp_ps (detector, splat (1.0e-9f), _CMP_GT_OQ),
                                               _mm256_cmp_ps (db, splat (-100.0f), _CMP_GT_OQ));
        db = choose (measurable, db, splat (-100.0f));
        const auto worked = limit (_mm256_div_ps (_mm256_sub_ps (_mm256_sub_ps (db, splat (s.thrDb)), splat (6.0f)), splat (12.0f)),
                                   0.0f, 1.0f);
        const auto over = choose (_mm256_cmp_ps (overGiven, splat (overWorkedOutLater), _CMP_EQ_OQ), worked, overGiven);
        const auto atRest = _mm256_cmp_ps (over, zero, _CMP_EQ_OQ);
        const auto under = _mm256_sub_ps (one, over);
        const auto hfNow = _mm256_mul_ps (under, splat (s.hfAmount));

        // Below its threshold the envelope pulls the gain down to the larger of the curve
        // r^(3.5 h) and the floor -18 h dB, which cross at r = 10^(-18/70), about 0.5532. Near
        // there the larger is taken; away from it the one the maximum takes.
        const auto thrHfDb = _mm256_sub_ps (splat (s.thrDb), _mm256_fmadd_ps (splat (7.0f), hfNow, splat (4.0f)));
        const auto thrHf = choose (atRest, splat (s.thrHfAtRest), gainFromDbLanes (thrHfDb));
        const auto floorGain = choose (atRest, splat (s.levelFloorAtRest),
                                       gainFromDbLanes (_mm256_mul_ps (splat (-18.0f), hfNow)));
        const auto r = limit (_mm256_div_ps (hfEnvelope, _mm256_max_ps (thrHf, splat (1.0e-6f))), 1.0e-6f, 1.0f);
        const auto curve = expLanes (_mm256_mul_ps (_mm256_mul_ps (splat (3.5f), hfNow), logLanes (r)));
        const auto nearCrossing = _mm256_max_ps (curve, floorGain);
        const auto below = choose (_mm256_cmp_ps (r, splat (0.545f), _CMP_LE_OQ), floorGain,
                                   choose (_mm256_cmp_ps (r, splat (0.561f), _CMP_GE_OQ), curve, nearCrossing));

        _mm256_storeu_ps (g.target, choose (_mm256_cmp_ps (hfEnvelope, thrHf, _CMP_LT_OQ), below, one));
    }
} // namespace

DebleedGroupFunction debleedGroupInAvx2Lanes() noexcept    { return debleedGroupAvx2; }

#else

DebleedGroupFunction debleedGroupInAvx2Lanes() noexcept    { return nullptr; }

#endif

} // namespace tavo
