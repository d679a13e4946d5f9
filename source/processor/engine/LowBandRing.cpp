#include "processor/engine/LowBandRing.h"
#include "processor/filters/DotKernels.h"

#include <algorithm>

// Vectors passed by value change the calling convention between AVX and SSE builds, which GCC
// warns of; these functions are only ever inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tavo
{

namespace
{
    // Four doubles side by side: two SSE2 registers on the x86-64 baseline, one AVX register in
    // the AVX2 build.
    typedef double Doubles __attribute__ ((vector_size (32)));
    typedef long long Lags __attribute__ ((vector_size (32)));

    #define TAVO_PERIODICITY_INLINE inline __attribute__ ((always_inline))

    TAVO_PERIODICITY_INLINE Doubles loadDoubles (const double* p) noexcept
    {
        Doubles v;
        __builtin_memcpy (&v, p, sizeof (v));
        return v;
    }

    /** Eight parts of a sum added up in one fixed order. */
    TAVO_PERIODICITY_INLINE double addParts (Doubles a, Doubles b) noexcept
    {
        const auto v = a + b;
        return (v[0] + v[1]) + (v[2] + v[3]);
    }

    constexpr int maxPoints = 64;

    /** The estimate over n points (32 to 64) of the band, oldest first, as the ring stood with
        its writing at write. A fixed n of 64, the count of a full ring, lets the compiler lay out
        the loops over the points in advance.

        Every operation gives the same value whatever instructions carry it out: the sums are split
        into parts in a fixed way, and a product of two floats is exact in a double, so a fused
        multiply-add gives the value of a multiply and an add. */
    template <int fixedN>
    TAVO_PERIODICITY_INLINE float estimate (const LowBandRing::Phases& phases, int write, int runtimeN,
                                            int sampleRate, int minHz, int maxHz) noexcept
    {
        const auto n = fixedN > 0 ? fixedN : runtimeN;

        // Every fourth sample, going back from the newest, in time order: the n samples of the
        // newest sample's phase up to the newest, in one piece of its ring. Then zeros: a zero
        // adds nothing to a sum, so the sums below run over whole groups of eight, and the lags
        // read up to seven points past the last one.
        const auto newest = (write - 1 + LowBandRing::size) % LowBandRing::size;
        const auto* points = phases[(size_t) (newest & 3)].data() + (newest >> 2) + LowBandRing::phaseLength - (n - 1);
        const auto groups = (n + 7) / 8;
        alignas (32) double x[maxPoints + 8];

        for (int k = 0; k < n; ++k)
            x[k] = points[k];

        for (int k = n; k < n + 8; ++k)
            x[k] = 0.0;

        // The mean and the energy in eight parts each, four to a vector.
        Doubles sumA {}, sumB {};
        for (int g = 0; g < groups; ++g)
        {
            sumA += loadDoubles (x + 8 * g);
            sumB += loadDoubles (x + 8 * g + 4);
        }

        const auto mean = addParts (sumA, sumB) / n;

        for (int k = 0; k < n; ++k)
            x[k] = static_cast<float> (x[k] - mean);

        Doubles squaresA {}, squaresB {};
        for (int g = 0; g < groups; ++g)
        {
            const auto a = loadDoubles (x + 8 * g);
            const auto b = loadDoubles (x + 8 * g + 4);
            squaresA += a * a;
            squaresB += b * b;
        }

        const auto energy = addParts (squaresA, squaresB);

        if (energy < 1.0e-12)
            return 0.0f;

        const auto r = std::max (sampleRate / 4, 1);
        const auto maxLag = std::min (std::max (r / std::max (minHz, 1), 2), n - 2);
        const auto minLag = std::max (std::min (r / std::max (maxHz, 1), maxLag - 1), 2);

        if (minLag > maxLag)
            return 0.0f;

        // Eight lags at a time, one to a lane; each lane sums its products in the order of the
        // points. The shortest lag of the eight sets the run: the others' extra products fall on
        // the zeros. Lanes past the longest lag count as 0, which the largest sum starts from; the
        // energy is above 0, so the largest sum gives the largest correlation.
        const Lags lanes { 0, 1, 2, 3 };
        Doubles largest {};

        for (int lag = minLag; lag <= maxLag; lag += 8)
        {
            Doubles first {}, second {};

            for (int k = 0; k < n - lag; ++k)
            {
                first += x[k] * loadDoubles (x + k + lag);
                second += x[k] * loadDoubles (x + k + lag + 4);
            }

            first = lanes + lag <= maxLag ? first : Doubles {};
            second = lanes + (lag + 4) <= maxLag ? second : Doubles {};
            largest = largest > first ? largest : first;
            largest = largest > second ? largest : second;
        }

        const auto best = std::max (std::max (largest[0], largest[1]), std::max (largest[2], largest[3])) / energy;
        return static_cast<float> (std::min (best, 1.0));
    }

    /** The estimate of a ring that count samples had gone into: 0 with fewer than 64, otherwise
        over min(count, 256) / 4 points, at least 32. */
    TAVO_PERIODICITY_INLINE float estimateOfCount (const LowBandRing::Phases& phases, int write, int count,
                                                   int sampleRate, int minHz, int maxHz) noexcept
    {
        if (count < 64)
            return 0.0f;

        const auto n = std::max (std::min (count, 256) / 4, 32);

        return n == maxPoints ? estimate<maxPoints> (phases, write, n, sampleRate, minHz, maxHz)
                              : estimate<0> (phases, write, n, sampleRate, minHz, maxHz);
    }

    float estimateOnBaseline (const LowBandRing::Phases& phases, int write, int count,
                              int sampleRate, int minHz, int maxHz) noexcept
    {
        return estimateOfCount (phases, write, count, sampleRate, minHz, maxHz);
    }

   #if defined (__x86_64__)
    __attribute__ ((target ("avx2,fma")))
    float estimateWithAvx2 (const LowBandRing::Phases& phases, int write, int count,
                            int sampleRate, int minHz, int maxHz) noexcept
    {
        return estimateOfCount (phases, write, count, sampleRate, minHz, maxHz);
    }
   #endif

    /** Where the ring's writing stood, and how many samples had gone in, pushesBack pushes ago. */
    struct PastState
    {
        int write, count;
    };

    PastState stateBefore (int write, int count, int pushesBack) noexcept
    {
        pushesBack = std::clamp (pushesBack, 0, LowBandRing::maxPushesBack);

        // A full ring had at least 256 samples in it that far back, all the estimate reads.
        return { (write - pushesBack + LowBandRing::size) % LowBandRing::size,
                 count < LowBandRing::size ? std::max (0, count - pushesBack) : LowBandRing::size - pushesBack };
    }
} // namespace

void LowBandRing::clear() noexcept
{
    for (auto& phase : phases)
        phase.fill (0.0f);

    write = 0;
    count = 0;
}

float LowBandRing::estimatePeriodicity (int sampleRate, int minHz, int maxHz, int pushesBack) const noexcept
{
    const auto past = stateBefore (write, count, pushesBack);

   #if defined (__x86_64__)
    if (hasAvx2AndFma())
        return estimateWithAvx2 (phases, past.write, past.count, sampleRate, minHz, maxHz);
   #endif

    return estimateOnBaseline (phases, past.write, past.count, sampleRate, minHz, maxHz);
}

float LowBandRing::estimatePeriodicityOnBaseline (int sampleRate, int minHz, int maxHz, int pushesBack) const noexcept
{
    const auto past = stateBefore (write, count, pushesBack);
    return estimateOnBaseline (phases, past.write, past.count, sampleRate, minHz, maxHz);
}

} // namespace tavo

#pragma GCC diagnostic pop
