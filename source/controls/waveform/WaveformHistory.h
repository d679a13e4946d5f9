#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

/** One pixel column of the waveform view: the peak levels of the samples it covers. */
struct WaveformColumn
{
    float inputDb;          // peak input level in dB (floored at -60), NaN without an input sample
    float detectorDb;       // the same for the detector
    uint8_t hasInput;       // 1 when at least one sample of the column carried an input value
    uint8_t hasDetector;    // the same for the detector
};

/** The waveform view's memory: a sample-accurate history of the input and detector values, a
    ring of one peak column per pixel, the copy of that ring that painting works from, and the
    scroll anchor that ties the ring's newest column boundary to a history position.

    The history is allocated once. The ring follows a geometry (visible samples and column count)
    and is rebuilt from the history only when that geometry changes; otherwise each sample updates
    the column being built. Runs on the message thread only.
*/
class WaveformHistory
{
public:
    static constexpr int historyLength = 1'440'000;

    WaveformHistory();

    /** A peak absolute level as the columns store it: dB, floored at -60. */
    static float peakToDb (float peak) noexcept;

    //==============================================================================
    /** The geometry the ring should have; the next ensure step rebuilds it when it differs. */
    void setGeometry (int visibleSamples, int columnCount) noexcept;
    int getVisibleSamples() const noexcept     { return visible; }
    int getColumnCount() const noexcept        { return columnCount; }

    /** Rebuilds the ring when it does not match the geometry. */
    void ensureColumns();

    /** Rebuilds the ring from the history window that ends just before the anchor. */
    void rebuildColumns();

    /** Empties the history and moves every position back to 0, then rebuilds the ring. */
    void clear();

    //==============================================================================
    /** Writes one history slot and advances the write position (history only, no column). */
    void pushSample (float input, float detector, bool hasInput, bool hasDetector) noexcept;

    /** Adds one sample to the column being built, closing columns as they fill. */
    void accumulate (float input, float detector, bool hasInput, bool hasDetector);

    /** Both of the above: one sample into the history and into the ring. */
    void addSample (float input, float detector, bool hasInput, bool hasDetector);

    //==============================================================================
    /** Moves the anchor on by whole columns towards the write position and updates the scroll
        fraction; sets the anchor to the write position when it is not set yet. */
    void advanceAnchor() noexcept;

    /** The anchor jumps to the newest sample (after a resize) and the scroll starts anew. */
    void moveAnchorToNewest() noexcept;
    void forgetAnchor() noexcept               { anchorSet = false; }

    //==============================================================================
    /** True when the snapshot is valid, taken for the current geometry and at the current
        fraction of the column being built. */
    bool isSnapshotCurrent() const noexcept;

    /** Copies the ring, oldest column first, into the snapshot. */
    void takeSnapshot();
    void invalidateSnapshot() noexcept         { snapshotValid = false; }

    /** True when the snapshot was taken for this visible history and column count. */
    bool snapshotMatches (int visibleSamples, int numColumns) const noexcept;

    const std::vector<float>& getSnapshotInputDb() const noexcept       { return snapshotInputDb; }
    const std::vector<float>& getSnapshotDetectorDb() const noexcept    { return snapshotDetectorDb; }
    float getSnapshotFraction() const noexcept                          { return snapshotFraction; }

    /** Each rebuild of the ring starts a new generation; within one, a written column never
        changes. The snapshot's generation and the columns written in it up to the snapshot tell
        how far the picture moved between two snapshots. */
    uint64_t getSnapshotGeneration() const noexcept                     { return snapshotGeneration; }
    int64_t getSnapshotColumnsWritten() const noexcept                  { return snapshotColumnsWritten; }

    //==============================================================================
    int getWritePos() const noexcept               { return writePos; }
    int getAnchor() const noexcept                 { return anchor; }
    bool isAnchorSet() const noexcept              { return anchorSet; }
    float getScrollFraction() const noexcept       { return scrollFraction; }
    float getPartialFraction() const noexcept      { return partialFraction; }
    double getSamplesPerColumn() const noexcept    { return samplesPerColumn; }
    int getInputPresentCount() const noexcept      { return inputPresentCount; }
    int getDetectorPresentCount() const noexcept   { return detectorPresentCount; }
    int getColumnHead() const noexcept             { return columnHead; }
    const std::vector<WaveformColumn>& getColumns() const noexcept  { return columns; }

    /** A position of either sign taken modulo the history length: always a valid slot. */
    static int wrap (int64_t position) noexcept;

private:
    void writeColumn (int index, float inputPeak, float detectorPeak, bool withInput, bool withDetector) noexcept;

    juce::AudioBuffer<float> inputHistory, detectorHistory;
    std::vector<uint8_t> inputPresent, detectorPresent;
    std::vector<WaveformColumn> columns;
    std::vector<float> snapshotInputDb, snapshotDetectorDb;

    int visible = 1, columnCount = 2;
    int writePos = 0, anchor = 0, columnHead = 0;
    int inputPresentCount = 0, detectorPresentCount = 0;
    int snapshotVisibleSamples = 0, snapshotColumnCount = 0;
    int builtVisibleSamples = 0, builtColumnCount = 0;
    double samplesPerColumn = 1.0, samplesInColumn = 0.0;
    float peakInput = 0.0f, peakDetector = 0.0f;
    bool columnHasInput = false, columnHasDetector = false;
    float scrollFraction = 0.0f, partialFraction = 0.0f, snapshotFraction = 0.0f;
    bool anchorSet = false, snapshotValid = false;
    uint64_t ringGeneration = 0, snapshotGeneration = 0;
    int64_t columnsWritten = 0, snapshotColumnsWritten = 0;
};
