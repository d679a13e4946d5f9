#pragma once

#include "controls/waveform/WaveformTracer.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Draws the waveform view's data area - the plot colour, the input area and the input and detector
    lines - into an opaque RGB image, one pixel column at a time. The edge fades over it are laid
    by `EdgeFadeLayer`.

    The traces are functions of x, so a column only needs the vertical spans that the area and the
    lines cover in it. Each column is sampled at `subColumns` points; at each point the spans are
    exact: the area reaches down from the curve, a line of thickness t covers every point within
    t / 2 of the curve (which gives round joints and round ends). The spans are anti-aliased
    vertically by their fractional ends and horizontally by the samples, and the column's pixels
    are composed from them in the view's drawing order. Rows that no span ends in are written as
    runs of one colour.

    The curve through the column levels is the same one the path drawing uses: quadratic pieces
    through the midpoints of neighbouring columns, a line into the last point.
    Message thread only; the buffers are kept between frames and only grow with the image.
*/
class WaveformRaster
{
public:
    static constexpr int subColumns = 5;

    /** What one paint draws. Colours carry their alphas already. Row counts are the clips of the
        path drawing, counted from the top of `area`. */
    struct Scene
    {
        juce::Rectangle<int> area;          // the image's place in the component
        WaveformTracer::Layout layout;
        juce::Colour background;

        const std::vector<float>* input = nullptr;      // nullptr: no input trace
        juce::Colour fillAbove, fill, inputLine;
        int aboveRows = 0, fillRows = 0, lineRows = 0;

        const std::vector<float>* detector = nullptr;   // nullptr: no detector line
        juce::Colour detectorLine;
        float detectorThickness = 1.0f;

        // The edge fades, which the raster leaves to `EdgeFadeLayer`.
        bool fades = true;          // false: there are none
        float fade = 8.0f;          // their unit width
        float right = 0.0f;         // the data's right end
        float fadeBottom = 0.0f;    // the fades reach from y = 7.5 down to here
    };

    static constexpr float inputLineThickness = 1.15f;

    /** Half the thickest line drawn: how far a line reaches from its curve at most. */
    static constexpr float maxLineRadius = 5.0f;

    /** How far the scene's detector line reaches from its curve. */
    static float detectorLineRadius (const Scene&) noexcept;

    /** Renders the columns of the scene from `firstColumn` to the area's right end into target,
        an RGB image of the area's size, and leaves the columns before it as they are. The
        traces are worked out only as far left as those columns need them. */
    void renderColumns (const Scene&, int firstColumn, juce::Image& target);

private:
    /** One trace sampled at the sub-columns (index g at x = area.x + (g - pad + 0.5) / subColumns). */
    struct Curve
    {
        std::vector<float> value, low, high;    // NaN, +inf, -inf where there is no curve
        struct Run
        {
            juce::Point<float> first, last;
            int firstSample, lastSample;        // the samples inside the run (may be empty)
        };
        std::vector<Run> runs;
    };

    /** The rows of the column being built from which the colour may differ from the row above;
        between two marked rows every row has the same colour. */
    struct RowMarks
    {
        std::vector<juce::uint64> words;

        void reset (int rows);
        void mark (int row) noexcept    { words[(size_t) row >> 6] |= juce::uint64 { 1 } << (row & 63); }
    };

    /** Coverage of the column being built, one lane per shape (`Lane`): fractional parts per
        row, and the differences of the shapes' fully covered rows. Every row written to is marked. */
    struct ColumnCoverage
    {
        enum Lane { fillLane, inputLane, detectorLane };

        struct alignas (16) Row
        {
            float lane[4];
        };

        std::vector<Row> partial, diff;

        void reset (int rows);
        void addSpan (Lane, float from, float to, float weight, int rowLimit, RowMarks&);
    };

    /** Rows of the column being built that share one colour, with their coverages and the
        pixel composed from them. */
    struct alignas (16) Piece
    {
        float cover[4];
        int from, to;
        juce::uint32 pixel;
    };

    void prepare (const Scene&);
    void renderInto (const Scene&, int firstColumn, juce::Image& target);
    void sample (const std::vector<float>& values, const Scene&, Curve&);
    void outline (const Curve&, float radius, std::vector<float>& top, std::vector<float>& bottom);
    struct Palette;     // the scene's colours, converted once per render

    void composeColumn (const Scene&, const Palette&, int column, juce::Image::BitmapData&);

    float sampleX (int g) const noexcept;

    int pad = 0, samples = 0, originX = 0;
    int firstTracedSample = 0;      // samples before it are not worked out in this render

    Curve inputCurve, detectorCurve;
    std::vector<float> inputTop, inputBottom, detectorTop, detectorBottom, pointY;
    std::vector<float> bandUpStart, bandUpLevel, bandDownStart, bandDownLevel;    // the outline's scratch
    ColumnCoverage coverage;
    RowMarks changedRows;
    std::vector<Piece> pieces;
    bool hasInput = false, hasDetector = false;
};
