#pragma once

#include "controls/waveform/WaveformHistory.h"
#include "processor/display/DisplayRecordFifo.h"

#include <vector>

/** The waveform view's reader of the processor's display ring, paced by wall-clock time.

    Until the ring first holds 75 ms of records nothing is taken; afterwards each frame takes as
    many records as its share of wall-clock time is worth at the sample rate, leaving about 75 ms
    waiting. A backlog beyond 0.2 s is cut back to 75 ms. When the ring runs dry, the last record
    that carried a value is repeated for up to 40 ms, and then empty samples scroll in. Every
    record taken, repeated or missing goes into the history as one sample.

    Message thread only: the single consumer of the ring.
*/
class WaveformFeed
{
public:
    struct Frame
    {
        int due = 0;                    // records this frame was worth (taken, repeated or empty)
        bool recordsArrived = false;    // at least one record came from the ring
    };

    /** Waits for the start again and drops the fractional carry (pacing reset). */
    void restart() noexcept;

    /** As restart, and forgets the last record and the stall count (history reset). */
    void reset() noexcept;

    /** One frame's share of dtSeconds at sample rate fs (at least 1) into the history. */
    Frame take (DisplayRecordFifo& fifo, double fs, double dtSeconds, WaveformHistory& history);

    bool hasStarted() const noexcept         { return feedStarted; }
    double getRecordCarry() const noexcept   { return recordCarry; }
    int getStarveCount() const noexcept      { return starveCount; }

    /** Samples of audio held back in the ring: max(1, round(0.075 x fs)). */
    static int lagFor (double fs) noexcept;

private:
    void ingest (const DisplayRecord& record, WaveformHistory& history);

    std::vector<DisplayRecord> readScratch;
    double recordCarry = 0.0;
    bool feedStarted = false;
    DisplayRecord lastRecord;
    bool hasLastRecord = false;
    int starveCount = 0;
};
