#include <gtest/gtest.h>

#include "processor/engine/LookAhead.h"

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

    /** The sample on which a scan armed on sample 0 finds the onset, reading one sample at a
        time; -1 when it finds none. */
    int sampleOfFinding()
    {
        const tavo::SidechainView view { samples.data(), nullptr, (int) samples.size() };
        tavo::LookAheadScanProgress progress;

        for (int i = 0; i < view.numSamples; ++i)
        {
            if (tavo::advanceLookAheadScan (progress, view.levelAt (i), settings))
            {
                EXPECT_EQ (progress.read, i + 1);
                return i;
            }
        }

        return -1;
    }
};

TEST_F (StepFixture, WithoutConfirmationTheOnsetIsFoundOnTheFirstSampleAboveThreshold)
{
    EXPECT_EQ (sampleOfFinding(), 101);
}

TEST_F (StepFixture, ConfirmationWaitsForTheConfirmedSamplesAboveThresholdMinus2dB)
{
    settings.confirmSamples = 2;    // three samples above gThrM2 needed: 100, 101, 102
    EXPECT_EQ (sampleOfFinding(), 102);

    settings.confirmSamples = 5;
    EXPECT_EQ (sampleOfFinding(), 105);
}

TEST (LookAheadScan, StereoListensToTheMidSignal)
{
    std::vector<float> left (64, 1.0f), right (64, -1.0f);
    tavo::LookAheadScanSettings settings;
    settings.attack = 0.5f;
    settings.gThr = 0.1f;
    settings.gThrM2 = 0.05f;

    const tavo::SidechainView view { left.data(), right.data(), 64 };
    tavo::LookAheadScanProgress progress;

    for (int i = 0; i < 64; ++i)
        ASSERT_FALSE (tavo::advanceLookAheadScan (progress, view.levelAt (i), settings)) << i;
}

} // namespace
