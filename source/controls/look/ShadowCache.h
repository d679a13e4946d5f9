#pragma once

#include <juce_graphics/juce_graphics.h>

#include <tuple>

/*  Soft shadows as images: a rounded rectangle filled in a colour and blurred, kept in one
    process-wide cache so that each distinct shadow is blurred once and afterwards only drawn.
    The cache lives on the message thread and is never emptied while the library is loaded. */

/** What makes two shadow images the same. The corner radius counts in hundredths of a pixel. */
struct ShadowImageKey
{
    int width = 1;              // at least 1
    int height = 1;             // at least 1
    int cornerHundredths = 0;   // corner radius x 100, rounded
    int blurRadius = 2;         // at least 2
    juce::uint32 argb = 0;

    bool operator< (const ShadowImageKey& other) const noexcept
    {
        return std::tie (width, height, cornerHundredths, blurRadius, argb)
             < std::tie (other.width, other.height, other.cornerHundredths, other.blurRadius, other.argb);
    }
};

/** The margin around the rounded rectangle inside a shadow image, room for the blur to spread. */
int shadowImagePadding (int blurRadius) noexcept;

/** A cleared ARGB image with a margin of shadowImagePadding on every side around a rounded
    rectangle of width x height (each at least 1) filled in the colour, blurred with the blur
    radius (raised to 2 when it is 1, limited to 254; none below 1). */
juce::Image makeShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

/** The cached shadow image for these values, made on first use. Width and height are raised to
    at least 1 and the blur radius to at least 2; corner radii that round to the same hundredth of
    a pixel share one image. */
const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

/** How many shadow images the cache holds. */
size_t getShadowImageCacheSize();

/** Paints a soft shadow of a rounded rectangle: the bounds grown by `spread` on every side and
    moved down by `offsetY`, blurred with the blur radius. The shadow's colour acts through its
    alpha: the image is painted as a mask of opaque black. A colour of alpha 0 paints nothing. */
void drawCachedShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius,
                       juce::Colour colour, int blurRadius, float spread, float offsetY);
