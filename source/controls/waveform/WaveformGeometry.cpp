/*
 * Turns a component size into the plot's pixel layout, and "GRAPH SPD" at a sample rate into the
 * number of history samples the view spans.
 */
#include "controls/waveform/WaveformGeometry.h"

#include "controls/waveform/WaveformHistory.h"

#include <algorithm>
#include <cmath>

WaveformGeometry WaveformGeometry::forSize (int width, int height) noexcept
{
    WaveformGeometry geometry;
    geometry.plotWidth = (float) std::max (width - 3, 0);
    geometry.plotHeight = (float) std::max (height - 3, 0);
    geometry.bottom = inset + geometry.plotHeight;
    geometry.right = geometry.plotWidth - 0.5f;
    geometry.dataWidth = geometry.right - dataLeft;
    // Example: width 200 gives plotWidth 197, right 196.5, dataWidth 193 and round(193) = 193
    // columns; a tiny width still gets 2.
    geometry.columns = std::max (2, (int) std::lround (std::max (1.0f, geometry.plotWidth - 4.0f)));
    return geometry;
}

int WaveformGeometry::visibleSamples (float graphSpeedMs, double fs) noexcept
{
    // Computed in 64 bits before the clamp. Example: 5000 ms at 48 kHz is 240000 samples; 30000 ms
    // at 48 kHz is exactly the 1,440,000-sample history, and higher rates are clamped to it.
    const auto samples = std::llround ((double) std::clamp (graphSpeedMs, 100.0f, 30000.0f) * 0.001 * fs);
    return (int) std::clamp (samples, (long long) 1, (long long) WaveformHistory::historyLength);
}
