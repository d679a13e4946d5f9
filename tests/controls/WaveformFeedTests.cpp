// The waveform view's frames, stepped by hand on a clock of the test's own: what each frame takes
// from the processor's display ring, the fades, the frame rate and the refresh source.

#include "controls/waveform/WaveformGeometry.h"

#include "ControlTestSupport.h"
#include "MessagePump.h"
#include "WaveformTestSupport.h"

#include <cmath>

namespace
{
    using tavo::test::WaveformFixture;

    // Frame lengths whose record counts are exact at 48 kHz: the first frame counts as 1/60 s
    // (800 records), 50 ms is the longest step a frame takes (2,400), and 1/64 s gives 750.
    constexpr double maxStepMs = 50.0;
    constexpr double shortStepMs = 15.625;
}

//==============================================================================
TEST_F (WaveformFixture, TheFirstFrameCutsABacklogToThe75MsLagAndTakesOneFrameOfIt)
{
    makeDisplay();
    push (20000, inputRecord (0.5f));

    // At 48 kHz the 75 ms lag is 3,600 records. The 20,000 waiting are cut to those 3,600, and
    // this first frame then takes 800, which leaves 2,800 waiting and the write position at 800.
    frameAfter (0.0);

    EXPECT_EQ (waiting(), 2800);
    EXPECT_EQ (display->getHistory().getWritePos(), 800);
    EXPECT_TRUE (display->getFeed().hasStarted());
}

TEST_F (WaveformFixture, NothingIsTakenUntil75MsOfRecordsWait)
{
    makeDisplay();
    // 3,599 is one record short of the 3,600 that 75 ms holds at 48 kHz, so the feed stays
    // unstarted however many frames pass.
    push (3599, inputRecord (0.5f));

    for (int i = 0; i < 3; ++i)
        frameAfter (maxStepMs);

    EXPECT_EQ (waiting(), 3599);
    EXPECT_EQ (display->getHistory().getWritePos(), 0);
    EXPECT_FALSE (display->getFeed().hasStarted());
    EXPECT_EQ (display->getFeed().getRecordCarry(), 0.0);

    push (1, inputRecord (0.5f));
    // The clock has already run, so the frame that starts the feed takes a full 50 ms step of
    // 2,400 records, not the 800 of a first frame. That leaves 3,600 − 2,400 = 1,200.
    frameAfter (maxStepMs);

    EXPECT_TRUE (display->getFeed().hasStarted());
    EXPECT_EQ (waiting(), 3600 - 2400);
}

TEST_F (WaveformFixture, AStallRepeatsTheLastRecordFor40MsThenScrollsInEmptySamples)
{
    makeDisplay();
    push (3599, inputRecord (0.5f));
    push (1, inputRecord (0.9f));

    frameAfter (0.0);           // 800 taken
    frameAfter (maxStepMs);     // 2,400 taken, 400 left
    frameAfter (maxStepMs);     // 400 taken, 1,920 repeats (40 ms), 80 empty

    const auto& history = display->getHistory();
    EXPECT_EQ (waiting(), 0);
    // 800 + 2,400 + 2,400 = 5,600 slots are written. Of these, the 3,600 real records and the
    // 1,920 repeats count as input.
    EXPECT_EQ (history.getWritePos(), 5600);
    EXPECT_EQ (history.getInputPresentCount(), 3600 + 1920);
    EXPECT_EQ (display->getFeed().getStarveCount(), 1920);

    // The repeated record is the last one that arrived.
    const auto& levels = history.getSnapshotInputDb();
    // This starting value lies below the −60 dB floor of any snapshot level. Columns without input
    // hold NaN and are skipped.
    auto loudest = -100.0f;

    for (const auto level : levels)
        if (std::isfinite (level))
            loudest = std::max (loudest, level);

    EXPECT_NEAR (loudest, 20.0f * std::log10 (0.9f), 1.0e-3f);

    frameAfter (maxStepMs);     // 2,400 empty
    EXPECT_EQ (history.getWritePos(), 8000);
    EXPECT_EQ (history.getInputPresentCount(), 3600 + 1920);
}

TEST_F (WaveformFixture, WithNoRecordsTheViewIdlesAt20FramesPerSecondOnTheTimer)
{
    makeDisplay();
    EXPECT_EQ (display->getRefreshMode(), 2);    // "GRAPH MODE" 2 by default

    for (int i = 0; i < 20; ++i)
        frameAfter (maxStepMs);

    // Twenty 50 ms frames give 1000 / 50 = 20 frames per second. Since the feed never started, the
    // input trace stays fully faded out.
    EXPECT_EQ (display->getFrameRate(), 20);
    EXPECT_EQ (display->getInputAlpha(), 0.0f);
    EXPECT_FALSE (display->getFeed().hasStarted());
    EXPECT_EQ (display->getHistory().getWritePos(), 0);

    // The switch to the timer happens after the frame that asked for it.
    EXPECT_EQ (display->getRefreshMode(), 2);
    tavo::test::deliverPendingMessages();
    EXPECT_EQ (display->getRefreshMode(), 1);
}

TEST_F (WaveformFixture, TracesFadeInWithA60MsAndOutWithAn84MsTimeConstant)
{
    // Mode 1 draws the detector trace, so both alphas fade in.
    setParameter ("Mode", 1.0f);
    makeDisplay();
    push (3600, fullRecord (0.5f, 0.3f));

    frameAfter (0.0);   // a first frame counts as 1/60 s
    // With dt = 1/60 s this is 1 − exp(−0.2778) ≈ 0.2425.
    const auto risen = 1.0f - std::exp (-(1.0f / 60.0f) / 0.06f);
    EXPECT_NEAR (display->getInputAlpha(), risen, 1.0e-5f);
    EXPECT_NEAR (display->getDetectorAlpha(), risen, 1.0e-5f);

    // Bypass sends the detector alpha toward zero while the input alpha keeps rising.
    setParameter ("Bypass", 1.0f);
    frameAfter (shortStepMs);

    const auto dt = (float) shortStepMs / 1000.0f;
    // Over 15.625 ms the detector falls to 0.2425 × exp(−0.186) ≈ 0.2014, while the input rises to
    // 0.2425 + 0.2293 × 0.7575 ≈ 0.4162.
    EXPECT_NEAR (display->getDetectorAlpha(), risen * std::exp (-dt / 0.084f), 1.0e-5f);
    EXPECT_NEAR (display->getInputAlpha(), risen + (1.0f - std::exp (-dt / 0.06f)) * (1.0f - risen), 1.0e-5f);
}

TEST_F (WaveformFixture, InBasicModeTheDetectorStaysHidden)
{
    makeDisplay();
    // These records are detector-valid, yet the default mode must keep the detector alpha at zero.
    push (3600, fullRecord (0.5f, 0.3f));

    for (int i = 0; i < 4; ++i)
        frameAfter (shortStepMs);

    // The first of the four steps counts as 1/60 s, so the input reaches 1 − 0.7575 × 0.7707³ ≈
    // 0.65.
    EXPECT_GT (display->getInputAlpha(), 0.5f);
    EXPECT_EQ (display->getDetectorAlpha(), 0.0f);
}

//==============================================================================
struct GeometryCase
{
    std::string name;
    int width;
    int columns;
};

static void PrintTo (const GeometryCase& c, std::ostream* os)    { *os << c.name; }

class WaveformColumnCount : public ::testing::TestWithParam<GeometryCase> {};

TEST_P (WaveformColumnCount, IsOnePerPixelOfTheDataWidthAndAtLeastTwo)
{
    // The cases expect the width less 7, never below 2: 304 gives 297, and 8, 7 and 0 all give 2.
    EXPECT_EQ (WaveformGeometry::forSize (GetParam().width, 224).columns, GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P (Widths, WaveformColumnCount,
    ::testing::Values (GeometryCase { "editor_304", 304, 297 },
                       GeometryCase { "narrow_8", 8, 2 },
                       GeometryCase { "narrow_7", 7, 2 },
                       GeometryCase { "empty_0", 0, 2 },
                       GeometryCase { "wide_2007", 2007, 2000 }),
    tavo::test::CaseName());

struct VisibleCase
{
    std::string name;
    float graphSpeedMs;
    double sampleRate;
    int visible;
};

static void PrintTo (const VisibleCase& c, std::ostream* os)    { *os << c.name; }

class WaveformVisibleHistory : public ::testing::TestWithParam<VisibleCase> {};

TEST_P (WaveformVisibleHistory, IsGraphSpeedAtTheRateWithinTheHistory)
{
    const auto& param = GetParam();
    // The cases expect speed in ms times the rate in kHz, with the speed held to 100..30,000 ms,
    // the result capped at 1,440,000 and kept at least 1. So 45,000 ms at 44.1 kHz gives 1,323,000
    // and 20 ms at 48 kHz gives 4,800.
    EXPECT_EQ (WaveformGeometry::visibleSamples (param.graphSpeedMs, param.sampleRate), param.visible);
}

INSTANTIATE_TEST_SUITE_P (Speeds, WaveformVisibleHistory,
    ::testing::Values (VisibleCase { "default_5000ms_48k", 5000.0f, 48000.0, 240000 },
                       VisibleCase { "longest_30000ms_96k_is_cut", 30000.0f, 96000.0, 1440000 },
                       VisibleCase { "longest_30000ms_48k_fits", 30000.0f, 48000.0, 1440000 },
                       VisibleCase { "above_range_is_clamped", 45000.0f, 44100.0, 1323000 },
                       VisibleCase { "below_range_is_clamped", 20.0f, 48000.0, 4800 },
                       VisibleCase { "unprepared_rate_of_one", 5000.0f, 1.0, 5 },
                       VisibleCase { "at_least_one_sample", 100.0f, 1.0, 1 }),
    tavo::test::CaseName());

TEST_F (WaveformFixture, AFrameSizesTheRingForTheWidthAndTheGraphSpeedAtTheRate)
{
    // At 96 kHz, 30,000 ms would need 2,880,000 samples, so it is cut to the 1,440,000 the history
    // holds.
    prepare (96000.0);
    processor->setGraphSpd (30000.0f);
    makeDisplay();

    frameAfter (0.0);

    EXPECT_EQ (display->getHistory().getVisibleSamples(), 1440000);
    EXPECT_EQ ((int) display->getHistory().getColumns().size(), 297);

    // The ring takes the new width only at the next frame, which drops it to the 2-column minimum.
    display->setSize (7, 224);
    frameAfter (maxStepMs);
    EXPECT_EQ ((int) display->getHistory().getColumns().size(), 2);
}

//==============================================================================
TEST_F (WaveformFixture, ARefreshSourceChangeWaitsForTheFrameToEnd)
{
    // Graph mode 1 refreshes on the timer (refresh mode 1) and mode 2 on the vertical blank.
    processor->setGraphMode (1);
    makeDisplay();
    EXPECT_EQ (display->getRefreshMode(), 1);

    push (3600, inputRecord (0.5f));
    frameAfter (0.0);
    // The frame that sees the new mode only posts the switch, so the source stays 1 until the
    // message is delivered.
    processor->setGraphMode (2);
    frameAfter (shortStepMs);

    EXPECT_EQ (display->getRefreshMode(), 1);

    tavo::test::deliverPendingMessages();
    EXPECT_EQ (display->getRefreshMode(), 2);
}

TEST_F (WaveformFixture, ARefreshSwitchPostedByAViewThatIsGoneDoesNothing)
{
    processor->setGraphMode (1);
    makeDisplay();
    processor->setGraphMode (2);
    frameAfter (0.0);     // posts the switch to the vertical blank

    // The view is destroyed while its switch is still queued. Delivering that switch afterwards
    // must do nothing, and reaching SUCCEED shows this.
    display.reset();
    tavo::test::deliverPendingMessages();
    SUCCEED();
}

TEST_F (WaveformFixture, AGraphModeChangeRestartsTheFeedButKeepsTheHistory)
{
    makeDisplay();
    push (3600, inputRecord (0.5f));
    frameAfter (0.0);
    ASSERT_EQ (display->getHistory().getWritePos(), 800);

    // 2,800 records wait, less than the lag: the restarted feed waits again.
    processor->setGraphMode (1);
    // The mode change restarts the feed, which again needs 3,600 waiting records before it takes
    // any.
    frameAfter (maxStepMs);

    EXPECT_FALSE (display->getFeed().hasStarted());
    EXPECT_EQ (display->getHistory().getWritePos(), 800);
    EXPECT_EQ (display->getHistory().getInputPresentCount(), 800);
    EXPECT_EQ (waiting(), 2800);

    // 2,800 + 800 = 3,600 meets the lag. The 50 ms frame then takes 2,400 and leaves 1,200, and
    // the history continues on from 800.
    push (800, inputRecord (0.5f));
    frameAfter (maxStepMs);

    EXPECT_TRUE (display->getFeed().hasStarted());
    EXPECT_EQ (display->getHistory().getWritePos(), 800 + 2400);
    EXPECT_EQ (display->getHistory().getInputPresentCount(), 800 + 2400);
    EXPECT_EQ (waiting(), 3600 - 2400);
}
