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

    The ring is read only while a window is open, so its storage (about 17 MB) is made when the
    first window opens rather than with the ring: makeStorage, on the message thread, fills the
    vector and then publishes its records with a release store; both sides load that pointer with
    acquire and do nothing while it is null. Once made, the storage is never resized or freed
    before the ring itself, so a side that has seen the pointer can use it for as long as it runs.
*/
struct DisplayRecordFifo
{
    static constexpr int32_t capacity = 1'440'000;

    DisplayRecordFifo() = default;

    /** Message thread: makes the storage, capacity zeroed records, unless it exists already.
        Returns whether the storage exists afterwards (false only when memory ran out). */
    bool makeStorage() noexcept;

    /** The records, or null while the storage has not been made. Any thread. */
    DisplayRecord* getRecords() const noexcept      { return records.load (std::memory_order_acquire); }
    bool hasStorage() const noexcept                { return getRecords() != nullptr; }

    /** Records written and not yet taken by the reader. */
    int32_t getNumReady() const noexcept
    {
        const auto used = writeIndex.load (std::memory_order_acquire) - readIndex.load (std::memory_order_acquire);
        return used < 0 ? used + capacity : used;
    }

    /** Empty until makeStorage, then capacity records; the message thread that made it may
        read it directly, every other thread goes through getRecords. */
    std::vector<DisplayRecord> storage;
    std::atomic<int32_t> readIndex { 0 };
    std::atomic<int32_t> writeIndex { 0 };

    DisplayRecordFifo (const DisplayRecordFifo&) = delete;
    DisplayRecordFifo& operator= (const DisplayRecordFifo&) = delete;

private:
    std::atomic<DisplayRecord*> records { nullptr };
};

/** Writer side, audio thread: appends the records that fit. When fewer slots are free than
    records arrive, the oldest of them are dropped and the newest kept; nothing the reader has
    not taken is overwritten. Does nothing before the storage exists. Never allocates.
*/
void pushDisplayRecords (DisplayRecordFifo& fifo, const DisplayRecord* records, int count) noexcept;

/** Reader side, one reader thread: copies up to maxCount of the waiting records, oldest first, to
    destination and publishes the new read index; returns how many it took. Without storage, a
    null destination or maxCount <= 0 it takes nothing.
*/
int readDisplayRecords (DisplayRecordFifo& fifo, DisplayRecord* destination, int maxCount) noexcept;

/** Reader side: drops up to count of the oldest waiting records without copying them (a backlog
    the reader will not show); returns how many it dropped. */
int skipDisplayRecords (DisplayRecordFifo& fifo, int count) noexcept;

/** Fills count records from the chunk's channel 0 (null: silence), with no detector value yet.
    The detector is valid in every mode but "Basic" (0), which has none.
*/
void stageDisplayRecords (DisplayRecord* records, const float* input, int count, int mode) noexcept;
