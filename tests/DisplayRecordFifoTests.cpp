#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "processor/display/DisplayRecordFifo.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace
{

constexpr int capacity = DisplayRecordFifo::capacity;
constexpr float untouched = -1.0f;

/** A ring with every slot marked as never written, and records numbered 1, 2, 3, ... to push. */
struct RingFixture : ::testing::Test
{
    static void SetUpTestSuite()
    {
        fifo = std::make_unique<DisplayRecordFifo>();
        records.resize ((size_t) capacity + 16);

        for (size_t i = 0; i < records.size(); ++i)
            records[i] = { (float) (i + 1), 0.5f, 3 };
    }

    static void TearDownTestSuite()
    {
        fifo.reset();
        records = {};
    }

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
    EXPECT_EQ (sizeof (DisplayRecord), 12u);
}

TEST (DisplayRecordFifo, StartsEmptyWithEveryRecordZeroed)
{
    const auto fifo = std::make_unique<DisplayRecordFifo>();

    ASSERT_EQ (fifo->storage.size(), 1'440'000u);
    EXPECT_EQ (fifo->readIndex.load(), 0);
    EXPECT_EQ (fifo->writeIndex.load(), 0);
    EXPECT_EQ (fifo->getNumReady(), 0);

    for (const auto& record : fifo->storage)
        ASSERT_TRUE (record.input == 0.0f && record.detector == 0.0f && record.flags == 0);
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

    pushDisplayRecords (*fifo, records.data() + 10, capacity);

    EXPECT_EQ (fifo->writeIndex.load(), capacity - 1);
    EXPECT_EQ (fifo->getNumReady(), 1'439'999);
    EXPECT_EQ (fifo->storage[10].input, records[21].input);                        // 11 oldest of the second push dropped
    EXPECT_EQ (fifo->storage[capacity - 2].input, records[capacity + 9].input);    // its newest kept
}

TEST_F (RingFixture, ANullPushChangesNothing)
{
    prepareRing (5, 9);

    pushDisplayRecords (*fifo, nullptr, 100);
    pushDisplayRecords (*fifo, records.data(), -4);

    EXPECT_EQ (fifo->writeIndex.load(), 9);
    EXPECT_EQ (fifo->storage[9].input, untouched);
}

TEST_F (RingFixture, PushingDoesNotAllocate)
{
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
    constexpr int total = 1500 * chunk;
    const auto fifo = std::make_unique<DisplayRecordFifo>();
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
        const auto finished = done.load();
        const auto read = fifo->readIndex.load();
        const auto ready = fifo->getNumReady();

        for (int k = 0; k < ready; ++k)
        {
            const auto& record = fifo->storage[(size_t) ((read + k) % capacity)];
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
    EXPECT_LE (taken, total);
    EXPECT_EQ (fifo->getNumReady(), 0);
}

//==============================================================================
TEST (DisplayStaging, MarksTheDetectorValidInEveryModeButBasic)
{
    const float input[] { 0.5f, -0.25f, 1.0f };

    for (int mode = 0; mode < 4; ++mode)
    {
        DisplayRecord staged[3];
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
        auto* param = processor.apvts.getParameter ("Mode");
        param->setValueNotifyingHost (param->convertTo0to1 (mode));
        processor.prepareToPlay (48000.0, 256);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, (float) (i + 1) / 1000.0f * (c == 0 ? 1.0f : -1.0f));
    }

    void process()
    {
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
        feed.processor.noteEditorOpened();
        feed.process();

        const auto& fifo = feed.processor.displayFifo;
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

TEST (ProcessorDisplayFeed, FeedingTheRingDoesNotAllocate)
{
    ProcessorFeed feed (1.0f);
    feed.processor.noteEditorOpened();

    const tavo::test::ScopedAllocationCounter allocations;
    feed.process();

    EXPECT_EQ (allocations.getCount(), 0);
    EXPECT_EQ (feed.processor.displayFifo.getNumReady(), 256);
}

} // namespace
