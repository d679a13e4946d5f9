/*
 * Blends the bytes of 3-byte pixel rows towards the scene's background colour in the columns where
 * the scene has a left or right edge fade. prepare must run for a scene before layOver. It records
 * each fading column and the fade coverage of each row, and copies the background colour's bytes
 * into plot. For fully covered rows it also precomputes per-byte weights, grouped into runs of
 * adjacent columns. layOver uses those tables for full rows, while layPartly works out the weights
 * again for rows with partial cover. All weights are fixed point, where 256 keeps the pixel
 * unchanged.
 */
#include "controls/EdgeFadeLayer.h"

#include <algorithm>

namespace
{
    constexpr int bytesPerPixel = 3;
}

int EdgeFadeLayer::keepFor (const Column& column, float cover) noexcept
{
    // The kept share is the product of the two fades' remainders, each clamped at zero, scaled to
    // 0..256. For example, left 0.5, right 0 and cover 1 give 0.5 * 1 = 0.5, so 128; a left fade
    // of 1.2 clamps to keep 0.
    const auto kept = (1.0f - std::min (column.left * cover, 1.0f)) * (1.0f - std::min (column.right * cover, 1.0f));
    return (int) (kept * 256.0f + 0.5f);
}

void EdgeFadeLayer::prepare (const WaveformRaster::Scene& scene)
{
    columnNumbers.clear();
    columns.clear();

    if (! scene.fades)
        return;

    for (int column = 0; column < scene.area.getWidth(); ++column)
    {
        const auto fades = WaveformRaster::edgeFadesAt (scene, column);

        // Only columns with some fade are stored. columns and columnNumbers therefore stay
        // parallel and in ascending column order.
        if (fades.left > 0.0f || fades.right > 0.0f)
        {
            columnNumbers.push_back (column);
            columns.push_back ({ fades.left, fades.right, 0 });
            columns.back().keep = keepFor (columns.back(), 1.0f);
        }
    }

    // The fades cover most rows in full, the first and the last in part.
    rowCover.resize ((size_t) std::max (0, scene.area.getHeight()));

    for (size_t row = 0; row < rowCover.size(); ++row)
        rowCover[row] = WaveformRaster::fadeRowCoverage (scene, (int) row);

    juce::PixelRGB background;
    // Going through PixelRGB puts the colour's bytes in the pixel format's own order, so plot[c]
    // lines up with byte c of each pixel in the row.
    background.setARGB (255, scene.background.getRed(), scene.background.getGreen(), scene.background.getBlue());
    const auto* bytes = reinterpret_cast<const juce::uint8*> (&background);
    std::copy (bytes, bytes + bytesPerPixel, plot);

    // Rows covered in full take their weights from tables, byte by byte.
    runs.clear();
    keptBytes.clear();
    plotBytes.clear();

    for (size_t i = 0; i < columns.size(); ++i)
    {
        // A new run starts wherever a column does not follow the previous run's end. Columns 0, 1,
        // 2, 297 and 298 give runs {0, 3, 0} and {297, 2, 9}, since each column adds three bytes
        // of weights.
        if (runs.empty() || runs.back().first + runs.back().count != columnNumbers[i])
            runs.push_back ({ columnNumbers[i], 0, keptBytes.size() });

        ++runs.back().count;

        for (int c = 0; c < bytesPerPixel; ++c)
        {
            keptBytes.push_back ((juce::uint16) columns[i].keep);
            // The background's share is premultiplied by (256 - keep), and the 128 for rounding is
            // added in, so full rows need only one multiply-add and a shift per byte.
            plotBytes.push_back ((juce::uint16) (plot[c] * (256 - columns[i].keep) + 128));
        }
    }
}

void EdgeFadeLayer::layOver (juce::uint8* areaRow, int row, int from, int to) const noexcept
{
    if (row < 0 || row >= (int) rowCover.size())
        return;

    const auto cover = rowCover[(size_t) row];

    // This also skips a NaN coverage, which fails any comparison.
    if (! (cover > 0.0f))
        return;

    if (cover < 1.0f)
    {
        layPartly (areaRow, cover, from, to);
        return;
    }

    for (const auto& run : runs)
    {
        // The run is clipped to the half-open column span [from, to); runs outside it are skipped.
        const auto first = std::max (run.first, from);
        const auto end = std::min (run.first + run.count, to);

        if (first >= end)
            continue;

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

        // Coverage scales both fades before they combine; a cover of 0.5 halves each fade's
        // strength.
        const auto keep = keepFor (columns[i], cover);
        auto* pixel = areaRow + (size_t) column * bytesPerPixel;

        for (int c = 0; c < bytesPerPixel; ++c)
            pixel[c] = (juce::uint8) ((pixel[c] * keep + plot[c] * (256 - keep) + 128) >> 8);
    }
}
