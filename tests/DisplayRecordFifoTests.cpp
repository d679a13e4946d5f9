/*
 * Tests the display ring that carries one DisplayRecord per sample, and the processor code that
 * feeds it. Until makeStorage has run, pushDisplayRecords, readDisplayRecords and
 * skipDisplayRecords leave both indices alone. A push keeps the newest records that fit and
 * publishes writeIndex. One slot always stays free, so a full ring holds capacity - 1 records. The
 * reader side publishes readIndex. The ring fixture sets the indices directly and marks every
 * slot, so each test sees exactly which slots a call wrote. Later tests run writer and reader on
 * two threads and check the processor's feed for content, allocation and heap use.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "processor/display/DisplayRecordFifo.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{

// The ring has 1,440,000 slots, as the storage test checks. Rows below name positions near its
// end.
constexpr int capacity = DisplayRecordFifo::capacity;
// Pushed records carry input 1, 2, 3, and so on, so a slot still at -1 was not written by the call
// under test.
constexpr float untouched = -1.0f;

/** A ring with every slot marked as never written, and records numbered 1, 2, 3, ... to push. */
struct RingFixture : ::testing::Test
{
    // The storage is made once for the suite and shared by its tests. They reset it through
    // prepareRing instead of each allocating about 17 MB.
    static void SetUpTestSuite()
    {
        fifo = std::make_unique<DisplayRecordFifo>();
        fifo->makeStorage();
        // Sixteen spare records cover the largest reads below, up to records[capacity + 9].
        records.resize ((size_t) capacity + 16);

        for (size_t i = 0; i < records.size(); ++i)
            records[i] = { (float) (i + 1), 0.5f, 3 };
    }

    static void TearDownTestSuite()
    {
        fifo.reset();
        records = {};
    }

    // Sets the indices directly to any state, bypassing push and read, so a row can start from a
    // wrapped or full ring.
    void prepareRing (int readIndex, int writeIndex)
    {
        for (auto& record : fifo->storage)
            record = { untouched, 0.0f, 0 };

        fifo->readIndex.store (readIndex);
        fifo->writeIndex.store (writeIndex);
    }

    static std::unique_ptr<DisplayRecordFifo> fifo;
    static std::vector<DisplayRecord> records;
};

std::unique_ptr<DisplayRecordFifo> RingFixture::fifo;
std::vector<DisplayRecord> RingFixture::records;

//==============================================================================
TEST (DisplayRecord, IsTwelveBytes)
{
    // Twelve bytes per record makes the ring 17,280,000 bytes, the figure the heap test at the end
    // expects.
    EXPECT_EQ (sizeof (DisplayRecord), 12u);
}

TEST (DisplayRecordFifo, StartsEmptyWithEveryRecordZeroed)
{
    const auto fifo = std::make_unique<DisplayRecordFifo>();
    ASSERT_TRUE (fifo->makeStorage());

    ASSERT_EQ (fifo->storage.size(), 1'440'000u);
    EXPECT_EQ (fifo->getRecords(), fifo->storage.data());
    EXPECT_EQ (fifo->readIndex.load(), 0);
    EXPECT_EQ (fifo->writeIndex.load(), 0);
    EXPECT_EQ (fifo->getNumReady(), 0);

    for (const auto& record : fifo->storage)
        ASSERT_TRUE (record.input == 0.0f && record.detector == 0.0f && record.flags == 0);
}

// Indices that claim records are waiting must still yield nothing without storage, and neither
// side may move them.
TEST (DisplayRecordFifo, WithoutStorageNeitherSideTouchesAnything)
{
    const auto fifo = std::make_unique<DisplayRecordFifo>();
    fifo->readIndex.store (3);
    fifo->writeIndex.store (7);

    const DisplayRecord pushed[4] { { 1.0f, 0.5f, 3 }, { 2.0f, 0.5f, 3 }, { 3.0f, 0.5f, 3 }, { 4.0f, 0.5f, 3 } };
    pushDisplayRecords (*fifo, pushed, 4);

    DisplayRecord taken[4] {};
    EXPECT_EQ (readDisplayRecords (*fifo, taken, 4), 0);
    EXPECT_EQ (skipDisplayRecords (*fifo, 4), 0);

    EXPECT_FALSE (fifo->hasStorage());
    EXPECT_EQ (fifo->getRecords(), nullptr);
    EXPECT_TRUE (fifo->storage.empty());
    EXPECT_EQ (fifo->readIndex.load(), 3);
    EXPECT_EQ (fifo->writeIndex.load(), 7);
    EXPECT_EQ (taken[0].input, 0.0f);
}

TEST (DisplayRecordFifo, MakingTheStorageAgainKeepsTheRecordsWhereTheyAre)
{
    const auto fifo = std::make_unique<DisplayRecordFifo>();
    ASSERT_TRUE (fifo->makeStorage());
    const auto* first = fifo->getRecords();

    const DisplayRecord pushed[2] { { 0.25f, 0.5f, 3 }, { -0.75f, 0.125f, 3 } };
    pushDisplayRecords (*fifo, pushed, 2);

    // The second call must neither reallocate nor clear, so the two records pushed before are
    // still there.
    EXPECT_TRUE (fifo->makeStorage());
    EXPECT_EQ (fifo->getRecords(), first);
    EXPECT_EQ (fifo->storage.size(), 1'440'000u);
    EXPECT_EQ (fifo->getNumReady(), 2);
    EXPECT_EQ (fifo->getRecords()[1].input, -0.75f);
}

TEST_F (RingFixture, KeepsTheNewestRecordsThatFitAndPublishesTheWriteIndex)
{
    struct Row
    {
        const char* name;
        int readIndex, writeIndex, count;
        int expectedWriteIndex;
        int firstKept;      // index of the first pushed record that is stored
    };

    // Free space is capacity - 1 minus what waits. Example for the fourth row: reader 100 and
    // writer capacity - 5 leave capacity - 105 waiting and 104 free. Of 200 records the oldest 96
    // are dropped, and the writer wraps to (capacity - 5 + 104) mod capacity = 99, one short of
    // the reader.
    const Row rows[] {
        { "into an empty ring",                   0,            0,            10,             10,           0 },
        { "behind the reader, no wrap",           500,          100,          50,             150,          0 },
        { "across the end of the storage",        100,          capacity - 5, 50,             45,           0 },
        { "across the end, up to the reader",     100,          capacity - 5, 200,            99,           96 },
        { "more than the free space",             0,            10,           capacity,       capacity - 1, 11 },
        { "more than the capacity",               0,            0,            capacity + 7,   capacity - 1, 8 },
        { "into a full ring",                     0,            capacity - 1, 5,              capacity - 1, 5 },
        { "into a full ring that has wrapped",    200,          199,          5,              199,          5 },
        { "nothing",                              3,            7,            0,              7,            0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        prepareRing (row.readIndex, row.writeIndex);

        pushDisplayRecords (*fifo, records.data(), row.count);

        EXPECT_EQ (fifo->writeIndex.load(), row.expectedWriteIndex);
        EXPECT_EQ (fifo->readIndex.load(), row.readIndex);

        // The writer index moves by exactly the number of records kept, wrapping included.
        const auto kept = (row.expectedWriteIndex - row.writeIndex + capacity) % capacity;
        EXPECT_EQ (kept, row.count - row.firstKept);

        for (int k = 0; k < kept; ++k)
        {
            const auto slot = (row.writeIndex + k) % capacity;
            ASSERT_EQ (fifo->storage[(size_t) slot].input, records[(size_t) (row.firstKept + k)].input) << "slot " << slot;
        }

        // The first slot after the new records still holds what was there.
        EXPECT_EQ (fifo->storage[(size_t) row.expectedWriteIndex].input, untouched);
    }
}

TEST_F (RingFixture, FillsUpWithTheNewestRecordsAfterAnEarlierPush)
{
    prepareRing (0, 0);

    pushDisplayRecords (*fifo, records.data(), 10);
    EXPECT_EQ (fifo->writeIndex.load(), 10);
    EXPECT_EQ (fifo->getNumReady(), 10);

    // Ten records already wait, so capacity - 11 slots are free. The oldest 11 of this push,
    // records[10] to records[20], are dropped, and records[21] lands in slot 10.
    pushDisplayRecords (*fifo, records.data() + 10, capacity);

    EXPECT_EQ (fifo->writeIndex.load(), capacity - 1);
    EXPECT_EQ (fifo->getNumReady(), 1'439'999);
    EXPECT_EQ (fifo->storage[10].input, records[21].input);                        // 11 oldest of the second push dropped
    EXPECT_EQ (fifo->storage[capacity - 2].input, records[capacity + 9].input);    // its newest kept
}

TEST_F (RingFixture, ANullPushChangesNothing)
{
    prepareRing (5, 9);

    // A null source and a negative count are both ignored.
    pushDisplayRecords (*fifo, nullptr, 100);
    pushDisplayRecords (*fifo, records.data(), -4);

    EXPECT_EQ (fifo->writeIndex.load(), 9);
    EXPECT_EQ (fifo->storage[9].input, untouched);
}

TEST_F (RingFixture, TheReaderTakesTheOldestRecordsInOrderAndPublishesItsIndex)
{
    struct Row
    {
        const char* name;
        int readIndex, writeIndex, maxCount;
        int expectedTaken;
    };

    const Row rows[] {
        { "all that wait",                        20,           70,           100,            50 },
        { "no more than asked for",               20,           70,           30,             30 },
        { "across the end of the storage",        capacity - 4, 6,            100,            10 },
        { "from an empty ring",                   40,           40,           100,            0 },
        { "with nothing asked for",               20,           70,           0,              0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Record k of the push waits in slot readIndex + k.
        prepareRing (row.readIndex, row.readIndex);
        // The count is the distance from reader to writer, wrapping for the row that crosses the
        // end: from capacity - 4 to 6 is 10 records.
        pushDisplayRecords (*fifo, records.data(), (row.writeIndex - row.readIndex + capacity) % capacity);
        ASSERT_EQ (fifo->writeIndex.load(), row.writeIndex);

        // 128 slots exceed the largest expected read of 50, so the slot just past the read can
        // show an overrun.
        std::vector<DisplayRecord> taken (128, DisplayRecord { untouched, 0.0f, 0 });
        EXPECT_EQ (readDisplayRecords (*fifo, taken.data(), row.maxCount), row.expectedTaken);

        for (int k = 0; k < row.expectedTaken; ++k)
        {
            ASSERT_EQ (taken[(size_t) k].input, records[(size_t) k].input) << "record " << k;
            ASSERT_EQ (taken[(size_t) k].flags, 3) << "record " << k;
        }

        EXPECT_EQ (taken[(size_t) row.expectedTaken].input, untouched);
        EXPECT_EQ (fifo->readIndex.load(), (row.readIndex + row.expectedTaken) % capacity);
        EXPECT_EQ (fifo->writeIndex.load(), row.writeIndex);
    }
}

TEST_F (RingFixture, SkippingDropsTheOldestRecordsWithoutCopying)
{
    // Starting three slots before the end, the ten records wrap and leave the writer at 7.
    // Skipping 4 then wraps the reader from capacity - 3 to 1.
    prepareRing (capacity - 3, capacity - 3);
    pushDisplayRecords (*fifo, records.data(), 10);

    EXPECT_EQ (skipDisplayRecords (*fifo, 4), 4);
    EXPECT_EQ (fifo->readIndex.load(), 1);
    EXPECT_EQ (fifo->getNumReady(), 6);

    DisplayRecord next {};
    ASSERT_EQ (readDisplayRecords (*fifo, &next, 1), 1);
    EXPECT_EQ (next.input, records[4].input);

    // No further than the writer, and never backwards.
    EXPECT_EQ (skipDisplayRecords (*fifo, 100), 5);
    EXPECT_EQ (skipDisplayRecords (*fifo, -3), 0);
    EXPECT_EQ (fifo->readIndex.load(), 7);
    EXPECT_EQ (fifo->getNumReady(), 0);
}

TEST_F (RingFixture, PushingDoesNotAllocate)
{
    // This push crosses the end of the storage and overflows the 104 free slots, so it covers both
    // the wrap path and the drop path.
    prepareRing (100, capacity - 5);

    const tavo::test::ScopedAllocationCounter allocations;
    pushDisplayRecords (*fifo, records.data(), 5000);

    EXPECT_EQ (allocations.getCount(), 0);
}

TEST (DisplayRecordFifo, AReaderOnAnotherThreadSeesEveryRecordInOrderAndNeverAStaleOne)
{
    // The writer numbers its records 1, 2, 3, ...; whatever it has to drop, the reader must
    // see rising numbers only, each exactly as written.
    constexpr int chunk = 4096;
    // 6,144,000 records stay below 2^24, so every number is exact as a float and can be compared
    // by value.
    constexpr int total = 1500 * chunk;
    const auto fifo = std::make_unique<DisplayRecordFifo>();
    ASSERT_TRUE (fifo->makeStorage());
    std::atomic<bool> done { false };

    std::thread writer ([&]
    {
        std::vector<DisplayRecord> records ((size_t) chunk);

        for (int first = 1; first <= total; first += chunk)
        {
            for (int i = 0; i < chunk; ++i)
                records[(size_t) i] = { (float) (first + i), (float) -(first + i), 3 };

            pushDisplayRecords (*fifo, records.data(), chunk);
        }

        done = true;
    });

    float last = 0.0f;
    int taken = 0;
    bool inOrder = true;

    for (;;)
    {
        // done is read before the indices, so an empty pass after the writer finished means every
        // record it kept has been seen.
        const auto finished = done.load();
        const auto read = fifo->readIndex.load();
        const auto ready = fifo->getNumReady();

        for (int k = 0; k < ready; ++k)
        {
            // Reads slots in place and then publishes readIndex directly, without
            // readDisplayRecords.
            const auto& record = fifo->storage[(size_t) ((read + k) % capacity)];
            // A stale or half-written slot would break the rising numbers or the detector ==
            // -input pairing.
            inOrder = inOrder && record.input > last && record.detector == -record.input && record.flags == 3;
            last = record.input;
        }

        taken += ready;
        fifo->readIndex.store ((read + ready) % capacity);

        if (finished && ready == 0)
            break;
    }

    writer.join();

    EXPECT_TRUE (inOrder);
    EXPECT_GT (taken, 0);
    // Dropped records can make the count smaller than total, never larger.
    EXPECT_LE (taken, total);
    EXPECT_EQ (fifo->getNumReady(), 0);
}

TEST (DisplayRecordFifo, RecordsPushedBeforeTheStorageIsMadeVanishAndTheRestArriveInOrder)
{
    // The writer runs while the storage is made on this thread: the records it pushed before are
    // gone, and once the reader sees the storage it gets rising numbers only, each as written.
    // The writer may number far more records than a float holds exactly, so each number is split
    // into its low 20 bits (input) and the rest (detector).
    constexpr int chunk = 512;
    constexpr int chunksBeforeStorage = 20;
    constexpr juce::int64 recordsToTake = 500'000;
    const auto fifo = std::make_unique<DisplayRecordFifo>();
    std::atomic<int> chunksPushed { 0 };
    std::atomic<bool> stop { false };

    std::thread writer ([&]
    {
        std::vector<DisplayRecord> records ((size_t) chunk);

        for (juce::int64 first = 1; ! stop.load (std::memory_order_acquire); first += chunk)
        {
            // 2^20 = 1,048,576 is below the 2^24 a float holds exactly, so both halves survive.
            // For example, record 1,048,577 becomes input 1 and detector 1.
            for (int i = 0; i < chunk; ++i)
                records[(size_t) i] = { (float) ((first + i) & 0xfffff), (float) ((first + i) >> 20), 3 };

            pushDisplayRecords (*fifo, records.data(), chunk);
            chunksPushed.fetch_add (1, std::memory_order_release);
        }
    });

    // Waits until at least 20 chunks, 10,240 records, have been pushed before the ring has
    // storage.
    while (chunksPushed.load (std::memory_order_acquire) < chunksBeforeStorage)
        std::this_thread::yield();

    const auto madeStorage = fifo->makeStorage();

    std::vector<DisplayRecord> taken ((size_t) chunk * 4);
    juce::int64 first = 0, last = 0, count = 0;
    bool inOrder = true;

    // Reads until enough records arrived (or, should none ever arrive, for a while), then stops
    // the writer and takes what is left.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (30);

    for (;;)
    {
        // stopped is sampled before the read, so the loop ends only on an empty read after stop
        // was already set.
        const auto stopped = stop.load();

        // Stops the writer once 500,000 records have arrived, or after 30 s if they never do.
        if (! stopped && (count >= recordsToTake || std::chrono::steady_clock::now() > giveUp))
            stop = true;

        const auto n = readDisplayRecords (*fifo, taken.data(), (int) taken.size());

        for (int k = 0; k < n; ++k)
        {
            const auto& record = taken[(size_t) k];
            const auto number = ((juce::int64) record.detector << 20) + (juce::int64) record.input;
            inOrder = inOrder && number > last && record.flags == 3;
            // first keeps the number of the very first record taken.
            first = count + k == 0 ? number : first;
            last = number;
        }

        count += n;

        if (stopped && n == 0)
            break;
    }

    writer.join();

    EXPECT_TRUE (madeStorage);
    EXPECT_TRUE (inOrder);
    EXPECT_GE (count, recordsToTake);
    EXPECT_GT (first, chunksBeforeStorage * chunk) << "a record pushed before the storage existed arrived";
}

//==============================================================================
TEST (DisplayStaging, MarksTheDetectorValidInEveryModeButBasic)
{
    const float input[] { 0.5f, -0.25f, 1.0f };

    for (int mode = 0; mode < 4; ++mode)
    {
        DisplayRecord staged[3];
        // Mode 0 stages flags 1 and every other mode flags 3. The detector is staged as 0 in each
        // case.
        stageDisplayRecords (staged, input, 3, mode);

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (staged[i].input, input[i]);
            EXPECT_EQ (staged[i].detector, 0.0f);
            EXPECT_EQ (staged[i].flags, mode == 0 ? 1 : 3) << "mode " << mode;
        }
    }
}

TEST (DisplayStaging, StagesSilenceForAChannelWithoutData)
{
    DisplayRecord staged[2] { { 7.0f, 7.0f, 0 }, { 7.0f, 7.0f, 0 } };
    // A null channel stages zero input but keeps the mode's flags.
    stageDisplayRecords (staged, nullptr, 2, 1);

    EXPECT_EQ (staged[0].input, 0.0f);
    EXPECT_EQ (staged[1].input, 0.0f);
    EXPECT_EQ (staged[1].flags, 3);
}

//==============================================================================
struct ProcessorFeed
{
    ProcessorFeed (float mode)
    {
        // setValueNotifyingHost takes a normalised value, so the Mode number is converted first.
        auto* param = processor.apvts.getParameter ("Mode");
        param->setValueNotifyingHost (param->convertTo0to1 (mode));
        processor.prepareToPlay (48000.0, 256);
    }

    /** One block of a rising ramp, 0.001, 0.002, ... on channel 0 and its negative on channel 1. */
    void process()
    {
        // Channel 1 is the negative of channel 0, so a record's sign shows which channel fed it.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, (float) (i + 1) / 1000.0f * (c == 0 ? 1.0f : -1.0f));

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    TAVOAPAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 2, 256 };
};

TEST (ProcessorDisplayFeed, PushesOneRecordPerSampleOfChannelZeroWhileAnEditorIsOpen)
{
    for (const auto mode : { 0.0f, 2.0f })
    {
        ProcessorFeed feed (mode);
        feed.processor.prepareDisplayRing();
        feed.processor.noteEditorOpened();
        feed.process();

        const auto& fifo = feed.processor.displayFifo;
        // One record per sample of channel 0: the positive ramp, with flags 1 in mode 0 and 3 in
        // mode 2.
        ASSERT_EQ (fifo.getNumReady(), 256);

        for (int i = 0; i < 256; ++i)
        {
            ASSERT_FLOAT_EQ (fifo.storage[(size_t) i].input, (float) (i + 1) / 1000.0f);
            ASSERT_EQ (fifo.storage[(size_t) i].detector, 0.0f);
            ASSERT_EQ (fifo.storage[(size_t) i].flags, mode == 0.0f ? 1 : 3);
        }
    }
}

TEST (ProcessorDisplayFeed, PushesNothingWithoutAnEditor)
{
    ProcessorFeed feed (1.0f);
    feed.process();

    EXPECT_EQ (feed.processor.displayFifo.getNumReady(), 0);
}

TEST (ProcessorDisplayFeed, SkipsTheFeedUntilTheRingIsMadeAndThenFeedsIt)
{
    ProcessorFeed feed (2.0f);
    feed.processor.noteEditorOpened();

    {
        const tavo::test::ScopedAllocationCounter allocations;
        // With the editor noted but no ring made, the block must skip the feed and must not
        // allocate the storage itself.
        feed.process();
        EXPECT_EQ (allocations.getCount(), 0);
    }

    EXPECT_FALSE (feed.processor.displayFifo.hasStorage());
    EXPECT_EQ (feed.processor.displayFifo.writeIndex.load(), 0);

    feed.processor.prepareDisplayRing();
    feed.process();

    const auto& fifo = feed.processor.displayFifo;
    ASSERT_EQ (fifo.getNumReady(), 256);
    EXPECT_FLOAT_EQ (fifo.getRecords()[0].input, 0.001f);
    EXPECT_EQ (fifo.getRecords()[255].flags, 3);
}

TEST (ProcessorDisplayFeed, PreparingAgainKeepsTheRingAndWhatWaitsInIt)
{
    ProcessorFeed feed (1.0f);
    feed.processor.prepareDisplayRing();
    feed.processor.noteEditorOpened();
    feed.process();

    const auto* records = feed.processor.displayFifo.getRecords();
    ASSERT_NE (records, nullptr);

    // Releasing and preparing at a new rate and block size must keep the ring and the 256 records
    // waiting in it.
    feed.processor.releaseResources();
    feed.processor.prepareToPlay (96000.0, 1024);
    feed.processor.prepareDisplayRing();

    EXPECT_EQ (feed.processor.displayFifo.getRecords(), records);
    EXPECT_EQ (feed.processor.displayFifo.getNumReady(), 256);

    feed.process();
    EXPECT_EQ (feed.processor.displayFifo.getNumReady(), 512);
    // The next block's records land right after them, starting at slot 256.
    EXPECT_FLOAT_EQ (records[256].input, 0.001f);
}

TEST (ProcessorDisplayFeed, AnInstanceWithoutAWindowHoldsNoRingMemory)
{
    // 1,440,000 records of 12 bytes each. The 64 KiB slack absorbs other heap use.
    constexpr auto ringBytes = (long long) 1'440'000 * 12;
    constexpr auto slack = 64LL * 1024;

    // JUCE's singletons and caches are made by the first instance of the process.
    {
        ProcessorFeed warmUp (1.0f);
        warmUp.processor.prepareDisplayRing();
    }

    const auto heap = [] { return (long long) tavo::test::getHeapBytesInUse(); };
    const auto before = heap();

    ProcessorFeed feed (1.0f);
    feed.processor.noteEditorOpened();
    feed.process();
    // Heap growth of a processor that processed a block with an editor noted but never made its
    // ring.
    const auto withoutWindow = heap() - before;

    feed.processor.prepareDisplayRing();
    const auto withRing = heap() - before;

    feed.processor.prepareDisplayRing();
    const auto madeTwice = heap() - before;

    EXPECT_LT (withoutWindow, ringBytes) << "an instance that never opened a window holds " << withoutWindow << " bytes";
    // Making the ring must add at least its size, less the slack.
    EXPECT_GE (withRing - withoutWindow, ringBytes - slack);
    // A second prepareDisplayRing must change heap use by less than the slack.
    EXPECT_LT (std::abs (madeTwice - withRing), slack);
}

TEST (ProcessorDisplayFeed, FeedingTheRingDoesNotAllocate)
{
    ProcessorFeed feed (1.0f);
    feed.processor.prepareDisplayRing();
    feed.processor.noteEditorOpened();

    const tavo::test::ScopedAllocationCounter allocations;
    feed.process();

    EXPECT_EQ (allocations.getCount(), 0);
    EXPECT_EQ (feed.processor.displayFifo.getNumReady(), 256);
}

} // namespace
