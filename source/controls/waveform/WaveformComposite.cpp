/*
 * Builds the view's unchanging picture once and composes each frame from it by raw pixel copies
 * and blends. prepare draws the backdrop, the plot colour clipped to the outline and the outline
 * stroke into chrome. findInnerSpans then records, for each row, the run of pixels the fill covers
 * fully and the stroke not at all, and drawLabelShape renders the label text to a coverage mask.
 * compose copies chrome into frame row by row and puts the plot image inside each row's span,
 * where the fade layer blends over it. It blends the bar and label inside the same spans, so
 * prepare must run before compose does any work.
 */
#include "controls/waveform/WaveformComposite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // The label mask is the 92 x 24 text rectangle grown by this margin on every side (108 x 40),
    // and compose subtracts it again to place the mask.
    constexpr int labelMargin = 8;      // room for glyphs reaching out of the label's rectangle
    constexpr juce::uint8 barAlpha = 230;

    // Shared by the chrome's outline and the outline mask, so the spans agree with the stroke that
    // is actually visible.
    juce::PathStrokeType outlineStroke (float thickness)
    {
        return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    /** A coverage mask of a shape, drawn by the graphics context. */
    juce::Image maskOf (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        // Cleared to zero, so uncovered pixels read 0 and white drawing writes the context's
        // coverage as a level from 0 to 255.
        juce::Image mask (juce::Image::SingleChannel, width, height, true);
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        draw (g);
        return mask;
    }
}

bool WaveformComposite::isPreparedFor (int width, int height) const noexcept
{
    return chrome.isValid() && chrome.getWidth() == width && chrome.getHeight() == height;
}

void WaveformComposite::prepare (int width, int height, const juce::Path& plotOutline, float outlineThickness,
                                 const Backdrop& backdrop, const Style& newStyle)
{
    style = newStyle;
    // Packed once here, so compose can blend per pixel without converting colours.
    barColour = style.threshold.withAlpha (barAlpha).getPixelARGB();
    labelColour = style.threshold.getPixelARGB();

    // With no area both images are emptied, so isPreparedFor stays false and compose returns
    // without reading spans.
    if (width <= 0 || height <= 0)
    {
        chrome = frame = {};
        spans.clear();
        return;
    }

    // The frame is left uncleared because compose writes every pixel of every row, through one
    // copy or three.
    chrome = juce::Image (juce::Image::RGB, width, height, true);
    frame = juce::Image (juce::Image::RGB, width, height, false);

    {
        juce::Graphics g (chrome);

        if (backdrop != nullptr)
        {
            // The saved state keeps the backdrop's clip, transform and colour from reaching the
            // plot fill.
            const juce::Graphics::ScopedSaveState state (g);
            backdrop (g);
        }

        {
            const juce::Graphics::ScopedSaveState state (g);
            // Clipping to the outline and filling its bounds gives the rounded shape with the
            // context's own antialiasing.
            g.reduceClipRegion (plotOutline);
            g.setColour (style.plot);
            g.fillRect (plotOutline.getBounds());
        }

        g.setColour (style.threshold);
        // The outline goes last, so it covers the fill's soft edge.
        g.strokePath (plotOutline, outlineStroke (outlineThickness));
    }

    // This reads its size from chrome, so it needs the images made above.
    findInnerSpans (plotOutline, outlineThickness);
    drawLabelShape();
}

void WaveformComposite::findInnerSpans (const juce::Path& plotOutline, float outlineThickness)
{
    const auto width = chrome.getWidth();
    const auto height = chrome.getHeight();

    // The pixels the plot covers in full and the outline not at all, as the context draws them.
    const auto inside = maskOf (width, height, [&] (juce::Graphics& g) { g.fillPath (plotOutline); });
    const auto outline = maskOf (width, height, [&] (juce::Graphics& g) { g.strokePath (plotOutline, outlineStroke (outlineThickness)); });
    const juce::Image::BitmapData insideData (inside, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData outlineData (outline, juce::Image::BitmapData::readOnly);

    // One span per row, reset to empty before the scan.
    spans.assign ((size_t) height, {});

    for (int y = 0; y < height; ++y)
    {
        const auto* in = insideData.getLinePointer (y);
        const auto* out = outlineData.getLinePointer (y);
        // A pixel counts only at full fill coverage and zero stroke coverage, so pixels the round
        // corners cover in part keep chrome's outline over the plot colour.
        const auto free = [&] (int x) { return in[x * insideData.pixelStride] == 255 && out[x * outlineData.pixelStride] == 0; };

        auto from = 0;

        // Only the first run of free pixels is taken. A row with none gives from == to == width,
        // an empty span. For example, free pixels 3..6 in a 10-wide row give { 3, 7 }.
        while (from < width && ! free (from))
            ++from;

        auto to = from;

        while (to < width && free (to))
            ++to;

        spans[(size_t) y] = { from, to };
    }
}

void WaveformComposite::drawLabelShape()
{
    // The text is drawn with the same font, text, rectangle size and justification as the view's
    // direct path.
    labelShape = maskOf (92 + 2 * labelMargin, 24 + 2 * labelMargin, [this] (juce::Graphics& g)
    {
        g.setFont (style.labelFont);
        g.drawText (style.labelText, juce::Rectangle<int> (labelMargin, labelMargin, 92, 24),
                    juce::Justification::topRight, false);
    });
}

const juce::Image& WaveformComposite::compose (const juce::Image& plotImage, juce::Point<int> plotPosition,
                                               const EdgeFadeLayer& fades, float thresholdY, int barWidth,
                                               juce::Rectangle<int> labelArea)
{
    // Without chrome the frame is returned as it stands.
    if (! chrome.isValid())
        return frame;

    juce::Image::BitmapData out (frame, juce::Image::BitmapData::writeOnly);
    const juce::Image::BitmapData base (chrome, juce::Image::BitmapData::readOnly);
    const auto width = out.width, height = out.height;

    // Intersects a requested column range with the row's inner span; columns outside the outline's
    // inner edge are never touched.
    const auto spanOf = [&] (int y, int from, int to)
    {
        const auto& span = spans[(size_t) y];
        return juce::Range<int> (std::max (from, span.from), std::min (to, span.to));
    };

    // Copies raw bytes, so source and destination must share the RGB layout; a count of zero or
    // less copies nothing.
    const auto copy = [&out] (int x, int y, const juce::Image::BitmapData& source, int sourceX, int sourceY, int count)
    {
        if (count > 0)
            std::memcpy (out.getPixelPointer (x, y), source.getPixelPointer (sourceX, sourceY), (size_t) count * (size_t) out.pixelStride);
    };

    // The parts that stay, and the plot image with its fades inside the outline's inner edge.
    const auto hasPlot = plotImage.isValid() && plotImage.getFormat() == juce::Image::RGB;
    // Without a usable plot, chrome only fills the slot; every row then takes the full-row copy
    // and plot is not read.
    const juce::Image::BitmapData plot (hasPlot ? plotImage : chrome, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto row = y - plotPosition.y;
        const auto xs = hasPlot && row >= 0 && row < plot.height ? spanOf (y, plotPosition.x, plotPosition.x + plot.width)
                                                                 : juce::Range<int>();

        if (xs.isEmpty())
        {
            copy (0, y, base, 0, y, width);
            continue;
        }

        copy (0, y, base, 0, y, xs.getStart());
        copy (xs.getStart(), y, plot, xs.getStart() - plotPosition.x, row, xs.getLength());
        copy (xs.getEnd(), y, base, xs.getEnd(), y, width - xs.getEnd());
        // The fade layer gets the row and the column range in plot-image coordinates, with the
        // pointer at the image's left edge, so it blends only over pixels just copied from the
        // plot.
        fades.layOver (out.getPixelPointer (plotPosition.x, y), row, xs.getStart() - plotPosition.x, xs.getEnd() - plotPosition.x);
    }

    // The threshold bar.
    const auto barTop = (int) std::lround (thresholdY) - 4;

    // Three rows ending one above round(thresholdY) - 1, clipped to the image. For example,
    // thresholdY 100.4 gives rows 96 to 98.
    for (int y = std::max (barTop, 0); y < std::min (barTop + 3, height); ++y)
    {
        const auto xs = spanOf (y, 2, 2 + barWidth);

        for (auto x = xs.getStart(); x < xs.getEnd(); ++x)
            reinterpret_cast<juce::PixelRGB*> (out.getPixelPointer (x, y))->blend (barColour);
    }

    // The label.
    const juce::Image::BitmapData shape (labelShape, juce::Image::BitmapData::readOnly);
    // The mask's origin lies a margin left of and above the label rectangle.
    const auto left = labelArea.getX() - labelMargin;
    const auto top = labelArea.getY() - labelMargin;

    for (int row = 0; row < shape.height; ++row)
    {
        const auto y = top + row;

        // Rows outside the frame are skipped; the span test clips columns.
        if (y < 0 || y >= height)
            continue;

        // The label is clipped to the inner span like the plot, so glyphs never paint over the
        // outline.
        const auto xs = spanOf (y, left, left + shape.width);
        const auto* coverage = shape.getLinePointer (row);

        for (auto x = xs.getStart(); x < xs.getEnd(); ++x)
            if (const auto level = coverage[(x - left) * shape.pixelStride]; level != 0)
                reinterpret_cast<juce::PixelRGB*> (out.getPixelPointer (x, y))->blend (labelColour, level);
    }

    return frame;
}
