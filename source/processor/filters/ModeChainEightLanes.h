#pragma once

#include <array>
#include <cstddef>

namespace tavo
{

/** The states of the mode chain's eight biquads for each of two channels. */
using ModeCascadeStates = std::array<std::array<std::array<float, 2>, 8>, 2>;

/** True where the CPU can run runModeCascadeInEightLanes (checked once, when the library loads). */
bool canRunModeCascadeInEightLanes() noexcept;

/**
    The mode chain's cascade of eight biquads over two channels, in place, in the eight lanes of
    one AVX2 register: lanes 2q and 2q + 1 carry the first and the second channel through stages
    2q and 2q + 1, each quarter a few samples behind the one before it. Every lane goes through the
    expressions of the one-channel cascade in the same order, without fused operations, so the
    results are those of the scalar cascade to the bit. A bypassed stage keeps filtering into its
    state and passes its input on.

    Only where canRunModeCascadeInEightLanes() is true.
*/
void runModeCascadeInEightLanes (float* first, float* second, size_t numSamples, const float* const* coefficients,
                                 const bool* bypassed, ModeCascadeStates& states) noexcept;

} // namespace tavo
