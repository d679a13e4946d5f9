#include "processor/engine/SpanFeatures.h"
#include "processor/engine/EngineMath.h"

#include <algorithm>
#include <cmath>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define TAVO_SSE2_SPAN_FEATURES 1
#endif

#if TAVO_SSE2_SPAN_FEATURES && defined (__x86_64__) && defined (__GNUC__)
 #include <immintrin.h>
 #define TAVO_AVX_SPAN_FEATURES 1
#endif

namespace tavo
{

// A group of lanes in a register and the operations the features need on it, from the prefix of
// the register's intrinsics.
#define TAVO_SPAN_LANES(Lanes, Register, prefix) \
    struct Lanes { Register v; }; \
    \
    inline Lanes operator+ (Lanes a, Lanes b) noexcept      { return { prefix##add_ps (a.v, b.v) }; } \
    inline Lanes operator- (Lanes a, Lanes b) noexcept      { return { prefix##sub_ps (a.v, b.v) }; } \
    inline Lanes operator* (Lanes a, Lanes b) noexcept      { return { prefix##mul_ps (a.v, b.v) }; } \
    inline Lanes operator/ (Lanes a, Lanes b) noexcept      { return { prefix##div_ps (a.v, b.v) }; } \
    inline Lanes load (const float* p, Lanes) noexcept      { return { prefix##loadu_ps (p) }; } \
    inline void store (float* p, Lanes x) noexcept          { prefix##storeu_ps (p, x.v); } \
    inline Lanes absOf (Lanes x) noexcept                   { return { prefix##andnot_ps (prefix##set1_ps (-0.0f), x.v) }; } \
    inline Lanes maxOf (Lanes a, Lanes b) noexcept          { return { prefix##max_ps (a.v, b.v) }; } \
    inline Lanes minOf (Lanes a, Lanes b) noexcept          { return { prefix##min_ps (a.v, b.v) }; } \
    inline Lanes unit (Lanes x) noexcept                    { return { prefix##min_ps (prefix##max_ps (x.v, prefix##setzero_ps()), prefix##set1_ps (1.0f)) }; } \
    inline Lanes splat (float x, Lanes) noexcept            { return { prefix##set1_ps (x) }; }

namespace
{
    namespace baseline
    {
        // The operations the features need, for one sample (float) and for four (Lanes4).
        inline float load (const float* p, float) noexcept          { return *p; }
        inline void store (float* p, float v) noexcept              { *p = v; }
        inline float absOf (float x) noexcept                       { return std::abs (x); }
        inline float maxOf (float a, float b) noexcept              { return std::max (a, b); }
        inline float unit (float x) noexcept                        { return clamp01 (x); }
        inline float minOf (float a, float b) noexcept              { return std::min (a, b); }
        inline float splat (float x, float) noexcept                { return x; }

       #if TAVO_SSE2_SPAN_FEATURES
        TAVO_SPAN_LANES (Lanes4, __m128, _mm_)
       #endif

       #include "processor/engine/SpanFeatureSteps.h"
    } // namespace baseline

   #if TAVO_AVX_SPAN_FEATURES
    // The same steps eight samples at a time, compiled for AVX: the same operations on each lane
    // as the four-lane form, so the same values.
   #if defined (__clang__)
    #pragma clang attribute push (__attribute__ ((target ("avx"))), apply_to = function)
   #else
    #pragma GCC push_options
    #pragma GCC target ("avx")
   #endif
    namespace wide
    {
        TAVO_SPAN_LANES (Lanes8, __m256, _mm256_)

       #include "processor/engine/SpanFeatureSteps.h"

        void featuresOfGroups (SpanFeatures& span, int padded, const SpanFeatureSettings& settings) noexcept
        {
            for (int i = 0; i < padded; i += 8)
                featuresAt<Lanes8> (span, i, settings);
        }

        void decisionInputsOfGroups (SpanFeatures& span, int padded, const SpanFeatureSettings& settings) noexcept
        {
            for (int i = 0; i < padded; i += 8)
                decisionInputsAt<Lanes8> (span, i, settings);
        }
    } // namespace wide
   #if defined (__clang__)
    #pragma clang attribute pop
   #else
    #pragma GCC pop_options
   #endif
   #endif

    /** The smoothed high/mid ratio, one sample after the other. The running value stays in a
        register: the stores of the span could otherwise alias it and make every step wait for
        the last one's store. */
    void smoothHiMid (SpanFeatures& s, int count, float coefficient, float& smoothed) noexcept
    {
        auto y = smoothed;

        for (int i = 0; i < count; ++i)
        {
            y = (1.0f - coefficient) * s.hiMid[i] + coefficient * y;
            s.hiMidSmoothed[i] = y;
        }

        smoothed = y;
    }
} // namespace

void computeSpanFeatures (SpanFeatures& span, int count, const SpanFeatureSettings& settings, SpanLanes lanes,
                          float& hiMidSmoothed) noexcept
{
   #if ! TAVO_AVX_SPAN_FEATURES
    if (lanes == SpanLanes::eight)
        lanes = SpanLanes::four;
   #endif

   #if TAVO_SSE2_SPAN_FEATURES
    if (lanes != SpanLanes::none)
    {
        // Whole groups of lanes; the lanes past the end of the span read zeros.
        const auto group = lanes == SpanLanes::eight ? 8 : 4;
        const auto padded = std::min ((count + group - 1) / group * group, SpanFeatures::length);

        for (auto* a : { span.inLow, span.inMid, span.inHigh, span.scLow, span.scMid, span.scHigh,
                         span.detEnv, span.fastEnv, span.decay })
            std::fill (a + count, a + padded, 0.0f);

       #if TAVO_AVX_SPAN_FEATURES
        if (lanes == SpanLanes::eight)
            wide::featuresOfGroups (span, padded, settings);
        else
       #endif
            for (int i = 0; i < padded; i += 4)
                baseline::featuresAt<baseline::Lanes4> (span, i, settings);

        likenessScoresOfSpan (*settings.model, span, padded);
        smoothHiMid (span, count, settings.hiMidCoefficient, hiMidSmoothed);
        std::fill (span.hiMidSmoothed + count, span.hiMidSmoothed + padded, 0.0f);

       #if TAVO_AVX_SPAN_FEATURES
        if (lanes == SpanLanes::eight)
            wide::decisionInputsOfGroups (span, padded, settings);
        else
       #endif
            for (int i = 0; i < padded; i += 4)
                baseline::decisionInputsAt<baseline::Lanes4> (span, i, settings);

        return;
    }
   #endif

    for (int i = 0; i < count; ++i)
    {
        baseline::featuresAt<float> (span, i, settings);
        span.score[i] = likenessScore (*settings.model, span.at (i));
    }

    smoothHiMid (span, count, settings.hiMidCoefficient, hiMidSmoothed);

    for (int i = 0; i < count; ++i)
        baseline::decisionInputsAt<float> (span, i, settings);
}

#undef TAVO_SPAN_LANES

} // namespace tavo
