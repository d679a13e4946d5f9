#include "controls/waveform/WaveformRaster.h"

#include "controls/waveform/FloatLanes.h"
#include "controls/waveform/WaveformGeometry.h"
#include "controls/widgets/ThresholdScale.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    constexpr float sampleWidth = 1.0f / (float) WaveformRaster::subColumns;

    /** The level of a quadratic piece from a through control b to c at t. */
    float quadratic (float a, float b, float c, float t) noexcept
    {
        const auto s = 1.0f - t;
        return s * s * a + 2.0f * t * s * b + t * t * c;
    }
}

//==============================================================================
struct WaveformRaster::Palette
{
    explicit Palette (const Scene& scene)
        : background (FloatLanes::fromColour (scene.background)),
          fillAbove (FloatLanes::fromColour (scene.fillAbove)),
          fill (FloatLanes::fromColour (scene.fill)),
          inputLine (FloatLanes::fromColour (scene.inputLine)),
          detectorLine (FloatLanes::fromColour (scene.detectorLine)),
          opacities (FloatLanes::setLanes (scene.fillAbove.getFloatAlpha(), scene.fill.getFloatAlpha(),
                                            scene.inputLine.getFloatAlpha(), scene.detectorLine.getFloatAlpha())) {}

    FloatLanes::Quad background, fillAbove, fill, inputLine, detectorLine;
    FloatLanes::Quad opacities;    // of the area above the threshold, the area, the input line, the detector line
};

//==============================================================================
void WaveformRaster::RowMarks::reset (int rows)
{
    words.assign ((size_t) (rows + 2) / 64 + 1, 0);
}

void WaveformRaster::ColumnCoverage::reset (int rows)
{
    partial.assign ((size_t) rows + 2, Row {});
    diff.assign ((size_t) rows + 2, Row {});
}

forcedinline void WaveformRaster::ColumnCoverage::addSpan (Lane lane, float from, float to, float weight, int rowLimit, RowMarks& marks)
{
    from = std::max (from, 0.0f);
    to = std::min (to, (float) rowLimit);

    if (! (to > from))
        return;

    const auto a = (int) from;
    const auto b = (int) to;

    if (a == b)
    {
        partial[(size_t) a].lane[lane] += weight * (to - from);
    }
    else
    {
        partial[(size_t) a].lane[lane] += weight * ((float) (a + 1) - from);
        diff[(size_t) a + 1].lane[lane] += weight;
        diff[(size_t) b].lane[lane] -= weight;
        partial[(size_t) b].lane[lane] += weight * (to - (float) b);
    }

    // The partial rows differ from their neighbours below; the full rows change at a + 1 and b.
    marks.mark (a);
    marks.mark (a + 1);
    marks.mark (b);
    marks.mark (b + 1);
}

//==============================================================================
float WaveformRaster::sampleX (int g) const noexcept
{
    return (float) originX + ((float) (g - pad) + 0.5f) * sampleWidth;
}

void WaveformRaster::prepare (const Scene& scene)
{
    const auto width = scene.area.getWidth();
    const auto height = scene.area.getHeight();

    if ((int) coverage.partial.size() != height + 2)
    {
        coverage.reset (height);
        pieces.resize (2 * (size_t) height + 2);
        changedRows.reset (height);
    }

    originX = scene.area.getX();
    pad = (int) std::ceil (maxLineRadius * (float) subColumns) + 2;
    samples = width * subColumns + 2 * pad;

    for (auto* curve : { &inputCurve, &detectorCurve })
    {
        curve->value.resize ((size_t) samples);
        curve->low.resize ((size_t) samples);
        curve->high.resize ((size_t) samples);
    }

    for (auto* edge : { &inputTop, &inputBottom, &detectorTop, &detectorBottom,
                        &bandUpStart, &bandUpLevel, &bandDownStart, &bandDownLevel })
        edge->resize ((size_t) samples);
}

float WaveformRaster::detectorLineRadius (const Scene& scene) noexcept
{
    return 0.5f * std::clamp (scene.detectorThickness, 1.0f, 2.0f * maxLineRadius);
}

void WaveformRaster::renderColumns (const Scene& scene, int firstColumn, juce::Image& target)
{
    jassert (target.getFormat() == juce::Image::RGB && target.getBounds() == scene.area.withZeroOrigin());

    if (scene.area.isEmpty() || target.getFormat() != juce::Image::RGB
        || target.getBounds() != scene.area.withZeroOrigin())
        return;

    renderInto (scene, std::clamp (firstColumn, 0, scene.area.getWidth()), target);
}

void WaveformRaster::renderInto (const Scene& scene, int firstColumn, juce::Image& target)
{
    if (firstColumn >= scene.area.getWidth())
        return;

    prepare (scene);

    // A column's pixels need the curve's samples within the thickest line's reach of it; the
    // samples further left are skipped, with a margin for the outline's bands.
    firstTracedSample = std::max (0, pad + firstColumn * subColumns - 2 * pad);

    hasInput = scene.input != nullptr;
    hasDetector = scene.detector != nullptr;

    if (hasInput)
    {
        sample (*scene.input, scene, inputCurve);
        outline (inputCurve, 0.5f * inputLineThickness, inputTop, inputBottom);
    }

    if (hasDetector)
    {
        sample (*scene.detector, scene, detectorCurve);
        outline (detectorCurve, detectorLineRadius (scene),
                 detectorTop, detectorBottom);
    }

    juce::Image::BitmapData pixels (target, juce::Image::BitmapData::readWrite);
    const Palette palette { scene };

    for (int column = firstColumn; column < scene.area.getWidth(); ++column)
        composeColumn (scene, palette, column, pixels);
}

//==============================================================================
void WaveformRaster::sample (const std::vector<float>& values, const Scene& scene, Curve& curve)
{
    // Samples left of the traced ones are never read.
    const auto from = (size_t) firstTracedSample;
    std::fill (curve.value.begin() + (std::ptrdiff_t) from, curve.value.end(), std::numeric_limits<float>::quiet_NaN());
    std::fill (curve.low.begin() + (std::ptrdiff_t) from, curve.low.end(), infinity);
    std::fill (curve.high.begin() + (std::ptrdiff_t) from, curve.high.end(), -infinity);
    curve.runs.clear();

    const auto& layout = scene.layout;
    const auto cw = layout.columnWidth;
    const auto count = values.size();
    pointY.resize (count);

    for (size_t i = 0; i < count; ++i)
        pointY[i] = std::isfinite (values[i]) ? thresholdDbToY (values[i], WaveformGeometry::top, layout.bottom) : 0.0f;

    const auto sampleAt = [this] (float x) { return (x - (float) originX) * (float) subColumns - 0.5f + (float) pad; };
    const auto cellOf = [&] (float x) { return std::clamp ((int) std::lround (sampleAt (x)), 0, samples - 1); };
    const auto mark = [&curve] (int g, float y)
    {
        curve.low[(size_t) g] = std::min (curve.low[(size_t) g], y);
        curve.high[(size_t) g] = std::max (curve.high[(size_t) g], y);
    };

    size_t i = 0;

    while (i < count)
    {
        if (! std::isfinite (values[i]))
        {
            ++i;
            continue;
        }

        const auto start = i;

        while (i < count && std::isfinite (values[i]))
            ++i;

        const auto k = (int) (i - start) - 1;   // the run holds points 0..k

        if (k < 1)
            continue;       // a single point draws nothing

        if (sampleAt (WaveformGeometry::dataLeft + (float) (i - 1) * cw - layout.scrollOffset) + 2.0f * (float) pad
              < (float) firstTracedSample)
            continue;       // the whole run lies left of the columns being rendered

        const auto* q = pointY.data() + start;
        const auto x0 = WaveformGeometry::dataLeft + (float) start * cw - layout.scrollOffset;
        const auto xk = x0 + (float) k * cw;

        // The curve at u columns from the run's start: a quadratic from the first point through
        // the second to the midpoint after it, then quadratics centred on each inner point, then
        // a line from the last midpoint to the last point. The samples are taken piece by piece;
        // a piece's samples are those whose u lies below its end.
        const auto firstSample = std::max (firstTracedSample, (int) std::ceil (sampleAt (x0)));
        const auto lastSample = std::min (samples - 1, (int) std::floor (sampleAt (xk)));
        const auto uAt = [&] (int g) { return (sampleX (g) - x0) / cw; };
        auto g = firstSample;

        // The samples from g on whose u lies below `end` (all that are left for no end).
        const auto pieceEnd = [&] (float end)
        {
            // From the nearest sample, settled by the same test the samples are put with.
            auto stop = std::clamp ((int) std::ceil (sampleAt (x0 + end * cw)), g, lastSample + 1);

            while (stop > g && ! (uAt (stop - 1) < end))
                --stop;

            while (stop <= lastSample && uAt (stop) < end)
                ++stop;

            return stop;
        };

        const auto put = [&curve, &mark] (int at, float y)
        {
            curve.value[(size_t) at] = y;
            mark (at, y);
        };

        // The inner pieces that end before the first traced sample hold no samples and no
        // turning point that is read: they are skipped.
        const auto firstPiece = std::max (2, (int) std::floor (uAt (firstTracedSample) - 0.5f) - 1);

        if (k == 1)
        {
            for (; g <= lastSample; ++g)
                put (g, q[0] + (q[1] - q[0]) * uAt (g));
        }
        else
        {
            for (const auto stop = pieceEnd (1.5f); g < stop; ++g)
            {
                const auto t = 2.0f - std::sqrt (std::max (4.0f - 2.0f * uAt (g), 0.0f));
                put (g, quadratic (q[0], q[1], 0.5f * (q[1] + q[2]), t));
            }

            for (int c = firstPiece; c <= k - 1; ++c)
            {
                const auto a = 0.5f * (q[c - 1] + q[c]);
                const auto e = 0.5f * (q[c] + q[c + 1]);
                const auto pieceStart = (float) c - 0.5f;

                for (const auto stop = pieceEnd (c == k - 1 ? (float) k - 0.5f : (float) c + 0.5f); g < stop; ++g)
                    put (g, quadratic (a, q[c], e, uAt (g) - pieceStart));
            }

            const auto mid = 0.5f * (q[k - 1] + q[k]);

            for (; g <= lastSample; ++g)
                put (g, mid + (q[k] - mid) * 2.0f * (uAt (g) - ((float) k - 0.5f)));
        }

        // The turning points of the quadratic pieces, so that no peak falls between samples.
        if (k >= 2)
        {
            const auto c = 0.5f * (q[1] + q[2]);
            const auto den = q[0] - 2.0f * q[1] + c;

            if (den != 0.0f)
            {
                const auto t = (q[0] - q[1]) / den;

                if (t > 0.0f && t < 1.0f)
                    mark (cellOf (x0 + cw * (2.0f * t - 0.5f * t * t)), quadratic (q[0], q[1], c, t));
            }
        }

        for (int c = firstPiece; c <= k - 1; ++c)
        {
            const auto a = 0.5f * (q[c - 1] + q[c]);
            const auto e = 0.5f * (q[c] + q[c + 1]);
            const auto den = a - 2.0f * q[c] + e;

            if (den != 0.0f)
            {
                const auto t = (a - q[c]) / den;

                if (t > 0.0f && t < 1.0f)
                    mark (cellOf (x0 + ((float) c - 0.5f + t) * cw), quadratic (a, q[c], e, t));
            }
        }

        curve.runs.push_back ({ { x0, q[0] }, { xk, q[k] }, firstSample, lastSample });
    }
}

void WaveformRaster::outline (const Curve& curve, float radius, std::vector<float>& top, std::vector<float>& bottom)
{
    const auto firstKept = (std::ptrdiff_t) std::max (0, firstTracedSample - pad);
    std::fill (top.begin() + firstKept, top.end(), infinity);
    std::fill (bottom.begin() + firstKept, bottom.end(), -infinity);

    auto* up = top.data();
    auto* down = bottom.data();
    const auto sampleAt = [this] (float x) { return (x - (float) originX) * (float) subColumns - 0.5f + (float) pad; };

    // A disc around every sample (at its highest and lowest level in its cell).
    const auto reach = (int) std::floor (radius * (float) subColumns);
    auto firstSample = samples, lastSample = -1;

    for (const auto& run : curve.runs)
    {
        firstSample = std::min (firstSample, run.firstSample);
        lastSample = std::max (lastSample, run.lastSample);
    }

    for (int k = -reach; k <= reach; ++k)
    {
        const auto dx = (float) k * sampleWidth;
        const auto cap = std::sqrt (std::max (radius * radius - dx * dx, 0.0f));
        const auto* low = curve.low.data() + k;
        const auto* high = curve.high.data() + k;
        const auto from = std::max ({ 0, -k, firstSample - k });
        const auto to = std::min ({ samples, samples - k, lastSample - k + 1 });

        for (int g = from; g < to; ++g)
        {
            const auto t = low[g] - cap;
            const auto b = high[g] + cap;
            up[g] = t < up[g] ? t : up[g];
            down[g] = b > down[g] ? b : down[g];
        }
    }

    const auto disc = [&] (juce::Point<float> p)
    {
        const auto from = std::max (0, (int) std::ceil (sampleAt (p.x - radius)));
        const auto to = std::min (samples - 1, (int) std::floor (sampleAt (p.x + radius)));

        for (int g = from; g <= to; ++g)
        {
            const auto dx = sampleX (g) - p.x;
            const auto cap = std::sqrt (std::max (radius * radius - dx * dx, 0.0f));
            up[g] = std::min (up[g], p.y - cap);
            down[g] = std::max (down[g], p.y + cap);
        }
    };

    // Between samples, the band of the straight piece: its edges are the piece moved by the
    // radius along its normal.
    const auto band = [&] (juce::Point<float> a, juce::Point<float> b)
    {
        const auto width = b.x - a.x;

        if (! (width > 1.0e-6f))
            return;

        const auto slope = (b.y - a.y) / width;
        const auto length = std::sqrt (1.0f + slope * slope);
        const auto shift = radius * slope / length;
        const auto offset = radius * length;

        const auto edge = [&] (float moveX, float moveY, auto better, float* edgeValues)
        {
            const auto from = std::max (0, (int) std::ceil (sampleAt (a.x + moveX)));
            const auto to = std::min (samples - 1, (int) std::floor (sampleAt (b.x + moveX)));

            for (int g = from; g <= to; ++g)
                edgeValues[g] = better (edgeValues[g], a.y + slope * (sampleX (g) - a.x) + moveY);
        };

        edge (shift, -offset, [] (float x, float y) { return std::min (x, y); }, up);
        edge (-shift, offset, [] (float x, float y) { return std::max (x, y); }, down);
    };

    // The same band between two neighbouring samples, in sample units: each edge is the piece
    // moved by `shift` samples across and by the offset up or down, and the samples it passes
    // over lie `shift` to `shift + 1` from the first: the first sample at or after the moved
    // start, and the next one too when the start falls exactly on a sample. The pieces' edges are
    // worked out for a whole run first, side by side, then laid on the outline one by one.
    const auto* value = curve.value.data();

    const auto placeNeighbourBands = [&] (int from, int to)
    {
        auto* const upStart = bandUpStart.data();
        auto* const upLevel = bandUpLevel.data();
        auto* const downStart = bandDownStart.data();
        auto* const downLevel = bandDownLevel.data();

        const auto place = [&] (int g, auto sampleValue, auto nextValue, auto index, auto store)
        {
            using namespace FloatLanes;
            const auto slope = mul (sub (nextValue, sampleValue), splat ((float) subColumns));
            const auto length = sqrt (add (splat (1.0f), mul (slope, slope)));
            const auto shift = mul (div (mul (splat (radius), slope), length), splat ((float) subColumns));
            const auto offset = mul (splat (radius), length);
            store (upStart + g, add (index, shift));
            store (upLevel + g, sub (sampleValue, offset));
            store (downStart + g, sub (index, shift));
            store (downLevel + g, add (sampleValue, offset));
        };

        auto g = from;

        for (; g + 4 <= to; g += 4)
            place (g, FloatLanes::loadUnaligned (value + g), FloatLanes::loadUnaligned (value + g + 1),
                   FloatLanes::setLanes ((float) g, (float) (g + 1), (float) (g + 2), (float) (g + 3)),
                   FloatLanes::storeUnaligned);

        for (; g < to; ++g)
            place (g, FloatLanes::splat (value[g]), FloatLanes::splat (value[g + 1]), FloatLanes::splat ((float) g),
                   [] (float* p, FloatLanes::Quad q) { FloatLanes::store1 (p, q); });
    };

    const auto edgeOver = [this] (int g, float position, float rise, float level, float* edgeValues, auto better)
    {
        auto h = (int) position;

        if ((float) h < position)
            ++h;

        const auto place = [&] (int at)
        {
            if (at >= 0 && at < samples)
                edgeValues[at] = better (edgeValues[at], level + rise * ((float) at - (float) g));
        };

        place (h);

        if ((float) (h + 1) <= position + 1.0f)
            place (h + 1);
    };

    const auto neighbourBands = [&] (int from, int to)
    {
        placeNeighbourBands (from, to);

        for (int g = from; g < to; ++g)
        {
            const auto rise = value[g + 1] - value[g];
            edgeOver (g, bandUpStart[(size_t) g], rise, bandUpLevel[(size_t) g], up, [] (float x, float y) { return std::min (x, y); });
            edgeOver (g, bandDownStart[(size_t) g], rise, bandDownLevel[(size_t) g], down, [] (float x, float y) { return std::max (x, y); });
        }
    };

    for (const auto& run : curve.runs)
    {
        if (run.firstSample <= run.lastSample)
        {
            band (run.first, { sampleX (run.firstSample), value[run.firstSample] });

            neighbourBands (run.firstSample, run.lastSample);

            band ({ sampleX (run.lastSample), value[run.lastSample] }, run.last);
        }
        else
        {
            band (run.first, run.last);
        }

        disc (run.first);
        disc (run.last);
    }
}

//==============================================================================
void WaveformRaster::composeColumn (const Scene& scene, const Palette& palette, int column, juce::Image::BitmapData& pixels)
{
    using namespace FloatLanes;
    using Lane = ColumnCoverage::Lane;

    const auto rows = scene.area.getHeight();
    const auto areaY = (float) scene.area.getY();
    const auto fillLimit = std::clamp (scene.fillRows, 0, rows);
    const auto lineLimit = std::clamp (scene.lineRows, 0, rows);
    const auto aboveRows = std::clamp (scene.aboveRows, 0, rows);

    for (int s = 0; s < subColumns; ++s)
    {
        const auto g = (size_t) (pad + column * subColumns + s);

        if (hasInput)
        {
            const auto level = inputCurve.value[g];

            if (std::isfinite (level))
                coverage.addSpan (Lane::fillLane, level - areaY, infinity, sampleWidth, fillLimit, changedRows);

            coverage.addSpan (Lane::inputLane, inputTop[g] - areaY, inputBottom[g] - areaY, sampleWidth, lineLimit, changedRows);
        }

        if (hasDetector)
            coverage.addSpan (Lane::detectorLane, detectorTop[g] - areaY, detectorBottom[g] - areaY, sampleWidth, lineLimit, changedRows);
    }

    // Besides the coverages' own rows, the colour changes at the threshold clip.
    changedRows.mark (aboveRows);

    // First the column is cut into pieces of one colour: each marked row on its own, and the rows
    // between two marked rows, which have the same full coverages and no partial ones.
    auto* const partial = coverage.partial.data();
    auto* const diff = coverage.diff.data();
    auto* const piece = pieces.data();
    auto run = zero();                  // the full coverages of the rows after the last marked one
    auto runFrom = 0;
    size_t count = 0;

    for (size_t w = 0; w < changedRows.words.size(); ++w)
    {
        for (auto bits = changedRows.words[w]; bits != 0; bits &= bits - 1)
        {
            const auto row = (int) (w * 64) + std::countr_zero (bits);
            const auto r = (size_t) row;

            if (row < rows)
            {
                // The rows since the last marked one, if there are any.
                store (piece[count].cover, run);
                piece[count].from = runFrom;
                piece[count].to = row;
                count += row > runFrom ? 1 : 0;

                run = add (run, load (diff[r].lane));
                store (piece[count].cover, add (run, load (partial[r].lane)));
                piece[count].from = row;
                piece[count].to = row + 1;
                ++count;
                runFrom = row + 1;
            }

            store (partial[r].lane, zero());
            store (diff[r].lane, zero());
        }

        changedRows.words[w] = 0;
    }

    if (runFrom < rows)
    {
        store (piece[count].cover, run);
        piece[count].from = runFrom;
        piece[count].to = rows;
        ++count;
    }

    // Then each piece's colour. The shapes are laid on the plot colour in drawing order: the area
    // above the threshold, the area, the input line, then the detector line. A shape with no
    // coverage leaves the colour exactly as it was, so every piece takes the same steps, and the
    // pieces' colours can be worked out side by side.
    const auto one = splat (1.0f);
    const Quad thresholdClip[] { setLanes (0.0f, 1.0f, 1.0f, 1.0f), one };   // below, above the threshold

    for (size_t i = 0; i < count; ++i)
    {
        auto& p = piece[i];

        // (area above the threshold, area, input line, detector line)
        const auto opacity = mul (mul (min (max (firstTwice (load (p.cover)), zero()), one), palette.opacities),
                                  thresholdClip[p.from < aboveRows ? 1 : 0]);

        auto colour = mix (palette.background, palette.fillAbove, broadcast<0> (opacity));
        colour = mix (colour, palette.fill, broadcast<1> (opacity));
        colour = mix (colour, palette.inputLine, broadcast<2> (opacity));
        colour = mix (colour, palette.detectorLine, broadcast<3> (opacity));
        p.pixel = toPixelBytes (colour);
    }

    // Last the pixels. A pixel is three bytes; it is written as four where the fourth is the
    // first byte of the next column's pixel, which is written after this one.
    const auto stride = pixels.lineStride;
    auto* const columnStart = pixels.getPixelPointer (column, 0);

    const auto writePieces = [&] (auto write)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const auto from = piece[i].from, to = piece[i].to;
            const auto pixel = piece[i].pixel;
            auto* destination = columnStart + from * stride;

            auto row = from;

            for (; row + 4 <= to; row += 4, destination += 4 * stride)
            {
                write (destination, pixel);
                write (destination + stride, pixel);
                write (destination + 2 * stride, pixel);
                write (destination + 3 * stride, pixel);
            }

            for (; row < to; ++row, destination += stride)
                write (destination, pixel);
        }
    };

    if (column + 1 < scene.area.getWidth())
        writePieces ([] (juce::uint8* d, juce::uint32 pixel) { std::memcpy (d, &pixel, 4); });
    else
        writePieces (writePixel);
}
