#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws a picture stretched over an area, keeping a copy already scaled to that area.

    Resampling a large picture on every paint is the costliest thing the window would draw: each
    frame of the waveform view repaints the picture behind it. The copy is made once, by drawing
    the picture exactly as a direct draw would, and later paints copy its pixels. It is remade when
    the area's size or the display's pixel scale changes; at a scale that is not a whole number the
    picture is drawn directly, as before. Message thread only.
*/
class PrescaledBackground
{
public:
    void setImage (const juce::Image& newImage);

    const juce::Image& getImage() const noexcept       { return source; }

    /** Draws the picture stretched over the area, as drawImage with fillDestination would. */
    void draw (juce::Graphics&, juce::Rectangle<int> area);

    /** The picture drawn straight from the source, for comparison. */
    void drawDirectly (juce::Graphics&, juce::Rectangle<int> area) const;

private:
    void rebuild (juce::Rectangle<int> area, int scale);

    juce::Image source;
    juce::Image scaled;
    juce::Rectangle<int> scaledFor;
    int scaledAtScale = 0;
};
