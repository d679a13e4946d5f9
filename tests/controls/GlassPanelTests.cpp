/*
 * Checks drawGlassPanel and its two style factories. The default and call-out styles are compared
 * field by field against fixed values. Panels of several styles and sizes are then rendered into
 * cleared software ARGB images and probed pixel by pixel: brightness must fall smoothly from top
 * to bottom, nothing may be drawn outside the rounded bounds, two-pixel and zero-sized panels must
 * behave, and the caller's Graphics state must be left as it was. renderPanel is the shared path
 * for most of these: it fills an image with a background and draws one panel into it.
 */
#include "controls/look/GlassPanel.h"

#include "Screenshot.h"

#include <gtest/gtest.h>

namespace
{
    // The image is made larger than the bounds so a margin surrounds the panel. The background
    // defaults to transparent black, so any pixel with non-zero alpha was touched by
    // drawGlassPanel.
    juce::Image renderPanel (int width, int height, juce::Rectangle<float> bounds, const GlassPanelStyle& style,
                             juce::Colour background = juce::Colours::transparentBlack)
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        drawGlassPanel (g, bounds, style);
        return image;
    }

    float brightness (juce::Colour c)    { return c.getPerceivedBrightness(); }

    // Iterates over a's size and reads b at the same coordinates, so b must be at least as large
    // as a. Whole ARGB values are compared, so even a one-step antialiasing difference counts.
    int countDifferingPixels (const juce::Image& a, const juce::Image& b)
    {
        int differing = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return differing;
    }
}

namespace
{
    // Fifteen fields are checked: colours and the integer blurs exactly, floats with
    // EXPECT_FLOAT_EQ (within 4 ULPs). A failure names the field that differs.
    void expectSameStyle (const GlassPanelStyle& actual, const GlassPanelStyle& expected)
    {
        EXPECT_EQ (actual.shadowColour, expected.shadowColour);
        EXPECT_EQ (actual.shadowBlur, expected.shadowBlur);
        EXPECT_FLOAT_EQ (actual.shadowSpread, expected.shadowSpread);
        EXPECT_FLOAT_EQ (actual.shadowOffsetY, expected.shadowOffsetY);
        EXPECT_EQ (actual.shadow2Colour, expected.shadow2Colour);
        EXPECT_EQ (actual.shadow2Blur, expected.shadow2Blur);
        EXPECT_FLOAT_EQ (actual.shadow2Spread, expected.shadow2Spread);
        EXPECT_FLOAT_EQ (actual.shadow2OffsetY, expected.shadow2OffsetY);
        EXPECT_EQ (actual.fillTop, expected.fillTop);
        EXPECT_EQ (actual.fillBottom, expected.fillBottom);
        EXPECT_EQ (actual.outlineColour, expected.outlineColour);
        EXPECT_EQ (actual.highlightColour, expected.highlightColour);
        EXPECT_EQ (actual.shadeColour, expected.shadeColour);
        EXPECT_FLOAT_EQ (actual.cornerRadius, expected.cornerRadius);
        EXPECT_FLOAT_EQ (actual.outlineWidth, expected.outlineWidth);
    }
}

TEST (GlassPanelStyles, DefaultStyle)
{
    expectSameStyle (defaultGlassPanelStyle(),
                     { juce::Colour (0x7a000000), 52, 8.0f, 16.0f,
                       juce::Colour (0x3b000000), 32, 4.0f, 5.0f,
                       juce::Colour::fromFloatRGBA (0.06f, 0.06f, 0.07f, 0.87f),
                       juce::Colour::fromFloatRGBA (0.01f, 0.01f, 0.02f, 0.82f),
                       juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.2f),
                       juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.1f),
                       juce::Colour (0x3d000000), 18.0f, 1.0f });
}

TEST (GlassPanelStyles, CalloutStyleFromTheCalloutTint)
{
    // Tint 4C (76): lightened by 25/31 -> 255 - 179 x 0.8064516 = 110.6 -> 110 (6E);
    // lightened by 25/29 -> 255 - 179 x 0.862069 = 100.7 -> 100 (64);
    // darkened by 25/31 -> 76 x 0.8064516 = 61.3 -> 61 (3D).
    expectSameStyle (calloutGlassPanelStyle (juce::Colour (0xff4c4c4c)),
                     { juce::Colour (0x4c000000), 36, 5.0f, 10.0f,
                       juce::Colour (0x246e6e6e), 24, 2.0f, 2.0f,
                       juce::Colour (0xe6646464), juce::Colour (0xd63d3d3d),
                       juce::Colour (0x2effffff), juce::Colour (0x08ffffff),
                       juce::Colour (0x2e000000), 18.0f, 1.0f });

    // Each channel on its own.
    const auto mixed = calloutGlassPanelStyle (juce::Colour (0xff00ff80));
    // Each channel of 00 FF 80 goes through the same formulas as the grey tint. 0 lightens to 255
    // − 255 × 0.862069 = 35.2 → 35 and darkens to 0. 255 stays 255 and darkens to 205.6 → 205. 128
    // lightens to 255 − 127 × 0.862069 = 145.5 → 145 and darkens to 103.2 → 103. Fractions are
    // cut, not rounded.
    EXPECT_EQ (mixed.fillTop, juce::Colour (0xe623ff91));       // 35, 255, 145
    EXPECT_EQ (mixed.fillBottom, juce::Colour (0xd600cd67));    // 0, 205, 103
}

//==============================================================================
struct PanelLookCase
{
    // Becomes the test's name suffix and the screenshot file name. GoogleTest allows only letters,
    // digits and underscores here, hence "default_240x288".
    const char* name;
    GlassPanelStyle style;
    // The panel's size; each test sizes its image with a fixed margin on top of this.
    int width, height;
};

// Makes GoogleTest print a failing case by its name instead of a dump of the struct's bytes.
static void PrintTo (const PanelLookCase& c, std::ostream* os)    { *os << c.name; }

class GlassPanelLook : public ::testing::TestWithParam<PanelLookCase> {};

TEST_P (GlassPanelLook, LighterAtTheTopThanAtTheBottomOverTheEditorsDarkness)
{
    const auto& param = GetParam();
    const juce::Rectangle<float> bounds { 20.0f, 20.0f, (float) param.width, (float) param.height };
    // 40 px are added to each dimension, so the 20 px offset leaves an equal margin on all sides.
    // The dark fill stands in for the editor so brightness is judged against the backdrop the
    // panel really sits on.
    const auto image = renderPanel (param.width + 40, param.height + 40, bounds, param.style, juce::Colour (0xff161616));
    tavo::test::saveScreenshot (image, juce::String ("glass-look-") + param.name);

    // The centre column keeps the samples away from the rounded corners. On a 160 px wide panel at
    // x = 20 this is x = 100, far from the 18 px arcs.
    const auto x = (int) bounds.getCentreX();
    const auto top = image.getPixelAt (x, (int) bounds.getY() + 6);
    const auto bottom = image.getPixelAt (x, (int) bounds.getBottom() - 6);
    // Perceived brightness runs from 0 to 1, so the top must be brighter by more than one percent
    // of the full range.
    EXPECT_GT (brightness (top), brightness (bottom) + 0.01f);

    // Brightness falls without a step from the top highlight down to the bottom shade.
    auto previous = brightness (image.getPixelAt (x, (int) bounds.getY() + 4));

    // Rows within 4 px of the top and bottom edges are left out. For the 160 x 64 case, rows 25 to
    // 79 are each compared with the row above, starting from row 24.
    for (int y = (int) bounds.getY() + 5; y < (int) bounds.getBottom() - 4; ++y)
    {
        const auto current = brightness (image.getPixelAt (x, y));
        EXPECT_LT (std::abs (current - previous), 0.03f) << "row " << y;
        previous = current;
    }
}

// The background is transparent. Any alpha found outside the bounds is a failure, so shadows must
// also stay inside the panel's rectangle for this to pass.
TEST_P (GlassPanelLook, NothingOutsideTheRoundedPanel)
{
    const auto& param = GetParam();
    // A 30 px margin on each side, so there is plenty of room in which stray shadow pixels would
    // show.
    const juce::Rectangle<float> bounds { 30.0f, 30.0f, (float) param.width, (float) param.height };
    const auto image = renderPanel (param.width + 60, param.height + 60, bounds, param.style);

    int outside = 0;

    // A pixel counts as outside when its centre, x + 0.5, lies outside the bounds. Pixel 29
    // (centre 29.5) is outside and pixel 30 (centre 30.5) is inside, so edge pixels the panel only
    // partly covers are not wrongly flagged.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! bounds.contains ((float) x + 0.5f, (float) y + 0.5f))
                outside += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;

    EXPECT_EQ (outside, 0);

    // The corner pixel lies outside the 18 px arc; the middle of each edge is covered.
    EXPECT_EQ (image.getPixelAt (30, 30).getAlpha(), 0);
    // The bottom-right pixel inside the bounds, e.g. (189, 93) for 160 x 64, must also be cut away
    // by the arc.
    EXPECT_EQ (image.getPixelAt (30 + param.width - 1, 30 + param.height - 1).getAlpha(), 0);
    // The midpoints of the left and top edges must be covered, so the rounding affects only the
    // corners.
    EXPECT_GT (image.getPixelAt (30, (int) bounds.getCentreY()).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt ((int) bounds.getCentreX(), 30).getAlpha(), 0);
}

static std::string nameOf (const ::testing::TestParamInfo<PanelLookCase>& info)    { return info.param.name; }

// Two sizes per style: one tall and one wide or small. The call-out uses the same 4C tint as the
// style test.
INSTANTIATE_TEST_SUITE_P (Styles, GlassPanelLook,
                          ::testing::Values (PanelLookCase { "default_240x288", defaultGlassPanelStyle(), 240, 288 },
                                             PanelLookCase { "default_448x120", defaultGlassPanelStyle(), 448, 120 },
                                             PanelLookCase { "callout_220x300", calloutGlassPanelStyle (juce::Colour (0xff4c4c4c)), 220, 300 },
                                             PanelLookCase { "callout_160x64", calloutGlassPanelStyle (juce::Colour (0xff4c4c4c)), 160, 64 }),
                          nameOf);

//==============================================================================
TEST (GlassPanelSmall, TwoPixelPanelHasBodyAndOutlineButNoHighlightOrShade)
{
    // A panel two pixels high at y = 10, covering rows 10 and 11 only.
    const juce::Rectangle<float> bounds { 10.0f, 10.0f, 60.0f, 2.0f };
    // Clears the highlight and shade to fully transparent. If the two renders come out identical,
    // neither was drawn at this height.
    auto plain = defaultGlassPanelStyle();
    plain.highlightColour = juce::Colours::transparentWhite;
    plain.shadeColour = juce::Colours::transparentBlack;

    const auto withStyle = renderPanel (80, 22, bounds, defaultGlassPanelStyle());
    const auto withoutHighlight = renderPanel (80, 22, bounds, plain);

    EXPECT_EQ (countDifferingPixels (withStyle, withoutHighlight), 0);
    // Both rows have coverage, so the body and outline are still drawn even though the highlight
    // and shade are not.
    EXPECT_GT (withStyle.getPixelAt (40, 10).getAlpha(), 0);
    EXPECT_GT (withStyle.getPixelAt (40, 11).getAlpha(), 0);
}

TEST (GlassPanelSmall, ZeroSizedPanelDrawsNothing)
{
    // The background is transparent. Comparing with a blank image therefore shows that no fill,
    // outline or shadow leaks out of empty bounds.
    const auto image = renderPanel (40, 40, { 10.0f, 10.0f, 0.0f, 0.0f }, defaultGlassPanelStyle());
    const juce::Image blank (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
    EXPECT_EQ (countDifferingPixels (image, blank), 0);
}

TEST (GlassPanelState, GraphicsStateIsRestoredAfterwards)
{
    juce::Image image (juce::Image::ARGB, 100, 100, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // A colour set before the call. The fill below uses it without setting it again.
    g.setColour (juce::Colours::red);

    drawGlassPanel (g, { 10.0f, 10.0f, 40.0f, 40.0f }, defaultGlassPanelStyle());

    // Clip and colour are the caller's again: a fill far outside the panel lands in red.
    g.fillRect (80, 80, 10, 10);
    // An exact match, alpha included. A clip left reduced to the panel would leave the pixel
    // empty, and a changed colour or opacity would alter it.
    EXPECT_EQ (image.getPixelAt (85, 85), juce::Colours::red);
}
