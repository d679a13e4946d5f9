#pragma once

#include "controls/waveform/WaveformRaster.h"

#include <vector>

/** The waveform view's two edge fades, ready to lay over rows of an RGB picture of the scene's
    area: the plot colour over the traces, the left fade first, then the right one, each a linear
    gradient across x from the data's ends, over the rows from 7.5 down to the fades' bottom. Laying them row by row lets a caller do it while it copies
    the rows anyway. Message thread only.
*/
class EdgeFadeLayer
{
public:
    /** Works out the faded columns and their weights for the scene (none when it asks for none). */
    void prepare (const WaveformRaster::Scene&);

    /** Lays the fades over the pixels of one row of the area (row counted from the area's top),
        from column `from` up to `to`. `areaRow` points at the row's column 0. */
    void layOver (juce::uint8* areaRow, int row, int from, int to) const noexcept;

    /** The columns the fades touch, left to right. */
    const std::vector<int>& getColumns() const noexcept    { return columnNumbers; }

private:
    struct Column
    {
        float left, right;      // how much of the plot colour each fade lays over the column
        int keep;               // of the traces' colour where a row is covered in full, in 256ths
    };

    static Column weightsAt (const WaveformRaster::Scene&, int column) noexcept;

    /** The part of a row of the scene's area that the fades cover (0..1). */
    static float rowCoverage (const WaveformRaster::Scene&, int row) noexcept;

    /** Faded columns next to each other, with their weights for a row covered in full at
        `weightOffset` of the byte tables. */
    struct Run
    {
        int first, count;
        size_t weightOffset;
    };

    static int keepFor (const Column&, float cover) noexcept;
    void layPartly (juce::uint8* areaRow, float cover, int from, int to) const noexcept;

    std::vector<int> columnNumbers;
    std::vector<Column> columns;
    std::vector<Run> runs;
    std::vector<juce::uint16> keptBytes, plotBytes;    // per byte: the weight kept, and the plot colour's part plus rounding
    std::vector<float> rowCover;
    int plot[3] {};     // the plot colour's bytes in pixel order
};
