#include "processor/filters/DotKernels.h"

#if defined (__x86_64__) || defined (_M_X64)
 #include <immintrin.h>
 #define TAVO_X86_DOT_KERNELS 1
#endif

namespace tavo
{

void dotPairInOrder (const float* taps, const float* a, const float* b, int n, float* out) noexcept
{
    float sumA = 0.0f, sumB = 0.0f;

    for (int k = 0; k < n; ++k)
    {
        sumA += taps[k] * a[k];
        sumB += taps[k] * b[k];
    }

    out[0] = sumA;
    out[1] = sumB;
}

#if TAVO_X86_DOT_KERNELS
namespace
{
    float horizontalSum (__m128 v) noexcept
    {
        const auto high = _mm_movehl_ps (v, v);
        const auto pair = _mm_add_ps (v, high);
        return _mm_cvtss_f32 (_mm_add_ss (pair, _mm_shuffle_ps (pair, pair, 1)));
    }

    /** Four lanes, two accumulators per channel: SSE2, which every x86-64 CPU has. */
    void dotPairSse2 (const float* taps, const float* a, const float* b, int n, float* out) noexcept
    {
        auto a0 = _mm_setzero_ps(), a1 = _mm_setzero_ps(), b0 = _mm_setzero_ps(), b1 = _mm_setzero_ps();
        int k = 0;

        for (; k + 8 <= n; k += 8)
        {
            const auto t0 = _mm_loadu_ps (taps + k), t1 = _mm_loadu_ps (taps + k + 4);
            a0 = _mm_add_ps (a0, _mm_mul_ps (t0, _mm_loadu_ps (a + k)));
            a1 = _mm_add_ps (a1, _mm_mul_ps (t1, _mm_loadu_ps (a + k + 4)));
            b0 = _mm_add_ps (b0, _mm_mul_ps (t0, _mm_loadu_ps (b + k)));
            b1 = _mm_add_ps (b1, _mm_mul_ps (t1, _mm_loadu_ps (b + k + 4)));
        }

        auto sumA = horizontalSum (_mm_add_ps (a0, a1));
        auto sumB = horizontalSum (_mm_add_ps (b0, b1));

        for (; k < n; ++k)
        {
            sumA += taps[k] * a[k];
            sumB += taps[k] * b[k];
        }

        out[0] = sumA;
        out[1] = sumB;
    }

    /** Eight lanes with fused multiply-adds, two accumulators per channel. */
    __attribute__ ((target ("avx2,fma")))
    void dotPairAvx2 (const float* taps, const float* a, const float* b, int n, float* out) noexcept
    {
        auto a0 = _mm256_setzero_ps(), a1 = _mm256_setzero_ps(), b0 = _mm256_setzero_ps(), b1 = _mm256_setzero_ps();
        int k = 0;

        for (; k + 16 <= n; k += 16)
        {
            const auto t0 = _mm256_loadu_ps (taps + k), t1 = _mm256_loadu_ps (taps + k + 8);
            a0 = _mm256_fmadd_ps (t0, _mm256_loadu_ps (a + k), a0);
            a1 = _mm256_fmadd_ps (t1, _mm256_loadu_ps (a + k + 8), a1);
            b0 = _mm256_fmadd_ps (t0, _mm256_loadu_ps (b + k), b0);
            b1 = _mm256_fmadd_ps (t1, _mm256_loadu_ps (b + k + 8), b1);
        }

        for (; k + 8 <= n; k += 8)
        {
            const auto t0 = _mm256_loadu_ps (taps + k);
            a0 = _mm256_fmadd_ps (t0, _mm256_loadu_ps (a + k), a0);
            b0 = _mm256_fmadd_ps (t0, _mm256_loadu_ps (b + k), b0);
        }

        const auto sa = _mm256_add_ps (a0, a1);
        const auto sb = _mm256_add_ps (b0, b1);

        // Each channel's eight lanes folded to four, then summed across.
        const auto fourA = _mm_add_ps (_mm256_castps256_ps128 (sa), _mm256_extractf128_ps (sa, 1));
        const auto fourB = _mm_add_ps (_mm256_castps256_ps128 (sb), _mm256_extractf128_ps (sb, 1));

        auto sumA = horizontalSum (fourA);
        auto sumB = horizontalSum (fourB);

        for (; k < n; ++k)
        {
            sumA += taps[k] * a[k];
            sumB += taps[k] * b[k];
        }

        out[0] = sumA;
        out[1] = sumB;
    }

    DotPairFunction chooseDotPair() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma") ? dotPairAvx2 : dotPairSse2;
    }

    // Chosen when the library loads, long before an audio thread asks.
    const DotPairFunction chosenDotPair = chooseDotPair();
} // namespace

DotPairFunction fastestDotPair() noexcept    { return chosenDotPair; }

#else

DotPairFunction fastestDotPair() noexcept    { return dotPairInOrder; }

#endif

} // namespace tavo
