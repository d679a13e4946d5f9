#pragma once

#include "controls/waveform/EdgeFadeLayer.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** The whole waveform view composed into one opaque picture, so that a frame costs one copy to
    the window instead of the window's background, the plot, its clip, the outline and the label
    drawn again each time.

    What stays from frame to frame - what lies behind the view, the plot colour inside the rounded
    outline, the outline itself and the shape of the "THRESHOLD" label - is drawn once with the
    graphics context. Each frame then copies that picture, lays the plot image into the pixels
    that lie wholly inside the outline's inner edge, and blends the threshold bar and the label
    into the same pixels, as the context would blend them. Only the few pixels that the outline's
    round corners cover in part show the outline over the plot colour instead of over the traces.
    For a context without scaling; message thread only.
*/
class WaveformComposite
{
public:
    /** Draws what lies behind the view, in the view's coordinates. */
    using Backdrop = std::function<void (juce::Graphics&)>;

    struct Style
    {
        juce::Colour plot, threshold;
        juce::Font labelFont;
        juce::String labelText;
    };

    /** True when the parts that stay were drawn for this size. */
    bool isPreparedFor (int width, int height) const noexcept;

    /** Draws the parts that stay for a view of this size with this outline. */
    void prepare (int width, int height, const juce::Path& plotOutline, float outlineThickness,
                  const Backdrop&, const Style&);

    void invalidate() noexcept     { chrome = {}; }

    /** The view's picture: the plot image at its place with the edge fades laid over it, the
        threshold bar (alpha 230, 3 rows from round(thresholdY) - 4, from x = 2 over barWidth
        pixels) and the label in the rectangle `labelArea`, justified top-right. Valid until the
        next call. */
    const juce::Image& compose (const juce::Image& plotImage, juce::Point<int> plotPosition, const EdgeFadeLayer& fades,
                                float thresholdY, int barWidth, juce::Rectangle<int> labelArea);

private:
    /** The pixels of a row that lie wholly inside the outline's inner edge: from..to. */
    struct Span
    {
        int from = 0, to = 0;
    };

    void findInnerSpans (const juce::Path& plotOutline, float outlineThickness);
    void drawLabelShape();

    juce::Image chrome, frame, labelShape;
    std::vector<Span> spans;
    Style style;
    juce::PixelARGB barColour, labelColour;
};
