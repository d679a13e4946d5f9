#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

/** One audio sample as the waveform view shows it. */
struct DisplayRecord
{
    enum Flags : uint8_t
    {
        inputValid    = 1,
        detectorValid = 2
    };

    float input = 0.0f;       // channel 0 after the input gain, linear and signed
    float detector = 0.0f;    // detector envelope, linear; 0 when not filled
    uint8_t flags = 0;        // Flags bits
};

/** Lock-free ring of display records: the audio thread writes, the waveform view reads.

    Equal indices mean empty, so at most capacity - 1 records wait in the ring. Each side
    writes only its own index and publishes it after the records it covers have been copied.
*/
struct DisplayRecordFifo
{
    static constexpr int32_t capacity = 1'440'000;

    DisplayRecordFifo() : storage ((size_t) capacity) {}

    /** Records written and not yet taken by the reader. */
    int32_t getNumReady() const noexcept
    {
        const auto used = writeIndex.load (std::memory_order_acquire) - readIndex.load (std::memory_order_acquire);
        return used < 0 ? used + capacity : used;
    }

    std::vector<DisplayRecord> storage;
    std::atomic<int32_t> readIndex { 0 };
    std::atomic<int32_t> writeIndex { 0 };

    DisplayRecordFifo (const DisplayRecordFifo&) = delete;
    DisplayRecordFifo& operator= (const DisplayRecordFifo&) = delete;
};

/** Writer side, audio thread: appends the records that fit. When fewer slots are free than
    records arrive, the oldest of them are dropped and the newest kept; nothing the reader has
    not taken is overwritten. Never allocates.
*/
void pushDisplayRecords (DisplayRecordFifo& fifo, const DisplayRecord* records, int count) noexcept;

/** Fills count records from the chunk's channel 0 (null: silence), with no detector value yet.
    The detector is valid in every mode but "Basic" (0), which has none.
*/
void stageDisplayRecords (DisplayRecord* records, const float* input, int count, int mode) noexcept;
