#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Stack Blur in its 8-bit form: an approximation of a Gaussian blur that costs one multiply and
    one shift per channel and pixel in each of its two passes (rows, then columns), whatever the
    radius. Each function blurs the image in place; the radius is limited to 1..254 (below 1
    nothing happens). An image of another pixel format than the function's is left alone. */

/** Blurs a `juce::Image::SingleChannel` image (its alpha). */
void stackBlurSingleChannel (juce::Image& image, int radius);

/** Blurs the three colour channels of a `juce::Image::RGB` image. */
void stackBlurRGB (juce::Image& image, int radius);

/** Blurs the four channels of a `juce::Image::ARGB` image as stored (premultiplied). */
void stackBlurARGB (juce::Image& image, int radius);

/** Blurs with the variant that matches the image's pixel format. */
void stackBlur (juce::Image& image, int radius);

/** The entries of the blur's multiplier and shift tables for a radius of 0..254: a sum over the
    (radius + 1)² weights of the stack becomes an average as (sum x multiplier) >> shift. */
int stackBlurMultiplier (int radius) noexcept;
int stackBlurShift (int radius) noexcept;

/** The largest radius the tables cover. */
constexpr int stackBlurMaxRadius = 254;
