#pragma once

#include "processor/filters/InlineFilters.h"

#include <array>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define TAVO_FILTER_LANES 1
#else
 #define TAVO_FILTER_LANES 0
#endif

#if TAVO_FILTER_LANES
namespace tavo
{

/** Returns v unchanged, but keeps the compiler from regrouping the sum v is part of (see the
    scalar keepGrouping): the lanes must give the scalar filters' results to the bit. */
inline __m128 keepGrouping (__m128 v) noexcept
{
   #if defined (__GNUC__)
    asm ("" : "+x" (v));
   #endif
    return v;
}

/** Lane 0 holds a, lane 1 holds b, lanes 2 and 3 zero. */
inline __m128 lanePair (float a, float b) noexcept
{
    return _mm_unpacklo_ps (_mm_set_ss (a), _mm_set_ss (b));
}

template <int lane>
inline float laneValue (__m128 v) noexcept
{
    return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (lane, lane, lane, lane)));
}

/** Lanes 0 and 1 into out[0] and out[1]. */
inline void storeLanePair (__m128 v, float* out) noexcept
{
    out[0] = _mm_cvtss_f32 (v);
    out[1] = laneValue<1> (v);
}

//==============================================================================
/**
    The two channels' filters of one design (TptFilter, each running its own channel 0) side by
    side in the lanes of one vector register, with the expressions of TptFilter::processSample and
    the same results to the bit. Reads the states when made and writes them back when it goes;
    nothing else may run these filters in between.
*/
class TptPairLanes
{
public:
    explicit TptPairLanes (std::array<TptFilter, 2>& f) noexcept
        : filters (f),
          g (_mm_set1_ps (f[0].getG())), h (_mm_set1_ps (f[0].getH())),
          gPlusR2 (_mm_set1_ps (f[0].getG() + f[0].getR2())),
          s1 (lanePair (f[0].firstState (0), f[1].firstState (0))),
          s2 (lanePair (f[0].secondState (0), f[1].secondState (0)))
    {
        jassert (f[0].getG() == f[1].getG() && f[0].getH() == f[1].getH() && f[0].getR2() == f[1].getR2());
    }

    ~TptPairLanes()
    {
        alignas (16) float first[4], second[4];
        _mm_store_ps (first, s1);
        _mm_store_ps (second, s2);

        for (size_t c = 0; c < 2; ++c)
        {
            filters[c].firstState (0) = first[c];
            filters[c].secondState (0) = second[c];
        }
    }

    struct Outputs { __m128 highPass, lowPass; };

    Outputs process (__m128 x) noexcept
    {
        const auto yHP = _mm_mul_ps (h, _mm_sub_ps (keepGrouping (_mm_sub_ps (x, _mm_mul_ps (s1, gPlusR2))), s2));
        const auto yBP = keepGrouping (_mm_add_ps (_mm_mul_ps (yHP, g), s1));
        s1 = _mm_add_ps (_mm_mul_ps (yHP, g), yBP);
        const auto yLP = keepGrouping (_mm_add_ps (_mm_mul_ps (yBP, g), s2));
        s2 = _mm_add_ps (_mm_mul_ps (yBP, g), yLP);
        return { yHP, yLP };
    }

private:
    std::array<TptFilter, 2>& filters;
    const __m128 g, h, gPlusR2;
    __m128 s1, s2;

    JUCE_DECLARE_NON_COPYABLE (TptPairLanes)
};

//==============================================================================
/**
    Up to four Biquads, each with its own coefficients and state, side by side in the lanes of
    one vector register, with the expressions of Biquad::processSample and the same results to
    the bit. Lanes without a filter run on zeros. Reads the coefficients and states when made and
    writes the states back when it goes; nothing else may run these filters in between.
*/
class BiquadLanes
{
public:
    BiquadLanes (std::array<Biquad*, 4> f, int count) noexcept
        : filters (f), numFilters (count)
    {
        jassert (count > 0 && count <= 4);
        alignas (16) float c[5][4] {}, first[4] {}, second[4] {};

        for (int j = 0; j < numFilters; ++j)
        {
            const auto* raw = filters[(size_t) j]->coefficients->getRawCoefficients();

            for (int i = 0; i < 5; ++i)
                c[i][j] = raw[i];

            first[j] = filters[(size_t) j]->stateAt (0);
            second[j] = filters[(size_t) j]->stateAt (1);
        }

        for (int i = 0; i < 5; ++i)
            k[i] = _mm_load_ps (c[i]);

        s0 = _mm_load_ps (first);
        s1 = _mm_load_ps (second);
    }

    ~BiquadLanes()
    {
        alignas (16) float first[4], second[4];
        _mm_store_ps (first, s0);
        _mm_store_ps (second, s1);

        for (int j = 0; j < numFilters; ++j)
        {
            filters[(size_t) j]->stateAt (0) = first[j];
            filters[(size_t) j]->stateAt (1) = second[j];
        }
    }

    __m128 process (__m128 x) noexcept
    {
        const auto output = keepGrouping (_mm_add_ps (_mm_mul_ps (k[0], x), s0));
        s0 = _mm_add_ps (keepGrouping (_mm_sub_ps (_mm_mul_ps (k[1], x), _mm_mul_ps (k[3], output))), s1);
        s1 = _mm_sub_ps (_mm_mul_ps (k[2], x), _mm_mul_ps (k[4], output));
        return output;
    }

private:
    std::array<Biquad*, 4> filters;
    int numFilters;
    __m128 k[5], s0, s1;

    JUCE_DECLARE_NON_COPYABLE (BiquadLanes)
};

} // namespace tavo
#endif
