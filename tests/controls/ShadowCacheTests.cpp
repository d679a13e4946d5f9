/*
 * Tests the shadow helpers: makeShadowImage builds an ARGB shadow image with a margin around the
 * rectangle for the blur, getCachedShadowImage returns a reference to a stored image for a size,
 * corner radius, colour and blur, and drawCachedShadow paints such a shadow into a Graphics
 * context over bounds grown by spread and moved down by an offset. The cache tests read
 * getShadowImageCacheSize before and after, so they count only the entries they add. The drawing
 * tests render into a fresh transparent image and judge the result by alpha.
 */
#include "controls/look/ShadowCache.h"

#include <gtest/gtest.h>

namespace
{
    // Black at alpha 122: the tests expect no shadow pixel to exceed this alpha, and the middle of
    // a drawn shadow to reach it exactly.
    const juce::Colour shadow = juce::Colours::black.withAlpha ((juce::uint8) 122);

    // Draws into a cleared 240 x 200 software image with a corner radius of 10, so any pixel the
    // shadow misses keeps alpha zero.
    juce::Image drawShadowIntoImage (juce::Rectangle<float> bounds, juce::Colour colour, int blur,
                                     float spread = 0.0f, float offsetY = 0.0f)
    {
        juce::Image image (juce::Image::ARGB, 240, 200, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        drawCachedShadow (g, bounds, 10.0f, colour, blur, spread, offsetY);
        return image;
    }

    bool isFullyTransparent (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    /** The alpha-weighted centre of what was drawn. */
    juce::Point<double> alphaCentroid (const juce::Image& image)
    {
        double sum = 0.0, sx = 0.0, sy = 0.0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // Each pixel's centre (x + 0.5, y + 0.5) is weighted by its alpha, so a shadow
                // that is symmetric about a point has its centroid at that point.
                const auto a = (double) image.getPixelAt (x, y).getAlpha();
                sum += a;
                sx += a * (x + 0.5);
                sy += a * (y + 0.5);
            }
        }

        // An image with no alpha at all gives the origin rather than dividing by zero.
        return sum > 0.0 ? juce::Point<double> { sx / sum, sy / sum } : juce::Point<double>();
    }
}

// Each test uses sizes of its own: the cache is shared by the whole process.

TEST (ShadowImage, HasRoomForTheBlurAroundTheRectangle)
{
    // Margin 2 x 52 + 6 = 110 on every side.
    const auto image = makeShadowImage (100, 50, 18.0f, shadow, 52);

    // 100 + 2 x 110 = 320 and 50 + 2 x 110 = 270: the margin is added on both sides of each
    // dimension.
    EXPECT_EQ (image.getWidth(), 320);
    EXPECT_EQ (image.getHeight(), 270);
    EXPECT_EQ (image.getFormat(), juce::Image::ARGB);

    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (319, 269).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (160, 135).getAlpha(), 0);
    EXPECT_LE (image.getPixelAt (160, 135).getAlpha(), shadow.getAlpha());

    // Soft: the alpha falls off steadily from the middle of the rectangle's top edge outwards.
    const auto above = image.getPixelAt (160, 110 - 20).getAlpha();
    // Row 110 is where the rectangle's top edge starts, just past the margin; the samples lie 20
    // px above it and 20 px below it.
    const auto edge = image.getPixelAt (160, 110).getAlpha();
    const auto inside = image.getPixelAt (160, 110 + 20).getAlpha();
    EXPECT_LT (above, edge);
    EXPECT_LT (edge, inside);
}

TEST (ShadowImage, SizesBelowOnePixelAreRaisedToOne)
{
    // Width 0 and height -4 both become 1, and blur 2 gives a margin of 2 x 2 + 6 = 10, so the
    // image is 21 x 21.
    const auto image = makeShadowImage (0, -4, 3.0f, shadow, 2);
    EXPECT_EQ (image.getWidth(), 1 + 2 * 10);
    EXPECT_EQ (image.getHeight(), 1 + 2 * 10);
}

TEST (ShadowCache, CornerRadiiWithinAHundredthShareOneImage)
{
    const auto before = getShadowImageCacheSize();

    // The test expects 12.001 and 12.004 to share a key and 12.01 to get its own, and comparing
    // addresses shows that no second image was built.
    const auto& first = getCachedShadowImage (101, 51, 12.001f, shadow, 20);
    const auto& second = getCachedShadowImage (101, 51, 12.004f, shadow, 20);

    EXPECT_EQ (&first, &second);
    EXPECT_EQ (getShadowImageCacheSize(), before + 1);

    const auto& other = getCachedShadowImage (101, 51, 12.01f, shadow, 20);
    EXPECT_NE (&other, &first);
    EXPECT_EQ (getShadowImageCacheSize(), before + 2);
}

TEST (ShadowCache, BlurBelowTwoSharesTheKeyOfTwo)
{
    const auto before = getShadowImageCacheSize();

    // All three blurs resolve to one entry, and a width of 102 + 2 x 10 shows that the margin is
    // the one for blur 2.
    const auto& blur0 = getCachedShadowImage (102, 52, 8.0f, shadow, 0);
    const auto& blur1 = getCachedShadowImage (102, 52, 8.0f, shadow, 1);
    const auto& blur2 = getCachedShadowImage (102, 52, 8.0f, shadow, 2);

    EXPECT_EQ (&blur0, &blur1);
    EXPECT_EQ (&blur0, &blur2);
    EXPECT_EQ (getShadowImageCacheSize(), before + 1);
    EXPECT_EQ (blur0.getWidth(), 102 + 2 * 10);
}

TEST (ShadowCache, EveryDistinctSizeColourAndBlurKeepsItsImage)
{
    const auto before = getShadowImageCacheSize();

    // Ten widths, then one other alpha and one other blur at width 60, make twelve new keys; the
    // second loop repeats the widths and must find each one stored.
    for (int width = 60; width < 70; ++width)
        getCachedShadowImage (width, 33, 6.0f, shadow, 8);

    getCachedShadowImage (60, 33, 6.0f, shadow.withAlpha ((juce::uint8) 59), 8);
    getCachedShadowImage (60, 33, 6.0f, shadow, 9);

    EXPECT_EQ (getShadowImageCacheSize(), before + 12);

    for (int width = 60; width < 70; ++width)
        getCachedShadowImage (width, 33, 6.0f, shadow, 8);

    EXPECT_EQ (getShadowImageCacheSize(), before + 12);
}

TEST (CachedShadow, ColourWithoutAlphaDrawsNothingAndCachesNothing)
{
    const auto before = getShadowImageCacheSize();
    const auto image = drawShadowIntoImage ({ 40.0f, 40.0f, 103.0f, 53.0f }, juce::Colours::black.withAlpha ((juce::uint8) 0), 12);

    EXPECT_TRUE (isFullyTransparent (image));
    EXPECT_EQ (getShadowImageCacheSize(), before);
}

TEST (CachedShadow, LiesOverTheBoundsGrownBySpreadAndMovedDown)
{
    const juce::Rectangle<float> bounds { 60.0f, 50.0f, 104.0f, 54.0f };
    // Spread 6 grows every side by the same amount, so only the offset of 16 should move the
    // centroid.
    const auto image = drawShadowIntoImage (bounds, shadow, 12, 6.0f, 16.0f);

    const auto centre = alphaCentroid (image);
    EXPECT_NEAR (centre.x, bounds.getCentreX(), 0.5);
    EXPECT_NEAR (centre.y, bounds.getCentreY() + 16.0, 0.5);

    // Grown by 6 on each side: full strength well inside, nothing 6 + 2 x 12 px beyond the bounds.
    EXPECT_EQ (image.getPixelAt ((int) bounds.getCentreX(), (int) bounds.getCentreY() + 16).getAlpha(), shadow.getAlpha());
    // x - 31 lies one pixel beyond the 30 px reach (6 spread + 2 x 12 blur), and x - 6 is on the
    // grown edge, so it must carry some alpha.
    EXPECT_EQ (image.getPixelAt ((int) bounds.getX() - 31, (int) bounds.getCentreY() + 16).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt ((int) bounds.getX() - 6, (int) bounds.getCentreY() + 16).getAlpha(), 0);
}

TEST (CachedShadow, BlurBelowTwoDrawsInTheSamePlaceAsTwo)
{
    const juce::Rectangle<float> bounds { 50.0f, 40.0f, 105.0f, 55.0f };
    const auto reference = drawShadowIntoImage (bounds, shadow, 2);

    for (const auto blur : { 0, 1 })
    {
        const auto image = drawShadowIntoImage (bounds, shadow, blur);
        int differing = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                differing += image.getPixelAt (x, y) != reference.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0) << "blur " << blur;
    }
}

TEST (CachedShadow, PaintsAsOpaqueBlackThroughTheShadowsAlpha)
{
    const juce::Rectangle<float> bounds { 50.0f, 40.0f, 106.0f, 56.0f };
    // The tint is grey, yet the middle pixel must come out pure black at alpha 122, so only the
    // colour's alpha reaches the drawn shadow.
    const auto tinted = juce::Colour (0xff4c4c4c).withAlpha ((juce::uint8) 122);

    juce::Image image (juce::Image::ARGB, 240, 200, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::red);       // whatever the caller set before is not used
        drawCachedShadow (g, bounds, 10.0f, tinted, 6, 0.0f, 0.0f);
    }

    const auto middle = image.getPixelAt ((int) bounds.getCentreX(), (int) bounds.getCentreY());
    EXPECT_EQ (middle.getAlpha(), 122);
    EXPECT_EQ (middle.getRed(), 0);
    EXPECT_EQ (middle.getGreen(), 0);
    EXPECT_EQ (middle.getBlue(), 0);
}
