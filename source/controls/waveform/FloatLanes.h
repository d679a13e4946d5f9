#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define TAVO_FLOAT_LANES_SSE2 1
#else
 #define TAVO_FLOAT_LANES_SSE2 0
#endif

/** Four floats worked on together: a colour's channels in the byte order of `juce::PixelRGB`,
    four coverages of one pixel, or four neighbouring samples of a curve. On x86-64 they live in one SSE2 register; elsewhere they are a
    plain array with the same results.
*/
namespace FloatLanes
{
   #if TAVO_FLOAT_LANES_SSE2
    using Quad = __m128;

    inline Quad load (const float* p) noexcept              { return _mm_load_ps (p); }
    inline void store (float* p, Quad q) noexcept           { _mm_store_ps (p, q); }
    inline Quad loadUnaligned (const float* p) noexcept     { return _mm_loadu_ps (p); }
    inline void storeUnaligned (float* p, Quad q) noexcept  { _mm_storeu_ps (p, q); }
    inline void store1 (float* p, Quad q) noexcept          { _mm_store_ss (p, q); }
    inline Quad splat (float x) noexcept                    { return _mm_set1_ps (x); }
    inline Quad zero() noexcept                             { return _mm_setzero_ps(); }
    inline Quad setLanes (float a, float b, float c, float d) noexcept { return _mm_setr_ps (a, b, c, d); }
    inline Quad add (Quad a, Quad b) noexcept               { return _mm_add_ps (a, b); }
    inline Quad sub (Quad a, Quad b) noexcept               { return _mm_sub_ps (a, b); }
    inline Quad mul (Quad a, Quad b) noexcept               { return _mm_mul_ps (a, b); }
    inline Quad div (Quad a, Quad b) noexcept               { return _mm_div_ps (a, b); }
    inline Quad sqrt (Quad a) noexcept                      { return _mm_sqrt_ps (a); }
    inline Quad min (Quad a, Quad b) noexcept               { return _mm_min_ps (a, b); }
    inline Quad max (Quad a, Quad b) noexcept               { return _mm_max_ps (a, b); }

    /** Every lane set to lane i of q. */
    template <int i>
    inline Quad broadcast (Quad q) noexcept                 { return _mm_shuffle_ps (q, q, _MM_SHUFFLE (i, i, i, i)); }

    /** The lanes (a, a, b, c) from (a, b, c, d). */
    inline Quad firstTwice (Quad q) noexcept                { return _mm_shuffle_ps (q, q, _MM_SHUFFLE (2, 1, 0, 0)); }

    inline bool anyNonZero (Quad q) noexcept                { return _mm_movemask_ps (_mm_cmpneq_ps (q, _mm_setzero_ps())) != 0; }

    /** Lanes 0 to 2 cut to whole numbers and held to 0..255, as bytes. */
    inline juce::uint32 toBytes (Quad q) noexcept
    {
        auto i = _mm_cvttps_epi32 (q);
        i = _mm_packs_epi32 (i, i);
        i = _mm_packus_epi16 (i, i);
        return (juce::uint32) _mm_cvtsi128_si32 (i);
    }
   #else
    struct Quad { float v[4]; };

    template <typename Op>
    inline Quad eachLane (Quad a, Quad b, Op op) noexcept
    {
        for (int i = 0; i < 4; ++i)
            a.v[i] = op (a.v[i], b.v[i]);

        return a;
    }

    inline Quad load (const float* p) noexcept              { return { { p[0], p[1], p[2], p[3] } }; }
    inline void store (float* p, Quad q) noexcept           { std::copy (q.v, q.v + 4, p); }
    inline Quad loadUnaligned (const float* p) noexcept     { return load (p); }
    inline void storeUnaligned (float* p, Quad q) noexcept  { store (p, q); }
    inline void store1 (float* p, Quad q) noexcept          { *p = q.v[0]; }
    inline Quad splat (float x) noexcept                    { return { { x, x, x, x } }; }
    inline Quad zero() noexcept                             { return splat (0.0f); }
    inline Quad setLanes (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
    inline Quad add (Quad a, Quad b) noexcept               { return eachLane (a, b, [] (float x, float y) { return x + y; }); }
    inline Quad sub (Quad a, Quad b) noexcept               { return eachLane (a, b, [] (float x, float y) { return x - y; }); }
    inline Quad mul (Quad a, Quad b) noexcept               { return eachLane (a, b, [] (float x, float y) { return x * y; }); }
    inline Quad div (Quad a, Quad b) noexcept       { return eachLane (a, b, [] (float x, float y) { return x / y; }); }
    inline Quad sqrt (Quad a) noexcept                      { return eachLane (a, a, [] (float x, float) { return std::sqrt (x); }); }
    inline Quad min (Quad a, Quad b) noexcept               { return eachLane (a, b, [] (float x, float y) { return std::min (x, y); }); }
    inline Quad max (Quad a, Quad b) noexcept               { return eachLane (a, b, [] (float x, float y) { return std::max (x, y); }); }

    template <int i>
    inline Quad broadcast (Quad q) noexcept                 { return splat (q.v[i]); }

    inline Quad firstTwice (Quad q) noexcept                { return { { q.v[0], q.v[0], q.v[1], q.v[2] } }; }

    inline bool anyNonZero (Quad q) noexcept                { return q.v[0] != 0.0f || q.v[1] != 0.0f || q.v[2] != 0.0f || q.v[3] != 0.0f; }

    inline juce::uint32 toBytes (Quad q) noexcept
    {
        juce::uint32 bytes = 0;

        for (int i = 0; i < 3; ++i)
            bytes |= (juce::uint32) std::clamp ((int) q.v[i], 0, 255) << (8 * i);

        return bytes;
    }
   #endif

    /** A colour's red, green and blue as 0..1, in the lanes of their bytes in a `juce::PixelRGB`. */
    inline Quad fromColour (juce::Colour c) noexcept
    {
        float lanes[4] = {};
        lanes[juce::PixelRGB::indexR] = c.getFloatRed();
        lanes[juce::PixelRGB::indexG] = c.getFloatGreen();
        lanes[juce::PixelRGB::indexB] = c.getFloatBlue();
        return setLanes (lanes[0], lanes[1], lanes[2], lanes[3]);
    }

    /** Lays `over` on `under` with the opacity in every lane of `alpha`. */
    inline Quad mix (Quad under, Quad over, Quad alpha) noexcept
    {
        return add (under, mul (sub (over, under), alpha));
    }

    /** A colour of 0..1 channels as the pixel's three bytes, rounded to the nearest level, in
        the order `writePixel` stores them. Channels a rounding step outside 0..1 give 0 or 255. */
    inline juce::uint32 toPixelBytes (Quad colour) noexcept
    {
        const auto scaled = add (mul (colour, splat (255.0f)), splat (0.5f));
        return juce::ByteOrder::swapIfBigEndian (toBytes (scaled));
    }

    inline void writePixel (juce::uint8* destination, juce::uint32 pixelBytes) noexcept
    {
        std::memcpy (destination, &pixelBytes, 3);
    }
}
