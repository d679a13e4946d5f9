/*
 * Paints translucent glass panels. Two style factories fill a GlassPanelStyle, one with fixed dark
 * colours and one with colours derived from a tint, and drawGlassPanel paints any such style in a
 * fixed order. The panel is first clipped to its rounded rectangle. Two cached shadows, the
 * vertical fill, a top highlight, a bottom shade and an inset outline are then layered in that
 * order, and the graphics state is restored on return.
 */
#include "controls/look/GlassPanel.h"
#include "controls/look/ShadowCache.h"

namespace
{
    constexpr float kLight = 0.862069f;     // 25/29
    constexpr float kStrong = 0.8064516f;   // 25/31

    // Each colour channel moved towards white (lighten) or black (darken) by a factor k, kept to
    // its integer part; the alpha is set afterwards by the caller.
    juce::Colour lightened (juce::Colour c, float k)
    {
        // Example: with k = kLight, a channel of 100 gives 255 - 155 x 0.862069 = 121.4, kept as
        // 121; a channel of 255 stays 255 for any k.
        const auto channel = [k] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * k); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()));
    }

    juce::Colour darkened (juce::Colour c, float k)
    {
        // Scales the channel down, so 0 stays 0 and 255 with kStrong becomes 205 (205.6
        // truncated).
        const auto channel = [k] (juce::uint8 v) { return (juce::uint8) ((float) v * k); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()));
    }

    juce::Colour blackWithAlpha (juce::uint8 alpha)    { return juce::Colours::black.withAlpha (alpha); }
    juce::Colour whiteWithAlpha (juce::uint8 alpha)    { return juce::Colours::white.withAlpha (alpha); }

    void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<float> area, float xm,
                               juce::Colour top, juce::Colour bottom)
    {
        // A band that the clamping in drawGlassPanel has left with no height is skipped.
        if (area.isEmpty())
            return;

        // The gradient runs from the band's top edge to its bottom edge along the vertical line at
        // xm, so the colour changes only with y.
        g.setGradientFill (juce::ColourGradient (top, xm, area.getY(), bottom, xm, area.getBottom(), false));
        g.fillRect (area);
    }
}

GlassPanelStyle defaultGlassPanelStyle()
{
    GlassPanelStyle s;
    s.shadowColour = blackWithAlpha (122);
    s.shadowBlur = 52;
    s.shadowSpread = 8.0f;
    s.shadowOffsetY = 16.0f;
    s.shadow2Colour = blackWithAlpha (59);
    s.shadow2Blur = 32;
    s.shadow2Spread = 4.0f;
    s.shadow2OffsetY = 5.0f;
    s.fillTop = juce::Colour::fromFloatRGBA (0.06f, 0.06f, 0.07f, 0.87f);
    s.fillBottom = juce::Colour::fromFloatRGBA (0.01f, 0.01f, 0.02f, 0.82f);
    s.outlineColour = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.2f);
    s.highlightColour = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.1f);
    s.shadeColour = blackWithAlpha (61);
    s.cornerRadius = 18.0f;
    s.outlineWidth = 1.0f;
    return s;
}

GlassPanelStyle calloutGlassPanelStyle (juce::Colour tint)
{
    GlassPanelStyle s;
    s.shadowColour = blackWithAlpha (76);
    s.shadowBlur = 36;
    s.shadowSpread = 5.0f;
    s.shadowOffsetY = 10.0f;
    // The second shadow and the fill both follow the tint: the fill runs from a lightened tint at
    // the top to a darkened one at the bottom, each with its own fixed alpha.
    s.shadow2Colour = lightened (tint, kStrong).withAlpha ((juce::uint8) 36);
    s.shadow2Blur = 24;
    s.shadow2Spread = 2.0f;
    s.shadow2OffsetY = 2.0f;
    s.fillTop = lightened (tint, kLight).withAlpha ((juce::uint8) 230);
    s.fillBottom = darkened (tint, kStrong).withAlpha ((juce::uint8) 214);
    s.outlineColour = whiteWithAlpha (46);
    s.highlightColour = whiteWithAlpha (8);
    s.shadeColour = blackWithAlpha (46);
    s.cornerRadius = 18.0f;
    s.outlineWidth = 1.0f;
    return s;
}

void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const GlassPanelStyle& style)
{
    // Restores the clip reduced below once the panel is painted, so drawing after this call is not
    // confined to the panel.
    const juce::Graphics::ScopedSaveState state (g);
    const auto corner = style.cornerRadius;

    juce::Path outline;
    outline.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                 corner, corner, true, true, true, true);
    g.reduceClipRegion (outline);

    // Clipped to the panel, both shadows show only inside it.
    drawCachedShadow (g, bounds, corner, style.shadowColour, style.shadowBlur, style.shadowSpread, style.shadowOffsetY);
    drawCachedShadow (g, bounds, corner, style.shadow2Colour, style.shadow2Blur, style.shadow2Spread, style.shadow2OffsetY);

    g.setGradientFill (juce::ColourGradient (style.fillTop, bounds.getX(), bounds.getY(),
                                             style.fillBottom, bounds.getX(), bounds.getBottom(), false));
    g.fillRoundedRectangle (bounds, corner);

    // The highlight and shade bands sit 1.5 pixels inside each edge; w3 and h3 are clamped at 0
    // for panels narrower or shorter than 3 pixels.
    const auto x1 = bounds.getX() + 1.5f;
    const auto y1 = bounds.getY() + 1.5f;
    const auto w3 = std::max (bounds.getWidth() - 3.0f, 0.0f);
    const auto h3 = std::max (bounds.getHeight() - 3.0f, 0.0f);
    const auto xm = x1 + 0.5f * w3;

    // Example: a panel 100 high gives h3 = 97 and a highlight 46 high fading to transparent. The
    // shade is 52 high, starts at y1 + 45 and darkens downwards, so the two bands overlap in the
    // middle.
    const auto highlightHeight = std::min (h3, 0.46f * bounds.getHeight());
    fillVerticalGradient (g, { x1, y1, w3, highlightHeight }, xm,
                          style.highlightColour, style.highlightColour.withAlpha ((juce::uint8) 0));

    const auto shadeHeight = std::min (h3, 0.52f * bounds.getHeight());
    fillVerticalGradient (g, { x1, y1 + h3 - shadeHeight, w3, shadeHeight }, xm,
                          style.shadeColour.withAlpha ((juce::uint8) 0), style.shadeColour);

    g.setColour (style.outlineColour);
    // The stroke rectangle is inset by half a pixel so that, with integer bounds, a 1-pixel
    // outline covers the outermost row and column inside the clip.
    g.drawRoundedRectangle ({ bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                              std::max (bounds.getWidth() - 1.0f, 0.0f), std::max (bounds.getHeight() - 1.0f, 0.0f) },
                            corner, style.outlineWidth);
}
