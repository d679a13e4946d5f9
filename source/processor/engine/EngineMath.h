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

/** The floored gain of a level in dB: 0 at or below -100 dB. */
inline float gainFromDb (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;
}

/** The coefficient of a one-pole smoother with time constant seconds at the given rate. */
inline float onePoleCoefficient (double seconds, double sampleRate) noexcept
{
    return static_cast<float> (std::exp (-1.0 / (seconds * sampleRate)));
}

/** Rounds to the nearest integer, halves away from zero. */
inline int roundToInt (double x) noexcept    { return static_cast<int> (std::round (x)); }

} // namespace tavo
