/*
 * Drives LearnRun one sample at a time, checking how a run turns hit candidates into profile hits
 * and when it stops, then checks the status values built from a run and a profile. A run starts
 * only for a mode other than 0 and then counts down 480000 samples. Each candidate opens a 60 ms
 * measuring window, which is folded into the profile as one hit and followed by a 50 ms pause. The
 * run ends at the tenth hit, when its samples run out, when advance is called in another mode, or
 * on end(). describeLearnState and describeReadProfile produce LearnStatusValues, which
 * LearnStatus stores and loads.
 */
#include <gtest/gtest.h>

#include "processor/learn/LearnStatus.h"

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int windowSamples = 2880;     // 60 ms
constexpr int pauseSamples = 2400;      // 50 ms

/** A steady signal: every window it measures gives the same six features. */
const LearnFrame steadyFrame { 0.6f, 0.3f, 0.1f, 0.2f, 1.0f, 300.0f, 0.4f };

struct RunFixture
{
    RunFixture (int mode = 1)   { run.start (mode, sampleRate); }

    /** Advances until the run ends or `limit` samples have passed; returns the samples taken. */
    int runUntilEnd (bool hitCandidate, int limit, int mode = 1)
    {
        for (int i = 1; i <= limit; ++i)
        {
            // advance adds each finished window to the profile passed in, so the fixture owns the
            // profile the run writes to.
            const auto step = run.advance (mode, hitCandidate, steadyFrame, sampleRate, profile);

            // Records the 1-based sample on which each hit was added.
            if (step.hitAdded)
                hitSamples.push_back (i);

            if (step.ended)
                return i;
        }

        return limit;
    }

    LearnRun run;
    LearnProfile profile;
    std::vector<int> hitSamples;
};

//==============================================================================
TEST (LearnRun, StartsOnlyOutsideBasic)
{
    LearnRun run;
    // A stale hit count shows that start resets the run even when it refuses mode 0.
    run.hits = 4;

    EXPECT_FALSE (run.start (0, sampleRate));
    EXPECT_FALSE (run.active);
    EXPECT_EQ (run.hits, 0);

    EXPECT_TRUE (run.start (3, sampleRate));
    EXPECT_TRUE (run.active);
    EXPECT_EQ (run.mode, 3);
    // 480000 samples are ten seconds at 48 kHz.
    EXPECT_EQ (run.remainingSamples, 480000);
    EXPECT_EQ (run.learnSeconds, 0.0f);
}

TEST (LearnRun, CapturesOneHitPer110MsAndEndsAtTheTenth)
{
    RunFixture fixture;
    const auto samples = fixture.runUntilEnd (true, 1'000'000);

    ASSERT_EQ (fixture.hitSamples.size(), 10u);

    for (size_t hit = 0; hit < 10; ++hit)
        EXPECT_EQ (fixture.hitSamples[hit], windowSamples + (int) hit * (windowSamples + pauseSamples)) << hit;

    EXPECT_EQ (samples, fixture.hitSamples.back());
    EXPECT_FALSE (fixture.run.active);
    EXPECT_EQ (fixture.run.hits, 10);
    EXPECT_EQ (fixture.profile.hits, 10);
    EXPECT_TRUE (fixture.profile.valid);
    // 50400 samples at 48 kHz are 1.05 s, the time the run was active.
    EXPECT_NEAR (fixture.run.learnSeconds, 1.05f, 0.001f);
}

TEST (LearnRun, FoldsTheMeasuringWindowIntoTheSixFeatures)
{
    RunFixture fixture;
    fixture.runUntilEnd (true, windowSamples);

    ASSERT_EQ (fixture.profile.hits, 1);
    EXPECT_EQ (fixture.profile.mode, 1);

    // The first five expected values are frame fields taken over unchanged (0.6, 0.3, 300, 0.2,
    // 0.4); the sixth is derived from the frame, here 1/3.
    const double expected[] { 0.6, 0.3, 300.0, 0.2, 0.4, 1.0 / 3.0 };

    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR (fixture.profile.stats[i].mean, expected[i], 1.0e-4 * std::max (1.0, expected[i])) << learnFeatureNames[i];
}

TEST (LearnRun, EndsAfterTenSecondsOfAudio)
{
    RunFixture fixture;
    const auto samples = fixture.runUntilEnd (false, 1'000'000);

    EXPECT_EQ (samples, 480000);
    EXPECT_FALSE (fixture.run.active);
    EXPECT_EQ (fixture.run.remainingSamples, 0);
    EXPECT_NEAR (fixture.run.learnSeconds, 10.0f, 0.05f);
    EXPECT_EQ (fixture.profile.hits, 0);
}

TEST (LearnRun, EndsWhenTheModeChangesAndKeepsWhatItLearned)
{
    RunFixture fixture;
    fixture.runUntilEnd (true, windowSamples + 100);
    ASSERT_EQ (fixture.run.hits, 1);

    const auto remaining = fixture.run.remainingSamples;
    const auto seconds = fixture.run.learnSeconds;
    // The different mode ends the run on this step without advancing it, so mode, hits, remaining
    // samples and seconds stay as they were.
    const auto step = fixture.run.advance (2, true, steadyFrame, sampleRate, fixture.profile);

    EXPECT_TRUE (step.ended);
    EXPECT_FALSE (fixture.run.active);
    EXPECT_EQ (fixture.run.mode, 1);
    EXPECT_EQ (fixture.run.hits, 1);
    EXPECT_EQ (fixture.run.remainingSamples, remaining);
    EXPECT_EQ (fixture.run.learnSeconds, seconds);
    EXPECT_EQ (fixture.profile.hits, 1);
}

TEST (LearnRun, EndingDropsAnOpenWindow)
{
    RunFixture fixture;
    fixture.runUntilEnd (true, 100);
    ASSERT_GT (fixture.run.window, 0);

    // end discards the partial window's accumulators, keeps the budget already used and adds
    // nothing to the profile.
    fixture.run.end();

    EXPECT_FALSE (fixture.run.active);
    EXPECT_EQ (fixture.run.window, 0);
    EXPECT_EQ (fixture.run.windowSamples, 0);
    EXPECT_EQ (fixture.run.maxLow, 0.0f);
    EXPECT_EQ (fixture.run.weightSum, 0.0f);
    EXPECT_EQ (fixture.run.remainingSamples, 480000 - 100);
    EXPECT_EQ (fixture.profile.hits, 0);
}

TEST (LearnRun, AnIdleRunIgnoresEverySample)
{
    LearnRun run;
    LearnProfile profile;
    const auto step = run.advance (1, true, steadyFrame, sampleRate, profile);

    EXPECT_FALSE (step.hitAdded || step.ended);
    // Without start, advance leaves every field at its default.
    EXPECT_EQ (run, LearnRun {});
}

//==============================================================================
LearnProfile hitsIn (int mode, int hits)
{
    LearnProfile profile;

    for (int i = 0; i < hits; ++i)
        profile.addHit (mode, 0.5f, 0.3f, 200.0f, 0.2f, 0.1f, 0.6f);

    return profile;
}

TEST (LearnStatus, DescribesTheRunAndTheProfile)
{
    LearnRun learning;
    learning.start (2, sampleRate);
    learning.hits = 1;
    learning.learnSeconds = 0.5f;

    LearnRun justStarted;
    justStarted.start (3, sampleRate);

    auto stopped = learning;
    stopped.end();
    stopped.hits = 2;

    struct Row
    {
        const char* name;
        LearnRun run;
        LearnProfile profile;
        LearnStatusValues expected;
    };

    // The fields are learning, hasProfile, hits, learnSeconds, profileMode and confidence. A
    // stopped run keeps its learnSeconds. With an idle run, hits and mode come from the profile,
    // and one hit that is not yet valid gives confidence 10.
    const Row rows[] {
        { "nothing learned",        LearnRun {},  LearnProfile {}, {} },
        { "learning, one hit",      learning,     hitsIn (2, 1),   { true,  true,  1, 0.5f, 2, 10.0f } },
        { "learning, no hit yet",   justStarted,  LearnProfile {}, { true,  false, 0, 0.0f, 3, 0.0f } },
        { "stopped after two hits", stopped,      hitsIn (2, 2),   { false, true,  2, 0.5f, 2, 20.0f } },
        { "a valid profile",        LearnRun {},  hitsIn (1, 10),  { false, true,  10, 0.0f, 1, profileConfidencePercent (hitsIn (1, 10)) } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (describeLearnState (row.run, row.profile), row.expected) << row.name;
}

TEST (LearnStatus, DescribesAProfileReadFromAFile)
{
    auto unknownMode = hitsIn (1, 5);
    unknownMode.mode = 4;
    unknownMode.valid = false;

    EXPECT_EQ (describeReadProfile (LearnProfile {}), LearnStatusValues {});
    // A profile read from a file is described even in an unknown mode: five hits give confidence
    // 50 and profileMode 4.
    EXPECT_EQ (describeReadProfile (unknownMode), (LearnStatusValues { false, true, 5, 0.0f, 4, 50.0f }));

    auto noHits = LearnProfile {};
    noHits.mode = 2;
    // A profile with no hits reports profileMode 0 whatever mode it carries.
    EXPECT_EQ (describeReadProfile (noHits).profileMode, 0);
}

TEST (LearnStatus, StoresAndLoadsEveryField)
{
    const LearnStatusValues values { true, true, 7, 3.25f, 3, 61.5f };
    LearnStatus status;

    // Each field must come back unchanged, both through load and through the separate members.
    status.store (values);

    EXPECT_EQ (status.load(), values);
    EXPECT_EQ (status.hits.load(), 7);
    EXPECT_EQ (status.confidencePercent.load(), 61.5f);
}

} // namespace
