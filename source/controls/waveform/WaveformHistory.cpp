/*
 * Keeps the sample history as two single-channel buffers with a presence byte per slot, and builds
 * a ring of per-pixel peak columns on top of it. addSample writes the slot, then feeds the same
 * sample into the column being built. A geometry change makes the next ensureColumns rebuild the
 * whole ring from the history window that ends before the anchor, starting a new generation.
 * advanceAnchor moves the anchor behind the write position in whole columns. takeSnapshot copies
 * the ring, oldest column first, into the vectors painting reads, together with the generation and
 * the count of written columns.
 */
#include "controls/waveform/WaveformHistory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    constexpr float floorDb = -60.0f;
    // Fractions stay just below 1, so a column in progress never reads as complete.
    constexpr float maxFraction = 0.999999f;
    // NaN marks a column with no value.
    const float noValue = std::numeric_limits<float>::quiet_NaN();

    /** The largest absolute value among the slots [from, to) whose presence byte is set, or -1
        when none is. The slots are history positions that may run past the end and wrap. */
    float presentPeak (const float* values, const uint8_t* present, int64_t from, int64_t to) noexcept
    {
        auto peak = -1.0f;

        const auto scan = [&] (int begin, int end)
        {
            for (int i = begin; i < end; ++i)
                if (present[i] != 0)
                    peak = std::max (peak, std::abs (values[i]));
        };

        // The range is split into the run up to the buffer's end and the wrapped run from slot 0.
        // Example: 5 slots from 1,439,998 scan 1,439,998..1,439,999 and then 0..2.
        const auto start = WaveformHistory::wrap (from);
        const auto length = (int) (to - from);
        const auto firstRun = std::min (length, WaveformHistory::historyLength - start);
        scan (start, start + firstRun);
        scan (0, length - firstRun);
        return peak;
    }

    float columnDb (float peak, bool present) noexcept
    {
        return present ? WaveformHistory::peakToDb (peak) : noValue;
    }
}

WaveformHistory::WaveformHistory()
    : inputHistory (1, historyLength),
      detectorHistory (1, historyLength),
      inputPresent ((size_t) historyLength, 0),
      detectorPresent ((size_t) historyLength, 0)
{
    inputHistory.clear();
    detectorHistory.clear();
}

float WaveformHistory::peakToDb (float peak) noexcept
{
    // The 1e-9 floor keeps log10 off zero, and peaks below 0.001 come out at -60 dB. Example: 0.5
    // gives about -6.02 dB.
    return std::max (20.0f * std::log10 (std::max (peak, 1.0e-9f)), floorDb);
}

int WaveformHistory::wrap (int64_t position) noexcept
{
    // The remainder keeps the sign of a negative position, and adding the length brings it into
    // range. Example: -1 becomes 1,439,999.
    const auto slot = position % historyLength;
    return (int) (slot < 0 ? slot + historyLength : slot);
}

//==============================================================================
void WaveformHistory::setGeometry (int visibleSamples, int newColumnCount) noexcept
{
    visible = std::clamp (visibleSamples, 1, historyLength);
    columnCount = std::max (newColumnCount, 0);
}

void WaveformHistory::ensureColumns()
{
    // Rebuilds when the size or the built geometry differs, or when samplesPerColumn is not
    // positive; the negated test is also true for NaN.
    if ((int) columns.size() != columnCount || builtVisibleSamples != visible
        || builtColumnCount != columnCount || ! (samplesPerColumn > 0.0))
        rebuildColumns();
}

void WaveformHistory::rebuildColumns()
{
    columns.assign ((size_t) columnCount, WaveformColumn { noValue, noValue, 0, 0 });
    columnHead = 0;
    // A new generation tells snapshot readers that the ring was replaced rather than scrolled.
    ++ringGeneration;
    columnsWritten = 0;
    // Example: 240000 visible samples over 193 columns give about 1243.5 samples per column. The
    // value is at least 1 when columns outnumber samples.
    samplesPerColumn = std::max ((double) visible / std::max (columnCount, 1), 1.0);
    samplesInColumn = 0.0;
    peakInput = peakDetector = 0.0f;
    columnHasInput = columnHasDetector = false;
    partialFraction = 0.0f;
    builtVisibleSamples = visible;
    builtColumnCount = columnCount;
    snapshotValid = false;

    // The window of the visible history that ends just before the anchor. Column bounds are
    // computed in 64 bits: columns x visible passes 2^31 on a wide view of a long history.
    const auto windowStart = (int64_t) anchor - visible;
    const auto* inputs = inputHistory.getReadPointer (0);
    const auto* detectors = detectorHistory.getReadPointer (0);

    for (int c = 0; c < columnCount; ++c)
    {
        const auto first = (int64_t) c * visible / columnCount;
        // The max gives each column at least one sample. Example: visible 3 and 5 columns give
        // columns starting at 0, 0, 1, 1, 2, each one sample wide.
        const auto end = std::max (first + 1, std::min ((int64_t) visible, (int64_t) (c + 1) * visible / columnCount));

        const auto inputPeak = presentPeak (inputs, inputPresent.data(), windowStart + first, windowStart + end);
        const auto detectorPeak = presentPeak (detectors, detectorPresent.data(), windowStart + first, windowStart + end);
        // A peak of -1 means no sample in the column was present; a present sample of 0 gives a
        // peak of 0 and still counts.
        writeColumn (c, inputPeak, detectorPeak, inputPeak >= 0.0f, detectorPeak >= 0.0f);
    }
}

void WaveformHistory::clear()
{
    writePos = anchor = 0;
    scrollFraction = 0.0f;
    anchorSet = false;
    // Sample values stay in place; rebuildColumns reads only slots whose presence byte is set.
    std::fill (inputPresent.begin(), inputPresent.end(), (uint8_t) 0);
    std::fill (detectorPresent.begin(), detectorPresent.end(), (uint8_t) 0);
    inputPresentCount = detectorPresentCount = 0;
    snapshotValid = false;
    // With every presence byte cleared, the rebuilt ring holds only NaN columns.
    rebuildColumns();
}

void WaveformHistory::writeColumn (int index, float inputPeak, float detectorPeak, bool withInput, bool withDetector) noexcept
{
    columns[(size_t) index] = { columnDb (inputPeak, withInput), columnDb (detectorPeak, withDetector),
                                (uint8_t) (withInput ? 1 : 0), (uint8_t) (withDetector ? 1 : 0) };
}

//==============================================================================
void WaveformHistory::pushSample (float input, float detector, bool hasInput, bool hasDetector) noexcept
{
    auto& inputByte = inputPresent[(size_t) writePos];
    auto& detectorByte = detectorPresent[(size_t) writePos];

    // The old slot's byte is subtracted before it is overwritten, so each count stays the number
    // of set bytes in the whole history.
    inputPresentCount -= inputByte;
    detectorPresentCount -= detectorByte;

    inputHistory.setSample (0, writePos, input);
    detectorHistory.setSample (0, writePos, detector);
    inputByte = hasInput ? 1 : 0;
    detectorByte = hasDetector ? 1 : 0;

    inputPresentCount += inputByte;
    detectorPresentCount += detectorByte;

    writePos = writePos + 1 < historyLength ? writePos + 1 : 0;
}

void WaveformHistory::accumulate (float input, float detector, bool hasInput, bool hasDetector)
{
    ensureColumns();

    // With a column count of 0 the ring is empty, and the sample goes only into the history.
    if (columns.empty())
        return;

    if (hasInput)
    {
        columnHasInput = true;
        peakInput = std::max (peakInput, std::abs (input));
    }

    if (hasDetector)
    {
        columnHasDetector = true;
        peakDetector = std::max (peakDetector, std::abs (detector));
    }

    samplesInColumn += 1.0;

    while (samplesInColumn >= samplesPerColumn)
    {
        writeColumn (columnHead, peakInput, peakDetector, columnHasInput, columnHasDetector);
        // The remainder carries over, so at 1243.5 samples per column the columns alternate
        // between 1244 and 1243 samples.
        samplesInColumn -= samplesPerColumn;
        peakInput = peakDetector = 0.0f;
        columnHasInput = columnHasDetector = false;
        // The closed column has overwritten the oldest slot, so columnHead again points at the
        // oldest column.
        columnHead = (columnHead + 1) % (int) columns.size();
        ++columnsWritten;
    }

    // Example: 621.75 samples into a 1243.5-sample column gives 0.5.
    partialFraction = std::clamp ((float) (samplesInColumn / samplesPerColumn), 0.0f, maxFraction);
    snapshotValid = false;
}

void WaveformHistory::addSample (float input, float detector, bool hasInput, bool hasDetector)
{
    pushSample (input, detector, hasInput, hasDetector);
    accumulate (input, detector, hasInput, hasDetector);
}

//==============================================================================
void WaveformHistory::advanceAnchor() noexcept
{
    if (! anchorSet)
    {
        moveAnchorToNewest();
        return;
    }

    // Uses the same samples-per-column formula as rebuildColumns.
    const auto spc = std::max ((double) visible / std::max (columnCount, 1), 1.0);
    // Example: 3000 samples ahead at 1243.5 per column gives 2 steps. The anchor moves floor(2487)
    // = 2487 samples, leaving 513 ahead, a scroll fraction of about 0.41.
    const auto steps = std::floor (wrap ((int64_t) writePos - anchor) / spc);

    if (steps > 0.0)
        anchor = wrap ((int64_t) anchor + std::clamp ((int64_t) std::floor (steps * spc), (int64_t) 0, (int64_t) historyLength - 1));

    scrollFraction = std::clamp ((float) (wrap ((int64_t) writePos - anchor) / spc), 0.0f, maxFraction);
}

void WaveformHistory::moveAnchorToNewest() noexcept
{
    anchor = writePos;
    anchorSet = true;
    scrollFraction = 0.0f;
}

//==============================================================================
bool WaveformHistory::isSnapshotCurrent() const noexcept
{
    // The fraction is compared within 1e-5, so float noise alone does not force a new snapshot.
    return snapshotValid && snapshotMatches (visible, columnCount)
        && std::abs (snapshotFraction - partialFraction) <= 1.0e-5f;
}

bool WaveformHistory::snapshotMatches (int visibleSamples, int numColumns) const noexcept
{
    return snapshotValid && snapshotVisibleSamples == visibleSamples && snapshotColumnCount == numColumns;
}

void WaveformHistory::takeSnapshot()
{
    ensureColumns();

    if (columns.empty())
        return;

    const auto count = columns.size();
    snapshotInputDb.resize (count);
    snapshotDetectorDb.resize (count);

    for (size_t i = 0; i < count; ++i)
    {
        // Starting at columnHead lists the ring oldest column first.
        const auto& column = columns[((size_t) columnHead + i) % count];
        snapshotInputDb[i] = column.hasInput != 0 ? column.inputDb : noValue;
        snapshotDetectorDb[i] = column.hasDetector != 0 ? column.detectorDb : noValue;
    }

    // ensureColumns above has just made the built geometry equal to the requested one.
    snapshotVisibleSamples = builtVisibleSamples;
    snapshotColumnCount = builtColumnCount;
    snapshotFraction = partialFraction;
    snapshotGeneration = ringGeneration;
    snapshotColumnsWritten = columnsWritten;
    snapshotValid = true;
}
