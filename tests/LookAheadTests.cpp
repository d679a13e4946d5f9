#include <gtest/gtest.h>

#include "processor/engine/LookAhead.h"

#include <cmath>
#include <vector>

#include <juce_core/juce_core.h>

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

// A scan that the end of the chunk cuts short goes on with the samples of the next chunk and finds
// the onset where a scan over one long chunk finds it.
TEST_F (StepFixture, ACutScanGoesOnWhereTheChunkEnded)
{
    settings.confirmSamples = 2;

    for (const auto chunkEnd : { 1, 50, 100, 101, 102 })
    {
        const tavo::SidechainView firstChunk { samples.data(), nullptr, chunkEnd };
        const auto cut = tavo::scanLookAhead (firstChunk, 0, 300, 0.0f, settings);
        ASSERT_FALSE (cut.found) << chunkEnd;
        ASSERT_TRUE (cut.cut) << chunkEnd;
        ASSERT_EQ (cut.progress.read, chunkEnd) << chunkEnd;

        auto progress = cut.progress;
        auto next = chunkEnd;

        while (! tavo::advanceLookAheadScan (progress, samples[(size_t) next], settings))
            ++next;

        EXPECT_EQ (next, 102) << chunkEnd;
        EXPECT_EQ (tavo::foundOnset (progress, settings), 100) << chunkEnd;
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

namespace
{

// The bounded scan stops early once nothing can be found any more; on any sidechain, from any
// sample, with any follower state and confirmation, it must answer exactly as the full scan.
TEST (LookAheadScan, TheBoundedScanAgreesWithTheFullScanOnRandomSidechains)
{
    juce::Random random (20240611);
    int found = 0, notFound = 0;

    for (int trial = 0; trial < 400; ++trial)
    {
        const auto numSamples = 64 + random.nextInt (2000);
        const auto stereo = random.nextBool();
        std::vector<float> left ((size_t) numSamples), right ((size_t) numSamples);

        // Silence, hiss and bursts of different levels and lengths, so that the follower crosses
        // the threshold, hovers near it and falls back below it.
        for (int i = 0; i < numSamples;)
        {
            const auto length = 1 + random.nextInt (300);
            const auto level = random.nextBool() ? random.nextFloat() * 0.02f : random.nextFloat();

            for (int j = i; j < std::min (numSamples, i + length); ++j)
            {
                left[(size_t) j] = level * (random.nextFloat() * 2.0f - 1.0f);
                right[(size_t) j] = level * (random.nextFloat() * 2.0f - 1.0f);
            }

            i += length;
        }

        const tavo::SidechainView view { left.data(), stereo ? right.data() : nullptr, numSamples };

        tavo::LookAheadScanSettings settings;
        settings.attack = std::exp (-1.0f / (0.00025f * 48000.0f));
        settings.release = std::exp (-1.0f / (0.010f * 48000.0f));
        settings.gThr = 0.01f + random.nextFloat() * 0.3f;
        settings.gThrM2 = settings.gThr * std::pow (10.0f, -2.0f / 20.0f);
        settings.confirmSamples = random.nextInt (9);

        std::vector<int> nextLoud ((size_t) numSamples);
        tavo::findNextLoudSamples (view, tavo::scanStopBound (settings.gThr), nextLoud.data());

        for (int probe = 0; probe < 50; ++probe)
        {
            const auto i = random.nextInt (numSamples);
            const auto lookAhead = random.nextInt (1200);
            const auto envelope = random.nextFloat() * settings.gThr * 1.5f;

            const auto full = tavo::scanLookAhead (view, i, lookAhead, envelope, settings);
            const auto bounded = tavo::scanLookAheadBounded (view, nextLoud.data(), i, lookAhead, envelope, settings);

            ASSERT_EQ (full.found, bounded.found) << "trial " << trial << ", sample " << i;
            ASSERT_EQ (full.onset, bounded.onset) << "trial " << trial << ", sample " << i;
            ASSERT_EQ (full.span, bounded.span) << "trial " << trial << ", sample " << i;
            ASSERT_EQ (full.cut, bounded.cut) << "trial " << trial << ", sample " << i;

            if (full.cut)
            {
                // A cut scan carries its exact follower into the next chunk.
                ASSERT_EQ (full.progress.follower, bounded.progress.follower) << "trial " << trial << ", sample " << i;
                ASSERT_EQ (full.progress.above, bounded.progress.above) << "trial " << trial << ", sample " << i;
                ASSERT_EQ (full.progress.read, bounded.progress.read) << "trial " << trial << ", sample " << i;
            }
            ++(full.found ? found : notFound);
        }
    }

    // Both outcomes were compared many times.
    EXPECT_GT (found, 1000);
    EXPECT_GT (notFound, 1000);
}

} // namespace
