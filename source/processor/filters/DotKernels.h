#pragma once

namespace tavo
{

/** Two dot products over the same taps, such as the two channels of a FIR filter that runs one
    kernel: out[0] = sum of taps[k] x a[k], out[1] = sum of taps[k] x b[k], k = 0 .. n - 1. */
using DotPairFunction = void (*) (const float* taps, const float* a, const float* b, int n, float* out) noexcept;

/** The products summed one after the other, in the order of the taps. */
void dotPairInOrder (const float* taps, const float* a, const float* b, int n, float* out) noexcept;

/** The fastest form this processor runs: eight-lane multiply-adds where the CPU has them (checked
    once, when the library loads), four lanes of the x86-64 baseline otherwise. The products are
    summed in lanes, so the result equals dotPairInOrder within float rounding. */
DotPairFunction fastestDotPair() noexcept;

/** A FIR filter over a run of samples: out[i] = sum of taps[k] x x[i - k], k = 0 .. numTaps - 1,
    for i = 0 .. count - 1; x[-1] .. x[1 - numTaps] hold the samples before the run. */
using FirRunFunction = void (*) (const float* taps, int numTaps, const float* x, int count, float* out) noexcept;

/** The fastest form this processor runs: sixteen outputs at a time with fused multiply-adds where
    the CPU has AVX-512 as well as AVX2 and FMA, eight at a time where it has only AVX2 and FMA,
    four at a time with the x86-64 baseline otherwise. Each output is the sum in the order of the
    taps, within the rounding of the multiply-adds; the AVX-512 and the AVX2 forms give the same
    outputs to the bit. */
FirRunFunction fastestFirRun() noexcept;

/** The AVX2 and FMA form where the CPU has them, whether or not it has AVX-512; nullptr otherwise. */
FirRunFunction avx2FirRun() noexcept;

/** The form every x86-64 CPU runs (four outputs at a time in SSE2), whatever this CPU has. */
FirRunFunction baselineFirRun() noexcept;

/** True where the CPU has AVX2 and FMA (checked once, when the library loads). */
bool hasAvx2AndFma() noexcept;

} // namespace tavo
