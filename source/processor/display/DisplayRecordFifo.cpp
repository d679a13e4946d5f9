#include "processor/display/DisplayRecordFifo.h"

#include <algorithm>
#include <cstring>

void pushDisplayRecords (DisplayRecordFifo& fifo, const DisplayRecord* records, int count) noexcept
{
    constexpr auto capacity = DisplayRecordFifo::capacity;

    if (records == nullptr || count <= 0)
        return;

    if (count > capacity)
    {
        records += count - capacity;
        count = capacity;
    }

    const auto read = fifo.readIndex.load (std::memory_order_acquire);
    const auto write = fifo.writeIndex.load (std::memory_order_relaxed);

    auto used = write - read;

    if (used < 0)
        used += capacity;

    const auto numFree = capacity - 1 - used;

    if (numFree <= 0)
        return;

    if (count > numFree)
    {
        records += count - numFree;
        count = numFree;
    }

    const auto space = read - write + (write >= read ? capacity : 0);
    const auto numToWrite = std::min (space - 1, count);

    if (numToWrite <= 0)
        return;

    auto* storage = fifo.storage.data();
    const auto first = std::min (numToWrite, capacity - write);

    std::memcpy (storage + write, records, (size_t) first * sizeof (DisplayRecord));

    if (numToWrite > first)
        std::memcpy (storage, records + first, (size_t) (numToWrite - first) * sizeof (DisplayRecord));

    fifo.writeIndex.exchange ((write + numToWrite) % capacity);
}

void stageDisplayRecords (DisplayRecord* records, const float* input, int count, int mode) noexcept
{
    const auto flags = (uint8_t) (mode != 0 ? DisplayRecord::inputValid | DisplayRecord::detectorValid
                                            : DisplayRecord::inputValid);

    for (int i = 0; i < count; ++i)
        records[i] = { input != nullptr ? input[i] : 0.0f, 0.0f, flags };
}
