/*
 * These tests check the sample ring behind the waveform view and the per-column peaks built from
 * it. They cover dB conversion, how samples close columns on fractional boundaries, presence
 * counts as slots are overwritten, a rebuilt window that crosses the ring's end, and when the
 * snapshot goes stale. addSample also fills the current column, while pushSample lays down long
 * runs before the anchor is moved or the counts are read. The snapshot lists the column levels
 * oldest first, with NaN where a column has no input.
 */
#include "controls/waveform/WaveformHistory.h"

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    // This equals the longest visible window the geometry allows, so writing this many slots wraps
    // the write position back to 0.
    constexpr int historyLength = 1'440'000;

    /** The history is 14 MB; one per test, on the heap. */
    std::unique_ptr<WaveformHistory> makeHistory (int visible, int columns)
    {
        auto history = std::make_unique<WaveformHistory>();
        history->setGeometry (visible, columns);
        history->clear();
        return history;
    }

    void pushEmpty (WaveformHistory& history, int count)
    {
        for (int i = 0; i < count; ++i)
            history.pushSample (0.0f, 0.0f, false, false);
    }

    void pushInput (WaveformHistory& history, float value, int count)
    {
        for (int i = 0; i < count; ++i)
            history.pushSample (value, 0.0f, true, false);
    }

    /** The columns whose snapshot holds an input level. */
    std::vector<int> columnsWithInput (const WaveformHistory& history)
    {
        std::vector<int> found;
        const auto& levels = history.getSnapshotInputDb();

        // A column with no input holds NaN, so isfinite picks out the columns that have some.
        for (size_t i = 0; i < levels.size(); ++i)
            if (std::isfinite (levels[i]))
                found.push_back ((int) i);

        return found;
    }

    // 20 x log10 of the peaks used below.
    constexpr float halfDb = -6.0206f;
    constexpr float quarterDb = -12.0412f;
}

//==============================================================================
struct PeakCase
{
    std::string name;
    float peak;
    float dB;
};

static void PrintTo (const PeakCase& c, std::ostream* os)    { *os << c.name; }

class WaveformPeakToDb : public ::testing::TestWithParam<PeakCase> {};

TEST_P (WaveformPeakToDb, IsTwentyLogTenFlooredAtMinusSixty)
{
    // 0.001 lands exactly on −60 dB. Smaller peaks, including 0 whose log would be −infinity, are
    // held at −60, while 2.0 gives an uncapped +6.02 dB.
    EXPECT_NEAR (WaveformHistory::peakToDb (GetParam().peak), GetParam().dB, 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (Peaks, WaveformPeakToDb,
    ::testing::Values (PeakCase { "full_scale", 1.0f, 0.0f },
                       PeakCase { "half", 0.5f, halfDb },
                       PeakCase { "above_full_scale_is_not_capped", 2.0f, -halfDb },
                       PeakCase { "one_thousandth_is_the_floor", 0.001f, -60.0f },
                       PeakCase { "below_the_floor", 1.0e-5f, -60.0f },
                       PeakCase { "silence", 0.0f, -60.0f }),
    tavo::test::CaseName());

//==============================================================================
TEST (WaveformHistory, AColumnHoldsTheAbsolutePeaksOfItsSamplesAndTheSnapshotIsOldestFirst)
{
    // 100 visible samples over 2 columns: 50 samples per column.
    auto history = makeHistory (100, 2);

    // Only sample 20 reaches magnitude 0.5, and it does so as −0.5, so the peak is taken of
    // absolute values. The detector peaks at 0.001, the −60 dB floor, and is present from sample
    // 10 on.
    for (int i = 0; i < 50; ++i)
        history->addSample (i == 20 ? -0.5f : 0.1f, i == 30 ? 0.001f : 0.0005f, true, i >= 10);

    EXPECT_EQ (history->getColumnHead(), 1);
    const auto& written = history->getColumns()[0];
    EXPECT_NEAR (written.inputDb, halfDb, 1.0e-3f);
    EXPECT_NEAR (written.detectorDb, -60.0f, 1.0e-3f);
    EXPECT_EQ (written.hasInput, 1);
    EXPECT_EQ (written.hasDetector, 1);

    history->takeSnapshot();
    ASSERT_EQ (history->getSnapshotInputDb().size(), 2u);
    EXPECT_TRUE (std::isnan (history->getSnapshotInputDb()[0]));      // the empty column being rebuilt
    EXPECT_NEAR (history->getSnapshotInputDb()[1], halfDb, 1.0e-3f);   // the newest full column
    EXPECT_NEAR (history->getSnapshotDetectorDb()[1], -60.0f, 1.0e-3f);
}

TEST (WaveformHistory, ColumnsCloseOnFractionalBoundaries)
{
    // 10 visible samples over 4 columns: 2.5 samples per column.
    auto history = makeHistory (10, 4);

    // Column boundaries fall at 2.5, 5 and 7.5 samples. After 4 samples the first column has
    // closed and the second holds 4 − 2.5 = 1.5 samples.
    for (int i = 0; i < 4; ++i)
        history->addSample (0.5f, 0.0f, true, false);

    EXPECT_DOUBLE_EQ (history->getSamplesPerColumn(), 2.5);
    EXPECT_EQ (history->getColumnHead(), 1);
    EXPECT_NEAR (history->getPartialFraction(), 0.6f, 1.0e-6f);      // 1.5 of 2.5 samples

    // The fifth sample reaches 5.0 and closes the second column exactly, so nothing carries into
    // the third.
    history->addSample (0.5f, 0.0f, true, false);
    EXPECT_EQ (history->getColumnHead(), 2);
    EXPECT_EQ (history->getPartialFraction(), 0.0f);
}

TEST (WaveformHistory, OverwrittenSlotsKeepThePresenceCountsTrue)
{
    auto history = makeHistory (1000, 10);

    history->pushSample (0.2f, 0.1f, true, true);
    history->pushSample (0.2f, 0.0f, true, false);
    history->pushSample (0.2f, 0.1f, true, true);
    pushEmpty (*history, historyLength - 3);

    EXPECT_EQ (history->getWritePos(), 0);
    EXPECT_EQ (history->getInputPresentCount(), 3);
    EXPECT_EQ (history->getDetectorPresentCount(), 2);

    pushEmpty (*history, 2);     // over the first two slots
    // The two overwritten slots held one input-and-detector sample and one input-only sample, so
    // input drops from 3 to 1 and detector from 2 to 1.
    EXPECT_EQ (history->getInputPresentCount(), 1);
    EXPECT_EQ (history->getDetectorPresentCount(), 1);

    history->clear();
    EXPECT_EQ (history->getInputPresentCount(), 0);
    EXPECT_EQ (history->getWritePos(), 0);
}

TEST (WaveformHistory, ARebuildNearTheStartReadsTheWindowFromTheEndOfTheHistory)
{
    // The window ends just before the anchor (10) and starts 100 slots earlier, at -90: the
    // last column covers slots -10..9, across the end of the history.
    auto history = makeHistory (100, 4);
    // The write position becomes −30, that is 1,439,970, so the runs below end at slot 9.
    pushEmpty (*history, historyLength - 30);
    pushInput (*history, 0.25f, 20);    // slots -30..-11
    pushInput (*history, 0.5f, 5);      // slots -10..-6
    pushEmpty (*history, 5);
    pushInput (*history, 0.25f, 10);    // slots 0..9

    history->moveAnchorToNewest();
    ASSERT_EQ (history->getAnchor(), 10);

    // With 20 slots per column, −90..−31 is empty, −30..−11 holds only 0.25, and −10..9 mixes 0.5
    // with 0.25, so its peak is 0.5.
    history->setGeometry (100, 5);      // 20 slots per column
    history->takeSnapshot();

    const auto& levels = history->getSnapshotInputDb();
    ASSERT_EQ (levels.size(), 5u);
    EXPECT_TRUE (std::isnan (levels[0]));
    EXPECT_TRUE (std::isnan (levels[1]));
    EXPECT_TRUE (std::isnan (levels[2]));
    EXPECT_NEAR (levels[3], quarterDb, 1.0e-3f);    // slots -30..-11
    EXPECT_NEAR (levels[4], halfDb, 1.0e-3f);       // slots -10..9
}

TEST (WaveformHistory, ColumnBoundsOfAWideViewOfTheWholeHistoryDoNotOverflow)
{
    // 2,000 columns over 1,440,000 samples (720 per column): c x visible passes 2^31 from
    // column 1,492 on. A marker at slot 1,100,000 lies in column 1,527.
    auto history = makeHistory (historyLength, 2000);
    // The three runs total exactly 1,440,000, so the anchor returns to 0 and the window spans the
    // whole ring.
    pushEmpty (*history, 1'100'000);
    pushInput (*history, 0.5f, 1);
    pushEmpty (*history, historyLength - 1'100'001);

    history->moveAnchorToNewest();
    ASSERT_EQ (history->getAnchor(), 0);
    history->rebuildColumns();
    history->takeSnapshot();

    // 1,100,000 / 720 = 1,527.8, which puts the marker in column 1,527. That is past column 1,492,
    // where 1,492 × 1,440,000 = 2,148,480,000 leaves 32 bits.
    EXPECT_EQ (columnsWithInput (*history), std::vector<int> { 1527 });
    EXPECT_NEAR (history->getSnapshotInputDb()[1527], halfDb, 1.0e-3f);
}

TEST (WaveformHistory, TheAnchorFollowsAWritePositionThatWrappedPastTheEnd)
{
    // 1,000 samples over 10 columns: 100 per column. The anchor sits 50 slots before the end and
    // the write position 120 samples later, at 70.
    auto history = makeHistory (1000, 10);
    pushEmpty (*history, historyLength - 50);
    history->moveAnchorToNewest();
    pushEmpty (*history, 120);
    ASSERT_EQ (history->getWritePos(), 70);

    // The anchor moves by whole columns only. The 120 samples written since it was set give one
    // column of 100, moving it from −50 to 50, and the remaining 20 show as a scroll fraction of
    // 0.2.
    history->advanceAnchor();

    EXPECT_EQ (history->getAnchor(), 50);
    EXPECT_NEAR (history->getScrollFraction(), 0.2f, 1.0e-6f);
}

TEST (WaveformHistory, TheSnapshotGoesStaleWithEachSampleAndWithTheGeometry)
{
    auto history = makeHistory (100, 4);
    history->takeSnapshot();
    EXPECT_TRUE (history->isSnapshotCurrent());
    EXPECT_TRUE (history->snapshotMatches (100, 4));

    history->addSample (0.5f, 0.0f, true, false);
    EXPECT_FALSE (history->isSnapshotCurrent());

    history->takeSnapshot();
    // A geometry change stales the snapshot just as an added sample does, and the old snapshot no
    // longer matches the 200-sample window.
    history->setGeometry (200, 4);
    EXPECT_FALSE (history->isSnapshotCurrent());
    EXPECT_FALSE (history->snapshotMatches (200, 4));
}
