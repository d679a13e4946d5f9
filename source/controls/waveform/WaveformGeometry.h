#pragma once

/** Where the waveform view draws, for a component of a given size (all in component pixels).

    The plot is a rounded rectangle inset by 1.5 px; the dB scale runs from 15.5 px down to the
    plot's inner bottom, and the data from x = 3.5 to 0.5 px short of the plot's right edge, with
    one ring column per pixel of that width (at least 2).
*/
struct WaveformGeometry
{
    static constexpr float inset = 1.5f;
    static constexpr float top = 15.5f;
    static constexpr float dataLeft = 3.5f;

    float plotWidth = 0.0f;     // max(w - 3, 0)
    float plotHeight = 0.0f;    // max(h - 3, 0)
    float bottom = inset;       // the scale's bottom
    float right = 0.0f;         // the data's right end
    float dataWidth = 0.0f;
    int columns = 2;

    static WaveformGeometry forSize (int width, int height) noexcept;

    /** The samples the view spans: "GRAPH SPD" (clamped to 100..30000 ms) at fs, within the
        history's 1..1,440,000 samples. */
    static int visibleSamples (float graphSpeedMs, double fs) noexcept;
};
