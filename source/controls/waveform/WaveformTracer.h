#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Turns a row of column levels (dB, NaN for a gap) into the waveform view's trace paths: runs of
    finite values become smooth curves through the column midpoints, optionally with a filled area
    down to a baseline. Keeps its scratch buffers between paints. */
class WaveformTracer
{
public:
    /** Where the columns lie: column i at x = 3.5 + i x columnWidth - scrollOffset, and a level
        at its place on the threshold scale between 15.5 and bottom. */
    struct Layout
    {
        float columnWidth = 1.0f;
        float scrollOffset = 0.0f;
        float bottom = 0.0f;
    };

    /** Pulls each inner value whose neighbours are finite towards their 1-2-1 average by the
        amount (0..1). Rows of fewer than 3 values and amounts of 0 or less are left alone. */
    void smooth (std::vector<float>& values, float amount);

    /** Appends the runs of finite values to stroke (and, when given, closed areas down to the
        baseline to fill). Returns true when at least one run was added. */
    bool build (const std::vector<float>& values, const Layout& layout,
                juce::Path& stroke, juce::Path* fill = nullptr, float baseline = 0.0f);

private:
    void addRun (juce::Path& stroke, juce::Path* fill, float baseline) const;

    std::vector<float> smoothingScratch;
    std::vector<juce::Point<float>> tracePoints;
};
