#pragma once

#include <algorithm>
#include <cmath>

namespace tavo
{

/** No filter is designed above this fraction of the sample rate: closer to Nyquist the bilinear
    designs turn unstable or fold over, which happens at low sample rates with fixed cut-offs. */
inline constexpr double maxCutoffFraction = 0.45;

/** The highest cut-off a filter is given at this sample rate. */
inline double maxCutoffHz (double sampleRate) noexcept
{
    return maxCutoffFraction * std::max (sampleRate, 1.0);
}

/** A cut-off limited to at most 0.45 x the sample rate. */
inline float limitCutoff (double hz, double sampleRate) noexcept
{
    return (float) std::min (hz, maxCutoffHz (sampleRate));
}

/** The linear gain of a level in dB, floored at -100 dB so that a peak filter never gets a
    gain factor of 0 (which gives a division by zero in its design). */
inline float peakGainFactor (float decibels) noexcept
{
    return std::pow (10.0f, std::max (decibels, -100.0f) / 20.0f);
}

} // namespace tavo
