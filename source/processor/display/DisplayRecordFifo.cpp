/*
 * A single-producer, single-consumer ring of display records. The audio thread pushes, and one
 * reader takes or skips records. The storage is allocated once, on demand, and published through
 * an atomic pointer; until then every operation does nothing. Each side writes only its own index,
 * and it publishes that index after its copies are finished.
 */
#include "processor/display/DisplayRecordFifo.h"

#include <algorithm>
#include <cstring>
#include <new>

bool DisplayRecordFifo::makeStorage() noexcept
{
    if (hasStorage())
        return true;

    try
    {
        // Allocation can throw here, which is why this step runs on the message thread rather than
        // the audio thread.
        storage.assign ((size_t) capacity, DisplayRecord {});
    }
    catch (const std::bad_alloc&)
    {
        // A failed assign leaves the vector empty, and the pointer stays null, so both sides keep
        // skipping.
        storage = {};
        return false;
    }

    // The zeroed records are written before the pointer is published, so whoever acquires the
    // pointer sees them.
    records.store (storage.data(), std::memory_order_release);
    return true;
}

void pushDisplayRecords (DisplayRecordFifo& fifo, const DisplayRecord* records, int count) noexcept
{
    constexpr auto capacity = DisplayRecordFifo::capacity;

    auto* storage = fifo.getRecords();

    if (storage == nullptr || records == nullptr || count <= 0)
        return;

    // A batch larger than the whole ring keeps only its last capacity records.
    if (count > capacity)
    {
        records += count - capacity;
        count = capacity;
    }

    // Acquire pairs with the reader's store, so slots the reader has freed are finished being read
    // before they are overwritten.
    const auto read = fifo.readIndex.load (std::memory_order_acquire);
    const auto write = fifo.writeIndex.load (std::memory_order_relaxed);

    auto used = write - read;

    if (used < 0)
        used += capacity;

    // One slot always stays empty so that full and empty differ. For example, write 10 and read 20
    // give used = -10 + 1,440,000 = 1,439,990 and numFree = 9 (slots 10 to 18).
    const auto numFree = capacity - 1 - used;

    if (numFree <= 0)
        return;

    // When space is short the oldest of the incoming records are dropped, never records still
    // waiting for the reader.
    if (count > numFree)
    {
        records += count - numFree;
        count = numFree;
    }

    const auto space = read - write + (write >= read ? capacity : 0);
    const auto numToWrite = std::min (space - 1, count);

    if (numToWrite <= 0)
        return;

    // The copy is split at the end of the storage: first goes from write to the end, and the rest
    // wraps to slot 0.
    const auto first = std::min (numToWrite, capacity - write);

    std::memcpy (storage + write, records, (size_t) first * sizeof (DisplayRecord));

    if (numToWrite > first)
        std::memcpy (storage, records + first, (size_t) (numToWrite - first) * sizeof (DisplayRecord));

    // The new index is published only after both copies, so the reader never sees slots that are
    // not yet filled.
    fifo.writeIndex.exchange ((write + numToWrite) % capacity);
}

int readDisplayRecords (DisplayRecordFifo& fifo, DisplayRecord* destination, int maxCount) noexcept
{
    constexpr auto capacity = DisplayRecordFifo::capacity;
    const auto* storage = fifo.getRecords();

    if (storage == nullptr || destination == nullptr || maxCount <= 0)
        return 0;

    // Relaxed is enough because only this side writes readIndex; getNumReady acquires writeIndex,
    // which makes the writer's records visible.
    const auto read = fifo.readIndex.load (std::memory_order_relaxed);
    const auto count = std::min (fifo.getNumReady(), maxCount);

    if (count <= 0)
        return 0;

    const auto first = std::min (count, capacity - read);
    std::memcpy (destination, storage + read, (size_t) first * sizeof (DisplayRecord));

    if (count > first)
        std::memcpy (destination + first, storage, (size_t) (count - first) * sizeof (DisplayRecord));

    // Publishing the advanced index hands the slots back to the writer.
    fifo.readIndex.store ((read + count) % capacity);
    return count;
}

int skipDisplayRecords (DisplayRecordFifo& fifo, int count) noexcept
{
    constexpr auto capacity = DisplayRecordFifo::capacity;

    if (! fifo.hasStorage() || count <= 0)
        return 0;

    const auto read = fifo.readIndex.load (std::memory_order_relaxed);
    // Skips at most what is waiting, so the read index never overtakes the write index.
    const auto skipped = std::min (fifo.getNumReady(), count);

    if (skipped > 0)
        fifo.readIndex.store ((read + skipped) % capacity);

    return skipped;
}

void stageDisplayRecords (DisplayRecord* records, const float* input, int count, int mode) noexcept
{
    // Mode 0 marks only the input as valid; every other mode also marks the detector, whose value
    // is 0 until it is filled in.
    const auto flags = (uint8_t) (mode != 0 ? DisplayRecord::inputValid | DisplayRecord::detectorValid
                                            : DisplayRecord::inputValid);

    for (int i = 0; i < count; ++i)
        records[i] = { input != nullptr ? input[i] : 0.0f, 0.0f, flags };
}
