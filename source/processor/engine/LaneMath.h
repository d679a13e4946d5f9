#pragma once

// The natural exponential and logarithm of eight floats at once in AVX2 registers, for the few
// places where the engine needs them for a run of samples. Both reduce to a short interval and
// evaluate a minimax polynomial there with fused multiply-adds; they agree with std::exp and
// std::log within a few units of float rounding. Only code that has checked the CPU for AVX2 and
// FMA may call them.

#if defined (__x86_64__) || defined (_M_X64)
 #include <immintrin.h>
 #define TAVO_X86_LANE_MATHS 1
 #define TAVO_AVX2 __attribute__ ((target ("avx2,fma")))

namespace tavo
{

/** e^x in each lane, for x limited to -87..88 (a NaN gives e^-87). */
TAVO_AVX2 inline __m256 expLanes (__m256 x) noexcept
{
    // The limits come second: where x is NaN, max and min give them.
    x = _mm256_min_ps (_mm256_max_ps (x, _mm256_set1_ps (-87.0f)), _mm256_set1_ps (88.0f));

    // x = n ln 2 + r with |r| <= ln 2 / 2; ln 2 in two parts, so that n times the first is exact.
    const auto n = _mm256_round_ps (_mm256_mul_ps (x, _mm256_set1_ps (1.44269504088896341f)),
                                    _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    auto r = _mm256_fnmadd_ps (n, _mm256_set1_ps (0.693359375f), x);
    r = _mm256_fnmadd_ps (n, _mm256_set1_ps (-2.12194440e-4f), r);

    auto p = _mm256_set1_ps (1.9875691500e-4f);
    p = _mm256_fmadd_ps (p, r, _mm256_set1_ps (1.3981999507e-3f));
    p = _mm256_fmadd_ps (p, r, _mm256_set1_ps (8.3334519073e-3f));
    p = _mm256_fmadd_ps (p, r, _mm256_set1_ps (4.1665795894e-2f));
    p = _mm256_fmadd_ps (p, r, _mm256_set1_ps (1.6666665459e-1f));
    p = _mm256_fmadd_ps (p, r, _mm256_set1_ps (5.0000001201e-1f));
    const auto y = _mm256_add_ps (_mm256_fmadd_ps (p, _mm256_mul_ps (r, r), r), _mm256_set1_ps (1.0f));

    // 2^n, n within -126..127, straight into the exponent bits.
    const auto exponent = _mm256_add_epi32 (_mm256_cvtps_epi32 (n), _mm256_set1_epi32 (127));
    return _mm256_mul_ps (y, _mm256_castsi256_ps (_mm256_slli_epi32 (exponent, 23)));
}

/** ln x in each lane, for x of at least the smallest normal float (smaller values and NaN give
    the logarithm of that). */
TAVO_AVX2 inline __m256 logLanes (__m256 x) noexcept
{
    x = _mm256_max_ps (x, _mm256_set1_ps (1.17549435e-38f));

    // x = m 2^e with m in 0.5..1, moved to sqrt(1/2)..sqrt(2); then ln x = ln m + e ln 2.
    const auto bits = _mm256_castps_si256 (x);
    auto e = _mm256_sub_epi32 (_mm256_srli_epi32 (bits, 23), _mm256_set1_epi32 (126));
    const auto m = _mm256_castsi256_ps (_mm256_or_si256 (_mm256_and_si256 (bits, _mm256_set1_epi32 (0x007fffff)),
                                                         _mm256_set1_epi32 (0x3f000000)));
    const auto low = _mm256_cmp_ps (m, _mm256_set1_ps (0.707106781186547524f), _CMP_LT_OQ);
    e = _mm256_add_epi32 (e, _mm256_castps_si256 (low));    // the mask is -1 where low
    const auto f = _mm256_add_ps (_mm256_sub_ps (m, _mm256_set1_ps (1.0f)), _mm256_and_ps (low, m));

    const auto z = _mm256_mul_ps (f, f);
    auto p = _mm256_set1_ps (7.0376836292e-2f);
    p = _mm256_fmadd_ps (p, f, _mm256_set1_ps (-1.1514610310e-1f));
    p = _mm256_fmadd_ps (p, f, _mm256_set1_ps (1.1676998740e-1f));
    p = _mm256_fmadd_ps (p, f, _mm256_set1_ps (-1.2420140846e-1f));
    p = _mm256_fmadd_ps (p, f, _mm256_set1_ps (1.4249322787e-1f));
    p = _mm256_fmadd_ps (p, f, _mm256_set1_ps (-1.6668057665e-1f));
    p = _mm256_fmadd_ps (p, f, _mm256_set1_ps (2.0000714765e-1f));
    p = _mm256_fmadd_ps (p, f, _mm256_set1_ps (-2.4999993993e-1f));
    p = _mm256_fmadd_ps (p, f, _mm256_set1_ps (3.3333331174e-1f));

    const auto ef = _mm256_cvtepi32_ps (e);
    auto y = _mm256_mul_ps (_mm256_mul_ps (p, f), z);
    y = _mm256_fmadd_ps (ef, _mm256_set1_ps (-2.12194440e-4f), y);
    y = _mm256_fnmadd_ps (_mm256_set1_ps (0.5f), z, y);
    return _mm256_fmadd_ps (ef, _mm256_set1_ps (0.693359375f), _mm256_add_ps (f, y));
}

} // namespace tavo

#endif
