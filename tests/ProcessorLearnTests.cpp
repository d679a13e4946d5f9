/*
 * Tests the learn feature: commands stored in learnCommand take effect at the next processBlock,
 * advanceLearnRun feeds one sample of detector output at a time, progress appears in learnStatus,
 * and profiles are written to and read from a TAVOParams XML element. LearningProcessor puts the
 * editor's side (commands, profile reading and writing) and the engine's side (captured hits) on
 * one prepared processor. A profile read from XML shows in the status at once, but scoring uses it
 * only after the next block, which several tests check. The last test checks that the audio-thread
 * side allocates nothing.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "MessagePump.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <memory>

namespace
{

constexpr double sampleRate = 48000.0;
// 60 ms plus 50 ms is 110 ms, and 0.11 s at 48000 Hz is 5280 samples.
constexpr int hitPeriodSamples = 5280;      // 60 ms window and 50 ms pause at 48 kHz

// The same frame is fed for every sample of a captured hit.
const LearnFrame steadyFrame { 0.6f, 0.3f, 0.1f, 0.2f, 1.0f, 300.0f, 0.4f };

/** A prepared processor in a given mode, with helpers for the editor's and the engine's side. */
struct LearningProcessor
{
    explicit LearningProcessor (int mode)
    {
        // The mode is set before prepareToPlay, so the run starts in the mode under test.
        setMode (mode);
        processor.prepareToPlay (sampleRate, 256);
    }

    void setMode (int mode)
    {
        auto* param = processor.apvts.getParameter ("Mode");
        param->setValueNotifyingHost (param->convertTo0to1 ((float) mode));
    }

    void processBlock()
    {
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    void command (int value)
    {
        // A stored command does nothing until a block runs, so each command is followed by one.
        processor.learnCommand.store (value);
        processBlock();
    }

    /** What the detector would do while hits keep arriving: one hit per 110 ms. */
    void captureHits (int count, int mode)
    {
        // One advanceLearnRun call per sample: 4 hits are 21120 calls.
        for (int i = 0; i < count * hitPeriodSamples; ++i)
            processor.advanceLearnRun (mode, true, steadyFrame);
    }

    LearnProfile writtenProfile()
    {
        // A fresh parent each time, so only what writeLearnProfile adds is read back.
        juce::XmlElement parent ("TAVOParams");
        processor.writeLearnProfile (parent);
        return learnProfileFromXml (parent.getChildByName ("LEARN_PROFILE"));
    }

    void readProfile (const LearnProfile& profile)
    {
        juce::XmlElement parent ("TAVOParams");
        // Wraps the profile as a LEARN_PROFILE child and hands the parent to readLearnProfile, as
        // a preset load would.
        parent.addChildElement (createLearnProfileXml (profile).release());
        processor.readLearnProfile (parent);
    }

    LearnStatusValues status() const     { return processor.learnStatus.load(); }

    TAVOAPAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 2, 256 };
};

LearnProfile snareProfile (int hits)
{
    LearnProfile profile;

    // Every hit uses mode 2 and only the fourth value grows by 10, so two profiles built with the
    // same count compare equal.
    for (int i = 0; i < hits; ++i)
        profile.addHit (2, 0.2f, 0.5f, 900.0f + 10.0f * (float) i, 0.3f, 0.1f, 0.8f);

    return profile;
}

//==============================================================================
TEST (ProcessorLearn, StartsWithNothingLearned)
{
    TAVOAPAudioProcessor processor;
    juce::XmlElement parent ("TAVOParams");
    processor.writeLearnProfile (parent);

    EXPECT_EQ (processor.learnStatus.load(), LearnStatusValues {});
    // Even with nothing learned, writing adds a LEARN_PROFILE element, and it reads back as an
    // empty profile.
    ASSERT_NE (parent.getChildByName ("LEARN_PROFILE"), nullptr);
    EXPECT_EQ (learnProfileFromXml (parent.getChildByName ("LEARN_PROFILE")), LearnProfile {});
}

TEST (ProcessorLearn, StartInKickEmptiesThePreviousProfileAndLearns)
{
    LearningProcessor learning (1);
    learning.readProfile (snareProfile (5));
    learning.processBlock();

    learning.command (learnCommandStart);

    // The block consumed the command and reset it to 0.
    EXPECT_EQ (learning.processor.learnCommand.load(), 0);
    // The fields run learning, hasProfile, hits, learnSeconds, profileMode and confidence: a start
    // in mode 1 drops the 5 hits read before.
    EXPECT_EQ (learning.status(), (LearnStatusValues { true, false, 0, 0.0f, 1, 0.0f }));
    EXPECT_EQ (learning.writtenProfile(), LearnProfile {});

    learning.captureHits (4, 1);

    const auto status = learning.status();
    EXPECT_TRUE (status.learning);
    EXPECT_EQ (status.hits, 4);
    EXPECT_EQ (status.profileMode, 1);
    EXPECT_EQ (learning.writtenProfile().hits, 4);
    // The confidence in the status is computed from the same profile that writing produces.
    EXPECT_FLOAT_EQ (status.confidencePercent, profileConfidencePercent (learning.writtenProfile()));
}

TEST (ProcessorLearn, StartInBasicLeavesTheProfileAlone)
{
    LearningProcessor learning (0);
    learning.readProfile (snareProfile (5));
    learning.processBlock();

    learning.command (learnCommandStart);

    // In mode 0 a start does not begin a run; the status keeps the 5-hit mode 2 profile.
    EXPECT_EQ (learning.status(), (LearnStatusValues { false, true, 5, 0.0f, 2, profileConfidencePercent (snareProfile (5)) }));
    EXPECT_EQ (learning.writtenProfile(), snareProfile (5));
}

TEST (ProcessorLearn, StopKeepsTheHitsAndSecondsAndClearForgetsEverything)
{
    LearningProcessor learning (2);
    learning.command (learnCommandStart);
    learning.captureHits (3, 2);

    learning.command (learnCommandStop);

    auto status = learning.status();
    EXPECT_FALSE (status.learning);
    EXPECT_TRUE (status.hasProfile);
    EXPECT_EQ (status.hits, 3);
    EXPECT_EQ (status.profileMode, 2);
    // The block that carried the start command counts as learning time too.
    EXPECT_NEAR (status.learnSeconds, 3 * 0.11f + 256.0f / 48000.0f, 0.001f);
    EXPECT_EQ (learning.writtenProfile().hits, 3);

    learning.command (learnCommandClear);

    // Clear resets the status to its defaults and empties the written profile.
    EXPECT_EQ (learning.status(), LearnStatusValues {});
    EXPECT_EQ (learning.writtenProfile(), LearnProfile {});
}

TEST (ProcessorLearn, UnknownCommandsDoNothing)
{
    LearningProcessor learning (1);
    learning.command (learnCommandStart);
    learning.captureHits (1, 1);
    const auto before = learning.status();

    // 7 and -1 are not commands, so each is consumed with no effect on the status.
    learning.command (7);
    learning.command (-1);

    EXPECT_EQ (learning.status(), before);
}

TEST (ProcessorLearn, AHitAsksForAnEditorRefresh)
{
    LearningProcessor learning (3);
    learning.command (learnCommandStart);
    // Pumped before the counter is attached, so any refresh from the start itself is not counted.
    tavo::test::pumpMessages();

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
        int messages = 0;
    } counter;

    learning.processor.addChangeListener (&counter);
    learning.captureHits (1, 3);

    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return counter.messages > 0; }));
    learning.processor.removeChangeListener (&counter);
}

TEST (ProcessorLearn, AChangeOfModeOrANewPrepareEndsTheRun)
{
    LearningProcessor learning (1);
    learning.command (learnCommandStart);
    learning.captureHits (2, 1);

    // A single sample in a different mode ends the run and keeps the 2 hits already taken.
    learning.processor.advanceLearnRun (2, true, steadyFrame);
    EXPECT_FALSE (learning.status().learning);
    EXPECT_EQ (learning.status().hits, 2);

    learning.command (learnCommandStart);
    ASSERT_TRUE (learning.status().learning);

    // A new prepare ends a run even at the same rate and block size.
    learning.processor.prepareToPlay (sampleRate, 256);
    EXPECT_FALSE (learning.status().learning);
}

//==============================================================================
TEST (ProcessorLearn, AProfileReadFromAFileIsShownAtOnceAndUsedFromTheNextBlock)
{
    LearningProcessor learning (2);
    auto& processor = learning.processor;

    learning.readProfile (snareProfile (6));

    EXPECT_EQ (learning.status(), (LearnStatusValues { false, true, 6, 0.0f, 2, profileConfidencePercent (snareProfile (6)) }));
    EXPECT_EQ (learning.writtenProfile(), snareProfile (6));
    // Until the next block, scoring still uses no profile, which gives 1.0.
    EXPECT_EQ (processor.scoreHitAgainstProfile (2, 0.9f, 0.05f, 80.0f, 0.0f, 0.6f, 0.1f), 1.0f);

    learning.processBlock();

    // After the block, a mode 2 hit unlike the snare hits scores below 0.5, while a mode 1 hit,
    // which the profile does not cover, still scores 1.0.
    EXPECT_LT (processor.scoreHitAgainstProfile (2, 0.9f, 0.05f, 80.0f, 0.0f, 0.6f, 0.1f), 0.5f);
    EXPECT_EQ (processor.scoreHitAgainstProfile (1, 0.9f, 0.05f, 80.0f, 0.0f, 0.6f, 0.1f), 1.0f);
}

TEST (ProcessorLearn, ReadingDuringARunEndsItAtTheNextBlock)
{
    LearningProcessor learning (1);
    learning.command (learnCommandStart);
    learning.captureHits (2, 1);

    learning.readProfile (snareProfile (4));
    // The block ends the run, so the hit captured after it is not added to the 4 read.
    learning.processBlock();
    learning.captureHits (1, 1);

    EXPECT_FALSE (learning.status().learning);
    EXPECT_EQ (learning.status().hits, 4);
    EXPECT_EQ (learning.writtenProfile(), snareProfile (4));
}

TEST (ProcessorLearn, ReadingWithoutAProfileClearsItAtTheNextBlock)
{
    LearningProcessor learning (2);
    learning.readProfile (snareProfile (5));
    learning.processBlock();

    {
        juce::XmlElement parent ("TAVOParams");
        // A parent with no LEARN_PROFILE child clears the status at once, while scoring keeps the
        // old profile until the next block.
        learning.processor.readLearnProfile (parent);
    }

    EXPECT_EQ (learning.status(), LearnStatusValues {});
    EXPECT_LT (learning.processor.scoreHitAgainstProfile (2, 0.9f, 0.05f, 80.0f, 0.0f, 0.6f, 0.1f), 0.5f);

    learning.processBlock();

    EXPECT_EQ (learning.processor.scoreHitAgainstProfile (2, 0.9f, 0.05f, 80.0f, 0.0f, 0.6f, 0.1f), 1.0f);
    EXPECT_EQ (learning.writtenProfile(), LearnProfile {});
}

TEST (ProcessorLearn, WritingLeavesExactlyOneProfileElement)
{
    LearningProcessor learning (2);
    learning.readProfile (snareProfile (3));

    juce::XmlElement parent ("TAVOParams");
    // A PARAM element and two old profiles are already there; writing replaces both profiles with
    // one and leaves PARAM alone.
    parent.createNewChildElement ("PARAM")->setAttribute ("id", "Threshold");
    parent.createNewChildElement ("LEARN_PROFILE")->setAttribute ("hits", 9);
    parent.createNewChildElement ("LEARN_PROFILE")->setAttribute ("hits", 8);

    learning.processor.writeLearnProfile (parent);

    EXPECT_EQ (parent.getNumChildElements(), 2);
    EXPECT_NE (parent.getChildByName ("PARAM"), nullptr);
    EXPECT_EQ (learnProfileFromXml (parent.getChildByName ("LEARN_PROFILE")), snareProfile (3));
}

TEST (ProcessorLearn, ProfilesTravelThroughThePresetCallbacksUnchanged)
{
    LearningProcessor source (1);
    source.command (learnCommandStart);
    source.captureHits (5, 1);

    juce::XmlElement parent ("TAVOParams");
    source.processor.writeLearnProfile (parent);
    // Passing through text shows that a profile survives the same round trip a preset file makes.
    const auto text = parent.toString();

    LearningProcessor target (1);
    target.processor.readLearnProfile (*juce::parseXML (text));

    EXPECT_EQ (target.writtenProfile(), source.writtenProfile());
}

//==============================================================================
TEST (ProcessorLearn, TheAudioThreadSideDoesNotAllocate)
{
    LearningProcessor learning (2);
    // The ring, the open editor and the pending profile are all set up before counting starts, so
    // what they allocate is not counted.
    learning.processor.prepareDisplayRing();
    learning.processor.noteEditorOpened();
    learning.readProfile (snareProfile (5));

    const tavo::test::ScopedAllocationCounter allocations;

    // This block takes the profile read earlier; then a whole run is started, fed, stopped and
    // cleared under the counter.
    learning.processBlock();                        // takes the pending profile
    learning.command (learnCommandStart);
    learning.captureHits (3, 2);
    learning.command (learnCommandStop);
    learning.command (learnCommandClear);
    learning.processor.resetLearnRun();

    const auto score = learning.processor.scoreHitAgainstProfile (2, 0.2f, 0.5f, 900.0f, 0.3f, 0.1f, 0.8f);

    EXPECT_EQ (allocations.getCount(), 0);
    // After the clear no profile is left, so even a hit matching the snare profile scores 1.0.
    EXPECT_EQ (score, 1.0f);
}

} // namespace
