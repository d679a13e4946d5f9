#pragma once

#include <cmath>

namespace tavo
{

/** x limited to 0..1. */
inline float clamp01 (float x) noexcept    { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

/** 0 at a, rising linearly to 1 at b. */
inline float rampUp (float x, float a, float b) noexcept
{
    const auto width = b - a;
    return clamp01 ((x - a) / (width > 1.0e-6f ? width : 1.0e-6f));
}

/** 1 at a, falling linearly to 0 at b. */
inline float rampDown (float x, float a, float b) noexcept
{
    const auto width = b - a;
    return clamp01 ((b - x) / (width > 1.0e-6f ? width : 1.0e-6f));
}

/** 0 outside a..d, 1 between b and c, linear ramps in between. */
inline float trapezoid (float x, float a, float b, float c, float d) noexcept
{
    if (x <= a || x >= d)
        return 0.0f;

    if (x < b)
        return rampUp (x, a, b);

    if (x <= c)
        return 1.0f;

    const auto width = d - c;
    return clamp01 ((d - x) / (width > 1.0e-6f ? width : 1.0e-6f));
}

/** 0.5 (1 - cos (pi t)) for t in 0..1, from a 512-entry table. */
float raisedCosine (float t) noexcept;

/** 6t^5 - 15t^4 + 10t^3 for t in 0..1, from a 512-entry table. */
float smootherStep (float t) noexcept;

/** The high-band reduction in dB that a "Debleed" setting asks for: 7 dB per 25 points. */
float debleedStrengthDb (float debleed) noexcept;

/** The crossover frequency in Hz that a "Debleed" setting asks for. */
float debleedCutHz (float debleed) noexcept;

/** The floored gain of a level in dB: 0 at or below -100 dB.

    10^(db / 20) by way of the natural exponential, which the maths library works out in about
    half the time of the power; the two agree within float rounding. */
inline float gainFromDb (float db) noexcept
{
    constexpr auto nepersPerDecibel = float (2.302585092994045684 / 20.0);
    return db > -100.0f ? std::exp (db * nepersPerDecibel) : 0.0f;
}

/** x (0 or more) raised to quarters / 4 by multiplications and square roots: equal to
    std::pow (x, quarters / 4.0f) within a few units of float rounding. */
inline float quarterPower (float x, int quarters) noexcept
{
    auto result = 1.0f;

    for (int whole = quarters / 4; whole > 0; --whole)
        result *= x;

    const auto root = std::sqrt (x);

    if ((quarters & 2) != 0)
        result *= root;

    if ((quarters & 1) != 0)
        result *= std::sqrt (root);

    return result;
}

/** The number of quarters in an exponent that is a whole number of quarters from 0 to 16, or -1
    for any other exponent. */
inline int exponentQuarters (float exponent) noexcept
{
    const auto quarters = exponent * 4.0f;
    return quarters >= 0.0f && quarters <= 16.0f && quarters == std::round (quarters) ? (int) quarters : -1;
}

/** The coefficient of a one-pole smoother with time constant seconds at the given rate. */
inline float onePoleCoefficient (double seconds, double sampleRate) noexcept
{
    return static_cast<float> (std::exp (-1.0 / (seconds * sampleRate)));
}

/** Rounds to the nearest integer, halves away from zero. */
inline int roundToInt (double x) noexcept    { return static_cast<int> (std::round (x)); }

} // namespace tavo
