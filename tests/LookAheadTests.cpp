#include <gtest/gtest.h>

#include "processor/LookAhead.h"

#include <vector>

namespace
{

// A step from silence to full level at sample 100, followed with an attack coefficient of 0.5:
// the follower reads 0.5, 0.75, 0.875, ... from sample 100 on.
struct StepFixture : ::testing::Test
{
    std::vector<float> samples = std::vector<float> (400, 0.0f);
    tavo::LookAheadScanSettings settings;

    StepFixture()
    {
        std::fill (samples.begin() + 100, samples.end(), 1.0f);
        settings.attack = 0.5f;
        settings.release = 0.9f;
        settings.gThr = 0.5f;      // first exceeded at sample 101
        settings.gThrM2 = 0.4f;    // first exceeded at sample 100
    }

    tavo::SidechainView view() const    { return { samples.data(), nullptr, (int) samples.size() }; }
};

TEST_F (StepFixture, WithoutConfirmationTheOnsetIsTheFirstSampleAboveThreshold)
{
    const auto result = tavo::scanLookAhead (view(), 0, 300, 0.0f, settings);
    EXPECT_TRUE (result.found);
    EXPECT_EQ (result.onset, 101);
}

TEST_F (StepFixture, ConfirmationMovesTheOnsetBackByTheConfirmedSamples)
{
    settings.confirmSamples = 2;    // three samples above gThrM2 needed: 100, 101, 102

    const auto result = tavo::scanLookAhead (view(), 0, 300, 0.0f, settings);
    EXPECT_TRUE (result.found);
    EXPECT_EQ (result.onset, 100);
}

TEST_F (StepFixture, TheScanStopsAtTheLookAheadAndAtTheChunkEnd)
{
    struct Row { int start, lookAhead; bool found; int span; };
    const Row rows[] = {
        { 0,   50,  false, 50 },   // the hit lies beyond the look-ahead
        { 0,   101, true,  101 },
        { 350, 200, true,  49 },   // only 49 samples remain in the chunk
        { 399, 200, false, 0 },    // one sample: the follower only reaches the threshold
    };

    for (const auto& row : rows)
    {
        const auto result = tavo::scanLookAhead (view(), row.start, row.lookAhead, 0.0f, settings);
        EXPECT_EQ (result.found, row.found) << row.start << " / " << row.lookAhead;
        EXPECT_EQ (result.span, row.span) << row.start << " / " << row.lookAhead;
    }
}

TEST (LookAheadScan, StereoListensToTheMidSignal)
{
    std::vector<float> left (64, 1.0f), right (64, -1.0f);
    tavo::LookAheadScanSettings settings;
    settings.attack = 0.5f;
    settings.gThr = 0.1f;
    settings.gThrM2 = 0.05f;

    const auto result = tavo::scanLookAhead ({ left.data(), right.data(), 64 }, 0, 63, 0.0f, settings);
    EXPECT_FALSE (result.found);
}

} // namespace
