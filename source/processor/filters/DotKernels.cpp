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

    /** The outputs of a run one at a time, for the few that do not fill a vector: a product and an
        addition per tap, as each lane of the SSE2 form does, so that an output does not depend on
        where in a run its sample falls. */
    void firRunTail (const float* taps, int numTaps, const float* x, int from, int count, float* out) noexcept
    {
        for (int i = from; i < count; ++i)
        {
            float sum = 0.0f;

            for (int k = 0; k < numTaps; ++k)
                sum += taps[k] * x[i - k];

            out[i] = sum;
        }
    }

    /** Four outputs per register, sixteen at a time, each tap's weight loaded once for all of them. */
    void firRunSse2 (const float* taps, int numTaps, const float* x, int count, float* out) noexcept
    {
        int i = 0;

        for (; i + 16 <= count; i += 16)
        {
            auto a0 = _mm_setzero_ps(), a1 = _mm_setzero_ps(), a2 = _mm_setzero_ps(), a3 = _mm_setzero_ps();

            for (int k = 0; k < numTaps; ++k)
            {
                const auto t = _mm_set1_ps (taps[k]);
                const auto* xk = x + i - k;
                a0 = _mm_add_ps (a0, _mm_mul_ps (t, _mm_loadu_ps (xk)));
                a1 = _mm_add_ps (a1, _mm_mul_ps (t, _mm_loadu_ps (xk + 4)));
                a2 = _mm_add_ps (a2, _mm_mul_ps (t, _mm_loadu_ps (xk + 8)));
                a3 = _mm_add_ps (a3, _mm_mul_ps (t, _mm_loadu_ps (xk + 12)));
            }

            _mm_storeu_ps (out + i, a0);
            _mm_storeu_ps (out + i + 4, a1);
            _mm_storeu_ps (out + i + 8, a2);
            _mm_storeu_ps (out + i + 12, a3);
        }

        firRunTail (taps, numTaps, x, i, count, out);
    }

    /** Eight outputs per register with fused multiply-adds, thirty-two at a time. */
    __attribute__ ((target ("avx2,fma")))
    void firRunAvx2 (const float* taps, int numTaps, const float* x, int count, float* out) noexcept
    {
        int i = 0;

        for (; i + 32 <= count; i += 32)
        {
            auto a0 = _mm256_setzero_ps(), a1 = _mm256_setzero_ps(), a2 = _mm256_setzero_ps(), a3 = _mm256_setzero_ps();

            for (int k = 0; k < numTaps; ++k)
            {
                const auto t = _mm256_broadcast_ss (taps + k);
                const auto* xk = x + i - k;
                a0 = _mm256_fmadd_ps (t, _mm256_loadu_ps (xk), a0);
                a1 = _mm256_fmadd_ps (t, _mm256_loadu_ps (xk + 8), a1);
                a2 = _mm256_fmadd_ps (t, _mm256_loadu_ps (xk + 16), a2);
                a3 = _mm256_fmadd_ps (t, _mm256_loadu_ps (xk + 24), a3);
            }

            _mm256_storeu_ps (out + i, a0);
            _mm256_storeu_ps (out + i + 8, a1);
            _mm256_storeu_ps (out + i + 16, a2);
            _mm256_storeu_ps (out + i + 24, a3);
        }

        for (; i + 8 <= count; i += 8)
        {
            auto a0 = _mm256_setzero_ps();

            for (int k = 0; k < numTaps; ++k)
                a0 = _mm256_fmadd_ps (_mm256_broadcast_ss (taps + k), _mm256_loadu_ps (x + i - k), a0);

            _mm256_storeu_ps (out + i, a0);
        }

        // The rest one at a time with the same fused multiply-adds, so that an output does not
        // depend on where in a run its sample falls.
        for (; i < count; ++i)
        {
            auto a0 = _mm_setzero_ps();

            for (int k = 0; k < numTaps; ++k)
                a0 = _mm_fmadd_ss (_mm_load_ss (taps + k), _mm_load_ss (x + i - k), a0);

            out[i] = _mm_cvtss_f32 (a0);
        }
    }

    /** Sixteen outputs per register with fused multiply-adds, 128 at a time: eight chains of
        multiply-adds in flight, enough to keep both multiply-add units of the wide cores busy
        although each step waits for the one before. The rest goes through the eight-lane form,
        whose every output is worked out the same way. */
    __attribute__ ((target ("avx512f,avx2,fma")))
    void firRunAvx512 (const float* taps, int numTaps, const float* x, int count, float* out) noexcept
    {
        int i = 0;

        for (; i + 128 <= count; i += 128)
        {
            __m512 a[8];

            for (auto& v : a)
                v = _mm512_setzero_ps();

            for (int k = 0; k < numTaps; ++k)
            {
                const auto t = _mm512_set1_ps (taps[k]);
                const auto* xk = x + i - k;

                for (int r = 0; r < 8; ++r)
                    a[r] = _mm512_fmadd_ps (t, _mm512_loadu_ps (xk + 16 * r), a[r]);
            }

            for (int r = 0; r < 8; ++r)
                _mm512_storeu_ps (out + i + 16 * r, a[r]);
        }

        firRunAvx2 (taps, numTaps, x + i, count - i, out + i);
    }

    bool cpuHasAvx512() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx512f");
    }

    bool cpuHasAvx2AndFma() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    }

    // Chosen when the library loads, long before an audio thread asks.
    const bool avx2AndFma = cpuHasAvx2AndFma();
    const DotPairFunction chosenDotPair = avx2AndFma ? dotPairAvx2 : dotPairSse2;
    const FirRunFunction chosenFirRun = avx2AndFma ? (cpuHasAvx512() ? firRunAvx512 : firRunAvx2) : firRunSse2;
} // namespace

DotPairFunction fastestDotPair() noexcept    { return chosenDotPair; }
FirRunFunction fastestFirRun() noexcept      { return chosenFirRun; }
FirRunFunction avx2FirRun() noexcept         { return avx2AndFma ? firRunAvx2 : nullptr; }
FirRunFunction baselineFirRun() noexcept     { return firRunSse2; }
bool hasAvx2AndFma() noexcept                { return avx2AndFma; }

#else

namespace
{
    void firRunInOrder (const float* taps, int numTaps, const float* x, int count, float* out) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            float sum = 0.0f;

            for (int k = 0; k < numTaps; ++k)
                sum += taps[k] * x[i - k];

            out[i] = sum;
        }
    }
} // namespace

DotPairFunction fastestDotPair() noexcept    { return dotPairInOrder; }
FirRunFunction fastestFirRun() noexcept      { return firRunInOrder; }
FirRunFunction avx2FirRun() noexcept         { return nullptr; }
FirRunFunction baselineFirRun() noexcept     { return firRunInOrder; }
bool hasAvx2AndFma() noexcept                { return false; }

#endif

} // namespace tavo
