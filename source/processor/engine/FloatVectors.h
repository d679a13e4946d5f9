#pragma once

#include <cstdint>

/**
    Vectors of floats through the compiler's vector extensions, for code built twice: with four
    lanes (one SSE register) for the x86-64 baseline and with eight (one AVX register) for CPUs
    with AVX2. The functions take the vector type as a template parameter and are always inlined,
    so no vector is passed between functions built for different instruction sets.

    The natural logarithm and exponential here are polynomial forms with a peak error of about
    one unit of float rounding, against the maths library's half to one unit. Their range
    reductions depend on the exact order of their sums: a file that lets the compiler regroup
    sums must not include this one.
*/

// Vectors passed by value change the calling convention between AVX and SSE builds, which GCC
// warns of; these functions are only ever inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tavo::vectors
{

template <int lanes> struct Of;

template <> struct Of<4>
{
    typedef float Floats __attribute__ ((vector_size (16)));
    typedef std::int32_t Ints __attribute__ ((vector_size (16)));
};

template <> struct Of<8>
{
    typedef float Floats __attribute__ ((vector_size (32)));
    typedef std::int32_t Ints __attribute__ ((vector_size (32)));
};

#define TAVO_VECTOR_INLINE inline __attribute__ ((always_inline))

template <typename F>
TAVO_VECTOR_INLINE F load (const float* p) noexcept
{
    F v;
    __builtin_memcpy (&v, p, sizeof (v));
    return v;
}

template <typename F>
TAVO_VECTOR_INLINE void store (float* p, F v) noexcept
{
    __builtin_memcpy (p, &v, sizeof (v));
}

template <typename F> TAVO_VECTOR_INLINE F broadcast (float x) noexcept    { return F {} + x; }
template <typename F> TAVO_VECTOR_INLINE F min (F a, F b) noexcept          { return a < b ? a : b; }
template <typename F> TAVO_VECTOR_INLINE F max (F a, F b) noexcept          { return a > b ? a : b; }
template <typename F> TAVO_VECTOR_INLINE F clamp01 (F x) noexcept           { return min (max (x, F {}), F {} + 1.0f); }

/** e^x, for x from -87 to 88 (beyond that the ends of that range). */
template <typename F>
TAVO_VECTOR_INLINE F exp (F x) noexcept
{
    using Ints = decltype (x < x);
    x = min (max (x, F {} - 87.0f), F {} + 88.0f);

    // x = n ln 2 + r with n whole and |r| at most about ln 2 / 2; ln 2 in two parts, so that
    // n ln 2 is exact in the first. n is rounded half away from zero by way of truncation.
    const auto scaled = x * 1.44269504088896341f;
    const auto nInt = __builtin_convertvector (scaled + (scaled < 0.0f ? F {} - 0.5f : F {} + 0.5f), Ints);
    const auto n = __builtin_convertvector (nInt, F);
    auto r = x - n * 0.693359375f;
    r = r - n * -2.12194440e-4f;

    const auto r2 = r * r;
    auto p = F {} + 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    p = p * r2 + r + 1.0f;

    // 2^n from its exponent bits.
    return p * (F) ((nInt + 127) << 23);
}

/** The natural logarithm of x, for x from the smallest normal float up. */
template <typename F>
TAVO_VECTOR_INLINE F log (F x) noexcept
{
    using Ints = decltype (x < x);

    // x = m 2^e with m from 0.5 to 1, then m doubled and e lowered by one where m is below
    // sqrt (0.5), so that m - 1 lies from -0.29 to 0.41.
    const auto bits = (Ints) x;
    auto e = ((bits >> 23) & 0xff) - 126;
    auto m = (F) ((bits & 0x007fffff) | 0x3f000000);
    const auto low = m < 0.707106781186547524f;
    e = e + low; // low is -1 where true
    m = (m - 1.0f) + (low ? m : F {});

    const auto fe = __builtin_convertvector (e, F);
    const auto m2 = m * m;
    auto p = F {} + 7.0376836292e-2f;
    p = p * m - 1.1514610310e-1f;
    p = p * m + 1.1676998740e-1f;
    p = p * m - 1.2420140846e-1f;
    p = p * m + 1.4249322787e-1f;
    p = p * m - 1.6668057665e-1f;
    p = p * m + 2.0000714765e-1f;
    p = p * m - 2.4999993993e-1f;
    p = p * m + 3.3333331174e-1f;
    auto y = p * m * m2;
    y = y + fe * -2.12194440e-4f;
    y = y - 0.5f * m2;
    return (m + y) + fe * 0.693359375f;
}

#undef TAVO_VECTOR_INLINE

} // namespace tavo::vectors

#pragma GCC diagnostic pop
