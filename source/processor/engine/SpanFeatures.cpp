#include "processor/engine/SpanFeatures.h"
#include "processor/engine/EngineMath.h"

#include <algorithm>
#include <cmath>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define TAVO_SSE2_SPAN_FEATURES 1
#endif

namespace tavo
{

BandFeatures SpanFeatures::at (int i) const noexcept
{
    BandFeatures f;
    f.low = low[i];
    f.mid = mid[i];
    f.high = high[i];
    f.lowFraction = lowFraction[i];
    f.midFraction = midFraction[i];
    f.centroid = centroid[i];
    f.hiMid = hiMid[i];
    f.excess = excess[i];
    f.decay = decay[i];
    return f;
}

namespace
{
    // The operations the features need, for one sample (float) and for four (Lanes4).
    inline float load (const float* p, float) noexcept              { return *p; }
    inline void store (float* p, float v) noexcept                  { *p = v; }
    inline float absOf (float x) noexcept                           { return std::abs (x); }
    inline float maxOf (float a, float b) noexcept                  { return std::max (a, b); }
    inline float unit (float x) noexcept                            { return clamp01 (x); }
    inline float splat (float x, float) noexcept                    { return x; }

   #if TAVO_SSE2_SPAN_FEATURES
    struct Lanes4 { __m128 v; };

    inline Lanes4 operator+ (Lanes4 a, Lanes4 b) noexcept           { return { _mm_add_ps (a.v, b.v) }; }
    inline Lanes4 operator- (Lanes4 a, Lanes4 b) noexcept           { return { _mm_sub_ps (a.v, b.v) }; }
    inline Lanes4 operator* (Lanes4 a, Lanes4 b) noexcept           { return { _mm_mul_ps (a.v, b.v) }; }
    inline Lanes4 operator/ (Lanes4 a, Lanes4 b) noexcept           { return { _mm_div_ps (a.v, b.v) }; }
    inline Lanes4 load (const float* p, Lanes4) noexcept            { return { _mm_load_ps (p) }; }
    inline void store (float* p, Lanes4 x) noexcept                 { _mm_store_ps (p, x.v); }
    inline Lanes4 absOf (Lanes4 x) noexcept                         { return { _mm_andnot_ps (_mm_set1_ps (-0.0f), x.v) }; }
    inline Lanes4 maxOf (Lanes4 a, Lanes4 b) noexcept               { return { _mm_max_ps (a.v, b.v) }; }
    inline Lanes4 unit (Lanes4 x) noexcept                          { return { _mm_min_ps (_mm_max_ps (x.v, _mm_setzero_ps()), _mm_set1_ps (1.0f)) }; }
    inline Lanes4 splat (float x, Lanes4) noexcept                  { return { _mm_set1_ps (x) }; }
   #endif

    /** The features of the sample (or the four samples) at i, as V. */
    template <typename V>
    void featuresAt (SpanFeatures& s, int i, const SpanFeatureSettings& settings) noexcept
    {
        const V kind {};
        const auto c = [kind] (float x) { return splat (x, kind); };
        const auto in = [&] (const float* p) { return load (p + i, kind); };
        const auto bias = c (settings.scBias);
        const auto tiny = c (1.0e-9f);

        const auto leaned = [&] (const float* input, const float* sidechain)
        {
            const auto a = absOf (in (input));
            return a + (absOf (in (sidechain)) - a) * bias;
        };

        const auto low = leaned (s.inLow, s.scLow);
        const auto mid = leaned (s.inMid, s.scMid);
        const auto high = leaned (s.inHigh, s.scHigh);
        const auto sum = low + mid + high + tiny;

        store (s.low + i, low);
        store (s.mid + i, mid);
        store (s.high + i, high);
        store (s.sum + i, sum);
        store (s.lowFraction + i, low / sum);
        store (s.midFraction + i, mid / sum);
        store (s.centroid + i, (mid * c (220.0f) + low * c (72.0f) + high * c (3200.0f)) / sum);
        store (s.hiMid + i, high / (mid + tiny));
        store (s.excess + i, unit (maxOf (in (s.fastEnv) - in (s.detEnv), c (0.0f)) / c (settings.excessScale)));
        store (s.crack + i, unit ((high - c (0.85f) * mid) / (high + mid + tiny)));
    }
} // namespace

void computeSpanFeatures (SpanFeatures& span, int count, const SpanFeatureSettings& settings, bool fast) noexcept
{
   #if TAVO_SSE2_SPAN_FEATURES
    if (fast)
    {
        // Whole groups of four; the lanes past the end of the span read zeros.
        const auto padded = std::min ((count + 3) & ~3, SpanFeatures::length);

        for (auto* a : { span.inLow, span.inMid, span.inHigh, span.scLow, span.scMid, span.scHigh,
                         span.detEnv, span.fastEnv, span.decay })
            std::fill (a + count, a + padded, 0.0f);

        for (int i = 0; i < padded; i += 4)
            featuresAt<Lanes4> (span, i, settings);

        likenessScoresOfSpan (*settings.model, span, padded);
        return;
    }
   #else
    static_cast<void> (fast);
   #endif

    for (int i = 0; i < count; ++i)
    {
        featuresAt<float> (span, i, settings);
        span.score[i] = likenessScore (*settings.model, span.at (i));
    }
}

} // namespace tavo
