/*
 * Makes and caches blurred rounded-rectangle images for soft shadows. drawCachedShadow turns float
 * bounds and spread into integer sizes. getCachedShadowImage looks these up in a map keyed by
 * size, corner, blur and colour, and makes any missing entry with makeShadowImage. The image is
 * then drawn shifted back by its padding. Entries are added and never erased, so the map grows by
 * one per distinct key.
 */
#include "controls/look/ShadowCache.h"
#include "controls/look/StackBlur.h"

#include <map>

namespace
{
    using ShadowImageCache = std::map<ShadowImageKey, juce::Image>;

    ShadowImageCache& shadowImageCache()
    {
        static ShadowImageCache cache;
        return cache;
    }

    int cacheableBlur (int blurRadius) noexcept    { return std::max (blurRadius, 2); }
}

int shadowImagePadding (int blurRadius) noexcept
{
    // Example: blur 2 gives a margin of 10 and blur 52 gives 110; the floor of 6 only applies to
    // negative radii.
    return std::max (2 * blurRadius + 6, 6);
}

juce::Image makeShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    const auto pad = shadowImagePadding (blurRadius);
    const auto w = std::max (width, 1);
    const auto h = std::max (height, 1);

    juce::Image image (juce::Image::ARGB, w + 2 * pad, h + 2 * pad, true, juce::NativeImageType());

    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float) pad, (float) pad, (float) w, (float) h, cornerRadius);
    }

    // The blur runs only after the Graphics above has gone out of scope, on the filled pixels.
    if (image.isValid() && blurRadius >= 1)
        stackBlur (image, std::clamp (blurRadius, 2, stackBlurMaxRadius));

    return image;
}

const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    const ShadowImageKey key { std::max (width, 1), std::max (height, 1),
                               juce::roundToInt (cornerRadius * 100.0f),
                               cacheableBlur (blurRadius), colour.getARGB() };

    auto& cache = shadowImageCache();

    if (const auto found = cache.find (key); found != cache.end())
        return found->second;

    auto image = makeShadowImage (key.width, key.height, cornerRadius, colour, key.blurRadius);
    // The reference points into a std::map node, which does not move as entries are added; since
    // nothing is erased, it stays valid.
    return cache.emplace (key, std::move (image)).first->second;
}

size_t getShadowImageCacheSize()
{
    return shadowImageCache().size();
}

void drawCachedShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius,
                       juce::Colour colour, int blurRadius, float spread, float offsetY)
{
    if (colour.getAlpha() == 0)
        return;

    // The image is made with the blur raised to the cache's minimum, so its margin follows that
    // blur too: a smaller margin would shift the shadow off its bounds.
    const auto pad = shadowImagePadding (cacheableBlur (blurRadius));
    // Example: bounds of 200 x 100 with spread 8 ask for a 216 x 116 rectangle. With blur 52 the
    // image is 436 x 336 and is drawn 118 pixels left of and above the bounds' corner, plus
    // offsetY down.
    const auto width = std::max (juce::roundToInt (std::max (bounds.getWidth() + 2.0f * spread, 0.0f)), 1);
    const auto height = std::max (juce::roundToInt (std::max (bounds.getHeight() + 2.0f * spread, 0.0f)), 1);

    const auto& image = getCachedShadowImage (width, height, cornerRadius, colour, blurRadius);

    if (! image.isValid() || g.isClipEmpty())
        return;

    const auto x = juce::roundToInt (bounds.getX() - spread) - pad;
    const auto y = juce::roundToInt (bounds.getY() - spread + offsetY) - pad;

    const juce::Graphics::ScopedSaveState state (g);
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (image, juce::AffineTransform::translation ((float) x, (float) y), true);
}
