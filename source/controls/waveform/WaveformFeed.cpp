/*
 * Takes display records from the processor's ring at the pace wall-clock time allows and turns
 * each record due into one history sample. Each call to take first trims a backlog, then waits for
 * the lag to fill before the first frame. After that it turns the frame's clamped time into a
 * whole count of records and carries the fraction to the next frame. Records the ring cannot
 * supply are filled by repeating the last record that carried a value, or by empty samples.
 * restart clears the pacing; reset also clears the stall memory.
 */
#include "controls/waveform/WaveformFeed.h"

#include <algorithm>
#include <cmath>

namespace
{
    int roundedCount (double value) noexcept    { return (int) std::lround (value); }
}

int WaveformFeed::lagFor (double fs) noexcept
{
    // Example: at 48 kHz the lag is round(3600) = 3600 records; the max keeps it at 1 or more for
    // tiny or zero rates.
    return std::max (1, roundedCount (0.075 * fs));
}

void WaveformFeed::restart() noexcept
{
    recordCarry = 0.0;
    feedStarted = false;
}

void WaveformFeed::reset() noexcept
{
    restart();
    hasLastRecord = false;
    starveCount = 0;
}

void WaveformFeed::ingest (const DisplayRecord& record, WaveformHistory& history)
{
    const auto hasInput = (record.flags & DisplayRecord::inputValid) != 0;
    const auto hasDetector = (record.flags & DisplayRecord::detectorValid) != 0;

    // A missing value is written as 0, and its presence flag tells the history that the slot
    // carries no value.
    history.addSample (hasInput ? record.input : 0.0f, hasDetector ? record.detector : 0.0f, hasInput, hasDetector);

    if (hasInput || hasDetector)
    {
        lastRecord = record;
        hasLastRecord = true;
    }
}

WaveformFeed::Frame WaveformFeed::take (DisplayRecordFifo& fifo, double fs, double dtSeconds, WaveformHistory& history)
{
    Frame frame;
    auto available = (int) fifo.getNumReady();
    const auto lag = lagFor (fs);

    // A burst the view could never catch up with is cut back to the lag.
    if (available > std::max (lag + 1, roundedCount (0.2 * fs)))
    {
        // Example at 48 kHz: the limit is max(3601, 9600) = 9600; with 20000 ready, 16400 are
        // skipped and 3600 remain, so the lag is already met and the feed counts as started.
        skipDisplayRecords (fifo, available - lag);
        available = (int) fifo.getNumReady();
        feedStarted = true;
    }

    if (! feedStarted)
    {
        if (available < lag)
        {
            // The carry is dropped while waiting, so the first real frame brings no fraction from
            // the wait.
            recordCarry = 0.0;
            return frame;
        }

        feedStarted = true;
    }

    // Clamping dt to 1/240..0.05 s stops a long gap between frames from pulling a burst. Example:
    // fs 44100 and dt 0.017 s give 749.7, so 749 records are taken and 0.7 is carried.
    const auto due = std::clamp (dtSeconds, 1.0 / 240.0, 0.05) * fs + recordCarry;
    const auto count = (int) std::floor (due);
    recordCarry = due - count;

    if (count < 1)
        return frame;

    frame.due = count;
    const auto taken = std::min (count, available);

    if (taken > 0)
    {
        frame.recordsArrived = true;
        starveCount = 0;

        if ((int) readScratch.size() < taken)
            readScratch.resize ((size_t) taken);

        readDisplayRecords (fifo, readScratch.data(), taken);

        for (int i = 0; i < taken; ++i)
            ingest (readScratch[(size_t) i], history);
    }

    // A short stall repeats the last value; a longer one scrolls in empty samples.
    const auto starveLimit = std::max (1, roundedCount (0.04 * fs));

    for (int i = taken; i < count; ++i)
    {
        if (hasLastRecord && starveCount < starveLimit)
        {
            ingest (lastRecord, history);
            ++starveCount;
        }
        else
        {
            history.addSample (0.0f, 0.0f, false, false);
        }
    }

    return frame;
}
