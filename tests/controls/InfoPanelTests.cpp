/*
 * Renders a 240 x 288 InfoPanel and requires it to match, pixel for pixel, drawGlassPanel drawn
 * with the default style and a 12 px corner radius over the same bounds. It also probes the empty
 * corner and checks the component is not opaque, so whatever lies behind it is painted first.
 */
#include "controls/widgets/InfoPanel.h"
#include "controls/look/GlassPanel.h"

#include "Screenshot.h"

#include <gtest/gtest.h>

TEST (InfoPanel, IsTheDarkGlassWithTwelvePixelCorners)
{
    InfoPanel panel;
    panel.setSize (240, 288);
    const auto image = tavo::test::renderComponent (panel);

    auto style = defaultGlassPanelStyle();
    style.cornerRadius = 12.0f;
    juce::Image expected (juce::Image::ARGB, 240, 288, true);
    {
        juce::Graphics g (expected);
        drawGlassPanel (g, { 0.0f, 0.0f, 240.0f, 288.0f }, style);
    }

    int differing = 0;

    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 240; ++x)
            differing += image.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);

    // A 12 px corner leaves the corner pixel empty but reaches closer to it than the 18 px default.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (4, 4).getAlpha(), 0);
    EXPECT_FALSE (panel.isOpaque());
}
