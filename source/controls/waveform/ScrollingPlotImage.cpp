/*
 * Keeps the waveform picture in an RGB strip twice the area's width and redraws only the columns
 * that scrolling uncovers. render compares the new scene, position and content with what it drew
 * last. When they match, it slides the visible window along the strip by the whole-pixel scroll
 * and asks the raster to draw from the first changed column. Before each render the pixels under
 * the fades are restored from a saved copy, and afterwards they are saved again and the fades
 * laid, so fades never build up in the kept picture.
 */
#include "controls/waveform/ScrollingPlotImage.h"

#include "controls/waveform/WaveformGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    constexpr int bytesPerPixel = 3;

    size_t sizeOf (const std::vector<float>* values) noexcept
    {
        return values != nullptr ? values->size() : 0;
    }
}

//==============================================================================
int64_t ScrollingPlotImage::pixelScroll (const Position& position, float columnWidth) noexcept
{
    // Rounds the total scroll to whole pixels; e.g. 10 columns written plus a fraction of 0.4, at
    // a column width of 2.5, gives llround(26.0) = 26.
    return std::llround (((double) position.columnsWritten + (double) position.fraction) * (double) columnWidth);
}

float ScrollingPlotImage::scrollOffsetFor (const Position& position, float columnWidth) noexcept
{
    // Without a valid ring position, the offset is just the fraction of one column.
    if (! position.valid)
        return columnWidth * position.fraction;

    // The newest column lies at columnsWritten columns from the ring's start; the picture has
    // scrolled by the whole pixels nearest to that plus the fraction.
    return (float) ((double) pixelScroll (position, columnWidth) - (double) position.columnsWritten * (double) columnWidth);
}

bool ScrollingPlotImage::sameLook (const WaveformRaster::Scene& a) const noexcept
{
    // The last scene's value pointers are not kept; their sizes are.
    const auto& b = drawnScene;
    return a.area == b.area
        && a.layout.columnWidth == b.layout.columnWidth
        && a.layout.bottom == b.layout.bottom
        && a.background == b.background
        && sizeOf (a.input) == drawnInputSize && (a.input != nullptr) == drawnInput
        && a.fillAbove == b.fillAbove && a.fill == b.fill && a.inputLine == b.inputLine
        && a.aboveRows == b.aboveRows && a.fillRows == b.fillRows && a.lineRows == b.lineRows
        && sizeOf (a.detector) == drawnDetectorSize && (a.detector != nullptr) == drawnDetector
        && a.detectorLine == b.detectorLine
        && a.detectorThickness == b.detectorThickness;
}

//==============================================================================
juce::Image ScrollingPlotImage::render (const WaveformRaster::Scene& scene, const Position& position,
                                       const Content& content)
{
    if (scene.area.isEmpty())
    {
        drawn = fadesLaid = false;
        return {};
    }

    if (! strip.isValid() || width != scene.area.getWidth() || height != scene.area.getHeight())
    {
        width = scene.area.getWidth();
        height = scene.area.getHeight();
        strip = juce::Image (juce::Image::RGB, 2 * width, height, false);
        offset = 0;
        drawn = fadesLaid = false;
    }

    restoreFadeColumns();

    auto firstColumn = 0;

    // Reuse needs an earlier draw, the same ring generation, the same content and the same look;
    // anything else falls through to a full redraw from column 0.
    if (drawn && position.valid && drawnPosition.valid && position.generation == drawnPosition.generation
        && content == drawnContent && sameLook (scene))
    {
        const auto columnWidth = scene.layout.columnWidth;
        const auto shift = pixelScroll (position, columnWidth) - pixelScroll (drawnPosition, columnWidth);
        const auto added = position.columnsWritten - drawnPosition.columnsWritten;
        const auto columns = (int64_t) std::max (sizeOf (scene.input), sizeOf (scene.detector));

        // Drawing is incremental only when the picture moved forward by less than its width and
        // fewer columns were added than the values hold.
        if (shift >= 0 && added >= 0 && shift < width && added < columns)
        {
            if (shift == 0 && added == 0)
            {
                // Setting firstColumn to width skips drawing but still lays the fades again.
                firstColumn = width;
            }
            else
            {
                moveBy ((int) shift);

                // The last column drawn and the two before it take part in the curve's new pieces
                // and in the smoothing next to the new columns; they are drawn again, with the
                // reach of the thickest line.
                const auto reach = std::max (0.5f * WaveformRaster::inputLineThickness,
                                             WaveformRaster::detectorLineRadius (scene));
                // e.g. with 100 columns and 2 added, index 95 is the third-last column drawn
                // before. Its x, minus the scroll offset, the line reach and 2 more pixels, is
                // floored and made relative to the area. Redrawing starts there, capped at width -
                // shift, the first column the slide left unfilled.
                const auto index = (double) (columns - 3 - added);
                const auto x = WaveformGeometry::dataLeft + index * (double) columnWidth
                             - (double) scene.layout.scrollOffset - (double) reach - 2.0;
                const auto changed = (int64_t) std::floor (x) - scene.area.getX();
                firstColumn = (int) std::clamp (std::min (changed, (int64_t) width - shift), (int64_t) 0, (int64_t) width);
            }
        }
    }

    // A full redraw also puts the window back at the strip's start, which gives the strip room to
    // slide again.
    if (firstColumn == 0)
        offset = 0;

    auto picture = window();

    if (firstColumn < width)
        raster.renderColumns (scene, firstColumn, picture);

    drawnScene = scene;
    drawnScene.input = drawnScene.detector = nullptr;
    drawnInput = scene.input != nullptr;
    drawnDetector = scene.detector != nullptr;
    drawnInputSize = sizeOf (scene.input);
    drawnDetectorSize = sizeOf (scene.detector);
    drawnPosition = position;
    drawnContent = content;
    drawn = true;
    lastFirstDrawnColumn = firstColumn;

    keepAndLayFades (scene);
    return picture;
}

juce::Image ScrollingPlotImage::window() const
{
    return strip.getClippedImage ({ offset, 0, width, height });
}

void ScrollingPlotImage::moveBy (int pixels)
{
    if (pixels <= 0)
        return;

    // While the window still fits in the strip, moving it only changes the offset; e.g. width 300,
    // strip 600, offset 250 and 40 pixels: 590 ≤ 600, so offset becomes 290.
    if (offset + pixels + width <= strip.getWidth())
    {
        offset += pixels;
        return;
    }

    juce::Image::BitmapData data (strip, juce::Image::BitmapData::readWrite);
    // Otherwise the window's last width - pixels columns are moved to the strip's start; the
    // columns this exposes are left for the raster to draw.
    const auto keep = (size_t) (width - pixels) * bytesPerPixel;

    for (int y = 0; y < height; ++y)
    {
        auto* line = data.getLinePointer (y);
        std::memmove (line, line + (size_t) (offset + pixels) * bytesPerPixel, keep);
    }

    offset = 0;
}

void ScrollingPlotImage::restoreFadeColumns()
{
    if (! fadesLaid)
        return;

    fadesLaid = false;
    // This runs before any moveBy, so offset and fadedColumns still match the ones used when the
    // bytes were saved.
    juce::Image::BitmapData data (strip, juce::Image::BitmapData::writeOnly);
    const auto* saved = unfaded.data();

    for (int row = 0; row < height; ++row)
    {
        auto* line = data.getLinePointer (row) + (size_t) offset * bytesPerPixel;

        for (const auto column : fadedColumns)
        {
            std::memcpy (line + (size_t) column * bytesPerPixel, saved, bytesPerPixel);
            saved += bytesPerPixel;
        }
    }
}

void ScrollingPlotImage::keepAndLayFades (const WaveformRaster::Scene& scene)
{
    fades.prepare (scene);
    fadedColumns = fades.getColumns();

    if (fadedColumns.empty())
        return;

    // Holds one 3-byte copy per faded column per row, written in the order restoreFadeColumns
    // reads them back.
    unfaded.resize (fadedColumns.size() * (size_t) height * bytesPerPixel);
    juce::Image::BitmapData data (strip, juce::Image::BitmapData::readWrite);
    auto* saved = unfaded.data();

    for (int row = 0; row < height; ++row)
    {
        auto* line = data.getLinePointer (row) + (size_t) offset * bytesPerPixel;

        for (const auto column : fadedColumns)
        {
            std::memcpy (saved, line + (size_t) column * bytesPerPixel, bytesPerPixel);
            saved += bytesPerPixel;
        }

        // The fades are laid over the whole row right after its unfaded bytes are saved.
        fades.layOver (line, row, 0, width);
    }

    fadesLaid = true;
}
