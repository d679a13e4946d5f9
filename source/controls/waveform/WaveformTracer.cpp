/*
 * Smooths and traces a row of per-column levels into JUCE paths. smooth() softens the row in
 * place, reading neighbours from smoothingScratch, a copy of the values before smoothing. build()
 * walks the row and gathers each stretch of finite values as points in tracePoints. It hands each
 * stretch to addRun(), which appends a curve to the stroke path and, when a fill path is given, a
 * closed area down to the baseline. A non-finite value ends the current stretch, so gaps become
 * separate sub-paths.
 */
#include "controls/waveform/WaveformTracer.h"

#include "controls/waveform/WaveformGeometry.h"
#include "controls/widgets/ThresholdScale.h"

#include <algorithm>
#include <cmath>

void WaveformTracer::smooth (std::vector<float>& values, float amount)
{
    // The negated comparison also rejects a NaN amount. The first and last values never change, so
    // a row shorter than 3 has nothing to smooth.
    if (values.size() < 3 || ! (amount > 0.0f))
        return;

    // Neighbours are read from this unsmoothed copy, so each value blends original values rather
    // than ones already changed earlier in the loop.
    smoothingScratch.assign (values.begin(), values.end());
    const auto& o = smoothingScratch;
    // Amounts above 1 are clamped. With 0,4,0 the middle value becomes 2 at weight 1 and 3 at
    // weight 0.5.
    const auto weight = std::min (amount, 1.0f);

    // A value with a non-finite neighbour is left as it is, so a gap's NaN never spreads into the
    // values next to it.
    for (size_t i = 1; i + 1 < values.size(); ++i)
        if (std::isfinite (o[i - 1]) && std::isfinite (o[i]) && std::isfinite (o[i + 1]))
            values[i] = o[i] + ((0.25f * o[i - 1] + 0.5f * o[i] + 0.25f * o[i + 1]) - o[i]) * weight;
}

bool WaveformTracer::build (const std::vector<float>& values, const Layout& layout,
                            juce::Path& stroke, juce::Path* fill, float baseline)
{
    tracePoints.clear();
    tracePoints.reserve (values.size());
    auto addedRun = false;

    // Flushes the gathered points as one run. It is called at each non-finite value and once after
    // the loop, so a row with no finite values adds nothing and build() returns false.
    const auto endRun = [&]
    {
        if (tracePoints.empty())
            return;

        addRun (stroke, fill, baseline);
        tracePoints.clear();
        addedRun = true;
    };

    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto value = values[i];

        if (! std::isfinite (value))
        {
            endRun();
            continue;
        }

        // x comes from the column index, so points keep their column position across gaps. y comes
        // from the threshold scale between WaveformGeometry::top and layout.bottom.
        tracePoints.push_back ({ WaveformGeometry::dataLeft + (float) i * layout.columnWidth - layout.scrollOffset,
                                 thresholdDbToY (value, WaveformGeometry::top, layout.bottom) });
    }

    endRun();
    return addedRun;
}

void WaveformTracer::addRun (juce::Path& stroke, juce::Path* fill, float baseline) const
{
    const auto& p = tracePoints;
    const auto first = p.front();
    const auto last = p.back();

    // Each inner point is a quadratic control point and the midpoint to the next point is the
    // segment's end. With points p0..p3 the curve runs from p0 via p1 to mid(p1,p2), then via p2
    // to mid(p2,p3); with fewer than 3 points only straight lines are drawn.
    const auto addCurves = [&p] (juce::Path& path)
    {
        if (p.size() < 3)
            return;

        for (size_t j = 2; j < p.size(); ++j)
        {
            const auto control = p[j - 1];
            const auto end = (control + p[j]) * 0.5f;
            path.quadraticTo (control, end);
        }
    };

    stroke.startNewSubPath (first);
    addCurves (stroke);
    stroke.lineTo (last);

    if (fill == nullptr)
        return;

    // The fill rises from the baseline to the first point, follows the same curve, then drops back
    // to the baseline before closing.
    fill->startNewSubPath (first.x, baseline);
    fill->lineTo (first);
    addCurves (*fill);
    fill->lineTo (last);
    fill->lineTo (last.x, baseline);
    fill->closeSubPath();
}
