#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <cmath>

namespace
{

using namespace tavo::test;

constexpr double fs = 48000.0;
constexpr int blockSize = 48;                  // 1 ms, the resolution of what the status shows
constexpr int windowSamples = 2880;            // 60 ms
constexpr int hitSpacingSamples = 5279;        // a 60 ms window, then 50 ms of pause, less one sample

/** Kick hits (a decaying low sine) every period samples from the first one on. */
Signal kickHits (int length, int first, int period, double hz = 60.0, double decaySeconds = 0.02)
{
    Signal s ((size_t) length);
    juce::Random random (3);

    for (auto& x : s)
        x = 0.0003f * (random.nextFloat() * 2.0f - 1.0f);

    for (int start = first; start < length; start += period)
        addSine (s, fs, hz, 0.5, start, std::min (length, start + period), decaySeconds);

    return s;
}

/** A processor in Kick that records, block by block, when its learn status changes. */
struct LearnRig
{
    explicit LearnRig (float mode = 1.0f)
        : rig (fs, { { "Mode", mode }, { "Mixing", 0.0f }, { "Threshold", -30.0f }, { "Reduction", -60.0f } }) {}

    void startLearning()    { rig.processor->learnCommand.store (1); }

    /** Runs the signal in 1 ms blocks; remembers the sample at whose block end each hit was counted. */
    void run (const Signal& input)
    {
        for (int start = 0; start < (int) input.size(); start += blockSize)
        {
            const auto n = std::min (blockSize, (int) input.size() - start);
            rig.runMono (Signal (input.begin() + start, input.begin() + start + n), n);
            samplesRun += n;

            const auto status = rig.processor->learnStatus.load();

            while ((int) hitCountedAt.size() < status.hits)
                hitCountedAt.push_back (samplesRun);

            if (status.learning)
                lastLearningSample = samplesRun;
        }
    }

    LearnStatusValues status() const     { return rig.processor->learnStatus.load(); }

    EngineRig rig;
    int samplesRun = 0;
    int lastLearningSample = -1;
    std::vector<int> hitCountedAt;
};

//==============================================================================
TEST (LearnEndToEnd, KickRunCapturesTenHitsSixtyMillisecondsEachAndStops)
{
    constexpr int first = 4800, period = 12000;     // a hit every 250 ms
    LearnRig learn;
    learn.startLearning();
    learn.run (kickHits ((int) (4.5 * fs), first, period));

    const auto status = learn.status();
    EXPECT_EQ (status.hits, 10);
    EXPECT_FALSE (status.learning);
    EXPECT_TRUE (status.hasProfile);
    EXPECT_EQ (status.profileMode, 1);
    ASSERT_EQ (learn.hitCountedAt.size(), 10u);

    // Each hit is counted when its 60 ms window closes: 60 ms after the hit plus the few samples
    // the detector needs to call it a hit, seen at the end of a 1 ms block.
    for (int h = 0; h < 10; ++h)
    {
        const auto afterOnset = learn.hitCountedAt[(size_t) h] - (first + h * period);
        EXPECT_GE (afterOnset, windowSamples) << "hit " << h;
        EXPECT_LE (afterOnset, windowSamples + 240 + blockSize) << "hit " << h;
    }

    // The run ended with the tenth hit; later hits are not learned.
    EXPECT_EQ (learn.lastLearningSample, learn.hitCountedAt.back() - blockSize);
    EXPECT_NEAR (status.learnSeconds, learn.hitCountedAt.back() / fs, 0.002);
}

TEST (LearnEndToEnd, DenseHitsAreCapturedAtMostOncePer110Milliseconds)
{
    LearnRig learn;
    learn.startLearning();
    learn.run (kickHits ((int) fs, 480, 1920));     // a hit every 40 ms for a second

    const auto& counted = learn.hitCountedAt;
    ASSERT_GE (counted.size(), 5u);
    ASSERT_LE (counted.size(), 10u);

    for (size_t h = 1; h < counted.size(); ++h)
        EXPECT_GE (counted[h] - counted[h - 1], hitSpacingSamples - blockSize + 1) << "hit " << h;
}

TEST (LearnEndToEnd, ARunWithoutHitsEndsAfterTenSecondsOfAudio)
{
    LearnRig learn;
    learn.startLearning();
    learn.run (Signal ((size_t) (10.2 * fs)));

    const auto status = learn.status();
    EXPECT_FALSE (status.learning);
    EXPECT_EQ (status.hits, 0);
    EXPECT_NEAR (learn.lastLearningSample / fs, 10.0, 0.0011);
    // The seconds are summed sample by sample in single precision, which drifts by a few hundredths.
    EXPECT_NEAR (status.learnSeconds, 10.0f, 1.0e-4f);
}

//==============================================================================
/** A profile learned end to end from ten long, deep kicks. */
juce::XmlElement learnedKickProfile()
{
    LearnRig learn;
    learn.startLearning();
    learn.run (kickHits ((int) (4.5 * fs), 4800, 12000, 50.0, 0.02));
    EXPECT_EQ (learn.status().hits, 10);

    juce::XmlElement parent ("TAVOParams");
    learn.rig.processor->writeLearnProfile (parent);
    return parent;
}

/** Kicks unlike the learned ones (higher, shorter, with a click): Kick's own score accepts them. */
Signal otherKicks()
{
    auto s = kickHits ((int) (3.0 * fs), 4800, 12000, 95.0, 0.03);

    for (int start = 4800; start < (int) s.size(); start += 12000)
        addSine (s, fs, 700.0, 0.15, start, start + 480, 0.003);

    return s;
}

/** The gate alone ("Debleed" 0), with the profile's influence at its strongest. */
Signal processWith (const juce::XmlElement* profile, float mode, bool learnSwitch, const Signal& input)
{
    EngineRig rig (fs, { { "Mode", mode }, { "Mixing", 0.0f }, { "Threshold", -30.0f }, { "Reduction", -60.0f },
                         { "Debleed", 0.0f } });
    rig.processor->setLearnEnabled (learnSwitch);
    rig.processor->setInfluence (200.0f);

    if (profile != nullptr)
        rig.processor->readLearnProfile (*profile);

    return rig.runMono (input);
}

int firstOpening (const Signal& output)
{
    for (int i = 0; i < (int) output.size(); ++i)
        if (std::abs (output[(size_t) i]) > 0.01f)
            return i;

    return -1;
}

TEST (LearnEndToEnd, TheProfileCountsOnlyInItsModeAndWhileTheLearnSwitchIsOn)
{
    const auto profile = learnedKickProfile();
    const auto input = otherKicks();

    const auto withoutProfile = processWith (nullptr, 1.0f, true, input);
    const auto profileOn = processWith (&profile, 1.0f, true, input);
    const auto profileOff = processWith (&profile, 1.0f, false, input);

    // The profile can only lower the decision value and veto a hit: the decision changes, and the
    // gate opens no earlier and passes no more than without it.
    EXPECT_NE (profileOn, withoutProfile);
    ASSERT_GT (firstOpening (withoutProfile), 0);
    EXPECT_GE (firstOpening (profileOn), firstOpening (withoutProfile));
    EXPECT_LE (rms (profileOn, 0, (int) input.size()), rms (withoutProfile, 0, (int) input.size()));

    // With the switch off, or in another mode, the profile changes nothing at all.
    EXPECT_EQ (profileOff, withoutProfile);

    for (const auto mode : { 0.0f, 2.0f, 3.0f })
        EXPECT_EQ (processWith (&profile, mode, true, input), processWith (nullptr, mode, true, input)) << "mode " << mode;
}

} // namespace
