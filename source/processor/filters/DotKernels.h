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

} // namespace tavo
