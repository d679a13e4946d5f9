#pragma once

#include "controls/waveform/EdgeFadeLayer.h"
#include "controls/waveform/WaveformRaster.h"

#include <cstdint>
#include <vector>

/** The waveform view's data area kept from paint to paint, so that a frame draws only what is new.

    Between two snapshots of one ring the traces only move left and gain columns on the right, so
    the picture is moved by whole pixels and only the columns at its right end are drawn again:
    the ones that scrolled in and the last few points, whose curve and smoothing change when a
    column follows them. To make that possible the traces are placed at whole-pixel steps of the
    scroll (`scrollOffsetFor`): at most half a pixel from the exact place. The edge fades stay in
    place: they are laid over the picture, and the columns under them are kept aside and put back
    before the picture moves again. Anything else that
    changes the look (size, threshold, colours and alphas, line thickness, the values' smoothing,
    a rebuilt ring) draws the whole area again. Message thread only.
*/
class ScrollingPlotImage
{
public:
    /** Where the traces stand: the snapshot's ring generation, the columns written in it and the
        fraction of the column being built. Not valid when the traces are not from a snapshot. */
    struct Position
    {
        uint64_t generation = 0;
        int64_t columnsWritten = 0;
        float fraction = 0.0f;
        bool valid = false;
    };

    /** What the values were made from besides the ring: the view passes the smoothing amounts and
        any other rule it applies before drawing. Two renders reuse pixels only when it is equal. */
    struct Content
    {
        float inputSmoothing = 0.0f, detectorSmoothing = 0.0f;
        bool detectorGapsAtFloor = false;

        bool operator== (const Content&) const = default;
    };

    /** The scroll offset the traces are drawn at: columnWidth x fraction moved to the nearest
        whole-pixel step of the scroll since the ring was built. */
    static float scrollOffsetFor (const Position&, float columnWidth) noexcept;

    /** Renders the scene, whose layout carries `scrollOffsetFor` the position (with fades as the
        scene asks), reusing the last render's pixels where it can. The image (a part of a wider
        one the picture moves along) is valid until the next call. */
    juce::Image render (const WaveformRaster::Scene&, const Position&, const Content&);

    /** The next render draws the whole area. */
    void invalidate() noexcept      { drawn = false; }

    /** The columns the last render drew (for tests): from this column to the right end. */
    int getLastFirstDrawnColumn() const noexcept    { return lastFirstDrawnColumn; }

private:
    bool sameLook (const WaveformRaster::Scene&) const noexcept;
    static int64_t pixelScroll (const Position&, float columnWidth) noexcept;

    /** Moves the picture left: its window moves along the strip, and back to the strip's start
        with the picture copied along when it reaches the end. */
    void moveBy (int pixels);
    juce::Image window() const;
    void restoreFadeColumns();
    void keepAndLayFades (const WaveformRaster::Scene&);

    WaveformRaster raster;
    juce::Image strip;              // twice the area's width; the picture is `width` columns from `offset`
    int offset = 0, width = 0, height = 0;

    // The fades, and the faded columns of the picture as drawn before the fades were laid over them.
    EdgeFadeLayer fades;
    std::vector<int> fadedColumns;
    std::vector<juce::uint8> unfaded;       // row by row
    bool fadesLaid = false;

    WaveformRaster::Scene drawnScene;       // without its value pointers
    size_t drawnInputSize = 0, drawnDetectorSize = 0;
    bool drawnInput = false, drawnDetector = false;
    Position drawnPosition;
    Content drawnContent;
    bool drawn = false;
    int lastFirstDrawnColumn = 0;
};
