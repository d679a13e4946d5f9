/*
 * Caches a copy of the source image resampled to the paint area at whole pixel scales. draw copies
 * that cache, or falls back to drawDirectly at other scales.
 */
#include "editor/PrescaledBackground.h"

#include <cmath>

void PrescaledBackground::setImage (const juce::Image& newImage)
{
    source = newImage;
    // A new image drops the cache; a scale of 0 forces the next draw to rebuild.
    scaled = {};
    scaledAtScale = 0;
}

void PrescaledBackground::drawDirectly (juce::Graphics& g, juce::Rectangle<int> area) const
{
    if (source.isValid())
        g.drawImage (source, area.toFloat(), juce::RectanglePlacement::fillDestination);
}

void PrescaledBackground::draw (juce::Graphics& g, juce::Rectangle<int> area)
{
    if (! source.isValid() || area.isEmpty())
        return;

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto wholeScale = static_cast<int> (std::lround (pixelScale));

    // A scale of 2.0 rounds to 2 and uses the cache; 1.5 rounds to 2 but differs by 0.5, and 0.4
    // rounds to 0, so both draw directly.
    if (wholeScale < 1 || std::abs (pixelScale - static_cast<float> (wholeScale)) > 1.0e-4f)
    {
        drawDirectly (g, area);
        return;
    }

    // Rebuilt when the cache is empty, the area has moved or resized, or the scale has changed.
    if (! scaled.isValid() || scaledFor != area || scaledAtScale != wholeScale)
        rebuild (area, wholeScale);

    if (wholeScale == 1)
    {
        // A whole-pixel offset: the renderer copies the pixels without resampling.
        g.drawImageAt (scaled, area.getX(), area.getY());
        return;
    }

    // At scale 2, an 800 by 600 cache is shrunk by half onto a 400 by 300 area at the area's
    // position.
    g.drawImageTransformed (scaled, juce::AffineTransform::scale (1.0f / static_cast<float> (wholeScale))
                                        .translated (static_cast<float> (area.getX()), static_cast<float> (area.getY())));
}

void PrescaledBackground::rebuild (juce::Rectangle<int> area, int scale)
{
    // In the format of the window's own image, so that copying it is a plain copy of rows.
    scaled = juce::Image (juce::Image::ARGB, area.getWidth() * scale, area.getHeight() * scale, true);
    scaledFor = area;
    scaledAtScale = scale;

    juce::Graphics g (scaled);
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    // Drawn from a zero origin through the scale transform, so the cache holds what a direct draw
    // would put on screen.
    drawDirectly (g, area.withZeroOrigin());
}
