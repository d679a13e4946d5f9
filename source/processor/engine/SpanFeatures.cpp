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

namespace
{
    // The operations the features need, for one sample (float) and for four (Lanes4).
    inline float load (const float* p, float) noexcept              { return *p; }
    inline void store (float* p, float v) noexcept                  { *p = v; }
    inline float absOf (float x) noexcept                           { return std::abs (x); }
    inline float maxOf (float a, float b) noexcept                  { return std::max (a, b); }
    inline float unit (float x) noexcept                            { return clamp01 (x); }
    inline float minOf (float a, float b) noexcept                  { return std::min (a, b); }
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
    inline Lanes4 minOf (Lanes4 a, Lanes4 b) noexcept               { return { _mm_min_ps (a.v, b.v) }; }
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

    struct ModeThresholds { float liveBase, mixingBase, slope; };
    constexpr ModeThresholds thresholdsOf[4] = { { 0.0f, 0.0f, 0.0f }, { 0.30f, 0.54f, 0.04f },
                                                 { 0.34f, 0.60f, 0.10f }, { 0.32f, 0.57f, 0.07f } };

    /** How strongly cymbal-like content lowers the score, live and with "Mixing". */
    constexpr float cymbalRejection[4][2] = { { 0.0f, 0.0f }, { 0.15f, 0.35f }, { 0.45f, 0.75f }, { 0.55f, 0.9f } };

    /** The decision inputs of the sample (or the four samples) at i, as V; the features and the
        smoothed high/mid ratio are in place. */
    template <typename V>
    void decisionInputsAt (SpanFeatures& s, int i, const SpanFeatureSettings& settings) noexcept
    {
        const V kind {};
        const auto c = [kind] (float x) { return splat (x, kind); };
        const auto in = [&] (const float* p) { return load (p + i, kind); };
        const auto limit = [&] (float low, float high, V x) { return minOf (maxOf (x, c (low)), c (high)); };
        const auto ramp = [&] (V x, float a, float b) { return unit ((x - c (a)) / c (b - a)); };

        const auto mode = settings.mode;
        const auto mixing = settings.mixing;
        const auto smoothed = in (s.hiMidSmoothed);
        const auto hiMid = in (s.hiMid);

        const auto cymbal = mode == 1 ? c (0.0f) : in (s.crack) * unit ((smoothed - c (1.15f)) / c (1.2f));
        const auto k1 = mixing ? ramp (smoothed, 1.1f, 2.1f) : ramp (smoothed, 1.25f, 2.5f);
        const auto k2 = mixing ? ramp (hiMid, 1.0f, 2.2f) : ramp (hiMid, 1.1f, 2.6f);
        store (s.cymbal + i, cymbal);
        store (s.cymbalKeep + i, c (1.0f) - c (cymbalRejection[mode][mixing ? 1 : 0]) * k1 * k2);

        const auto& th = thresholdsOf[mode];
        const auto t0 = limit (0.2f, 0.9f, c (mixing ? th.mixingBase : th.liveBase)
                                           - c (th.slope) * unit ((in (s.excess) - c (0.02f)) / c (0.16f)));
        const auto rr = settings.retRej * 0.15f - 0.05f;
        const auto gap = mixing ? 0.08f : 0.05f;
        const auto kk = mixing ? 0.85f : 0.65f;
        store (s.openThreshold + i, limit (0.18f, 0.95f, t0 + c (rr)));
        store (s.closeThreshold + i, limit (0.15f, 0.9f, maxOf (t0 - c (gap), c (0.18f)) + c (rr * kk)));
    }

    /** The smoothed high/mid ratio, one sample after the other. */
    void smoothHiMid (SpanFeatures& s, int count, float coefficient, float& smoothed) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            smoothed = (1.0f - coefficient) * s.hiMid[i] + coefficient * smoothed;
            s.hiMidSmoothed[i] = smoothed;
        }
    }
} // namespace

void computeSpanFeatures (SpanFeatures& span, int count, const SpanFeatureSettings& settings, bool fast,
                          float& hiMidSmoothed) noexcept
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
        smoothHiMid (span, count, settings.hiMidCoefficient, hiMidSmoothed);
        std::fill (span.hiMidSmoothed + count, span.hiMidSmoothed + padded, 0.0f);

        for (int i = 0; i < padded; i += 4)
            decisionInputsAt<Lanes4> (span, i, settings);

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

    smoothHiMid (span, count, settings.hiMidCoefficient, hiMidSmoothed);

    for (int i = 0; i < count; ++i)
        decisionInputsAt<float> (span, i, settings);
}

} // namespace tavo
