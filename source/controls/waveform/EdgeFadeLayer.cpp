/*
 * Works out, per scene, how strongly each column is blended toward the plot colour, then blends
 * rows of 3-byte pixels in place. prepare keeps only the columns a fade touches and stores each
 * row's coverage. For fully covered rows it also spreads each column's weight into per-byte
 * tables, grouped into runs of adjacent columns, so layOver needs only one multiply-add and one
 * shift per byte. Partly covered rows go through layPartly, which works out the weight again with
 * the row's coverage. prepare must run for the current scene before layOver.
 */
#include "controls/waveform/EdgeFadeLayer.h"

#include "controls/waveform/WaveformGeometry.h"

#include <algorithm>

namespace
{
    constexpr int bytesPerPixel = 3;

    // Gives the length of [from, to] that lies inside [low, high], or 0 when they do not meet;
    // e.g. pixel 10..11 against 10.5..20 gives 0.5.
    float overlap (float from, float to, float low, float high) noexcept
    {
        return std::max (0.0f, std::min (to, high) - std::max (from, low));
    }
}

EdgeFadeLayer::Column EdgeFadeLayer::weightsAt (const WaveformRaster::Scene& scene, int column) noexcept
{
    // A gradient of the plot colour across x, over the rows from 7.5 to the fades' bottom.
    const auto x = (float) (scene.area.getX() + column);
    const auto centre = x + 0.5f;
    const auto left = WaveformGeometry::dataLeft;
    const auto leftWidth = 1.75f * scene.fade;
    const auto rightStart = scene.right - 1.5f * scene.fade;

    // Each weight is the pixel's overlap with the fade times a peak level times a linear ramp
    // taken at the pixel centre. e.g. with fade 8, leftWidth is 14; a pixel spanning left..left+1
    // has overlap 1 and ramp 1 - 0.5/14 ≈ 0.964, so left ≈ 0.961 × 0.964 ≈ 0.926. The right ramp
    // instead rises toward scene.right.
    return { overlap (x, x + 1.0f, left, left + leftWidth)
                 * (245.0f / 255.0f) * std::clamp (1.0f - (centre - left) / leftWidth, 0.0f, 1.0f),
             overlap (x, x + 1.0f, rightStart, scene.right)
                 * (214.0f / 255.0f) * std::clamp ((centre - rightStart) / (1.5f * scene.fade), 0.0f, 1.0f),
             0 };
}

float EdgeFadeLayer::rowCoverage (const WaveformRaster::Scene& scene, int row) noexcept
{
    // Most rows see the fades in full; the first and the last see part of them.
    const auto y = (float) (scene.area.getY() + row);
    return overlap (y, y + 1.0f, 7.5f, scene.fadeBottom);
}

int EdgeFadeLayer::keepFor (const Column& column, float cover) noexcept
{
    // Each fade keeps 1 - min(weight × cover, 1) of what lies under it, and the two factors
    // multiply because the right fade is laid over the left one; e.g. left 0.5 and right 0 at full
    // cover keeps 0.5, which is 128/256.
    const auto kept = (1.0f - std::min (column.left * cover, 1.0f)) * (1.0f - std::min (column.right * cover, 1.0f));
    return (int) (kept * 256.0f + 0.5f);
}

void EdgeFadeLayer::prepare (const WaveformRaster::Scene& scene)
{
    // A scene without fades leaves nothing to lay, whatever the last one had.
    columnNumbers.clear();
    columns.clear();
    runs.clear();
    keptBytes.clear();
    plotBytes.clear();
    rowCover.clear();

    if (! scene.fades)
        return;

    for (int column = 0; column < scene.area.getWidth(); ++column)
    {
        auto weights = weightsAt (scene, column);

        if (weights.left > 0.0f || weights.right > 0.0f)
        {
            weights.keep = keepFor (weights, 1.0f);
            columnNumbers.push_back (column);
            columns.push_back (weights);
        }
    }

    // The fades cover most rows in full, the first and the last in part.
    rowCover.resize ((size_t) std::max (0, scene.area.getHeight()));

    for (size_t row = 0; row < rowCover.size(); ++row)
        rowCover[row] = rowCoverage (scene, (int) row);

    juce::PixelRGB background;
    background.setARGB (255, scene.background.getRed(), scene.background.getGreen(), scene.background.getBlue());
    const auto* bytes = reinterpret_cast<const juce::uint8*> (&background);
    std::copy (bytes, bytes + bytesPerPixel, plot);

    // Rows covered in full take their weights from tables, byte by byte.
    for (size_t i = 0; i < columns.size(); ++i)
    {
        // A new run starts whenever a column does not directly follow the last run's final column;
        // the run records where its bytes begin in the tables.
        if (runs.empty() || runs.back().first + runs.back().count != columnNumbers[i])
            runs.push_back ({ columnNumbers[i], 0, keptBytes.size() });

        ++runs.back().count;

        for (int c = 0; c < bytesPerPixel; ++c)
        {
            keptBytes.push_back ((juce::uint16) columns[i].keep);
            // Stores plot × (256 - keep) + 128, so layOver's (pixel × keep + this) >> 8 gives the
            // rounded blend.
            plotBytes.push_back ((juce::uint16) (plot[c] * (256 - columns[i].keep) + 128));
        }
    }
}

void EdgeFadeLayer::layOver (juce::uint8* areaRow, int row, int from, int to) const noexcept
{
    if (row < 0 || row >= (int) rowCover.size())
        return;

    const auto cover = rowCover[(size_t) row];

    // Rows outside the fades' band have a cover of 0 and are left untouched.
    if (! (cover > 0.0f))
        return;

    if (cover < 1.0f)
    {
        layPartly (areaRow, cover, from, to);
        return;
    }

    for (const auto& run : runs)
    {
        const auto first = std::max (run.first, from);
        const auto end = std::min (run.first + run.count, to);

        if (first >= end)
            continue;

        // Each run is clipped to [from, to); skip moves the table pointers past the bytes of the
        // columns cut from the run's start.
        const auto skip = (size_t) (first - run.first) * bytesPerPixel;
        auto* pixel = areaRow + (size_t) first * bytesPerPixel;
        const auto* kept = keptBytes.data() + run.weightOffset + skip;
        const auto* plotPart = plotBytes.data() + run.weightOffset + skip;
        const auto bytes = (size_t) (end - first) * bytesPerPixel;

        for (size_t i = 0; i < bytes; ++i)
            pixel[i] = (juce::uint8) ((pixel[i] * kept[i] + plotPart[i]) >> 8);
    }
}

void EdgeFadeLayer::layPartly (juce::uint8* areaRow, float cover, int from, int to) const noexcept
{
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const auto column = columnNumbers[i];

        if (column < from || column >= to)
            continue;

        const auto keep = keepFor (columns[i], cover);
        auto* pixel = areaRow + (size_t) column * bytesPerPixel;

        for (int c = 0; c < bytesPerPixel; ++c)
            pixel[c] = (juce::uint8) ((pixel[c] * keep + plot[c] * (256 - keep) + 128) >> 8);
    }
}
