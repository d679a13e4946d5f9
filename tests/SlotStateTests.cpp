/*
 * Tests for the two A/B slots of TAVOAPAudioProcessor. Each slot has a stored state blob, a preset
 * path, a modified flag and an optional baseline of 13 normalised values. The tests drive the live
 * parameters through helper setters and then read back the blobs, the live values and the flags. A
 * modified flag is judged only after settle() or pumpUntil() has run, because changes are judged
 * on the message thread. Capturing a baseline opens a window in which changes are dropped, so
 * tests that need tracking wait for that window to close first.
 */
#include <gtest/gtest.h>

#include "SlotTestHelpers.h"
#include "processor/state/SlotBaseline.h"
#include "processor/state/SlotState.h"

#include <cmath>
#include <thread>

namespace
{

using namespace tavo::test;
namespace IDs = tavo::ParamIDs;

// Slot indices as the processor's slot methods take them: 0 is A, 1 is B.
constexpr int slotA = 0;
constexpr int slotB = 1;

/** A prepared processor: slot B was seeded with the live state by the first prepare. */
struct PreparedProcessor
{
    // The first prepare seeds the inactive slot. A is active on a fresh processor, so this fills
    // stateB with the default live values that later tests rely on, such as threshold -24 and hold
    // 50.
    PreparedProcessor()     { processor.prepareToPlay (48000.0, 512); }
    // Pairs with the prepare in the constructor, so every fixture leaves the processor released.
    ~PreparedProcessor()    { processor.releaseResources(); }

    /** Takes the live values as the slot's baseline, as a preset load does, and lets the 200 ms
        in which changes are ignored pass. */
    void takeBaselineAndWait (int slot)
    {
        // Opens the suppression window that isDirtyTrackingSuppressed() reports.
        processor.captureSlotBaseline (slot);
        // A failing ASSERT inside this void helper returns only from the helper. The calling test
        // keeps running but is marked failed.
        ASSERT_TRUE (waitForTrackingWindow (processor));
    }

    TAVOAPAudioProcessor processor;
};

//==============================================================================
TEST (SlotState, ValuesCountAsEqualWhenTheyShowTheSameText)
{
    // No prepare is needed, because valuesEqualForDisplay reads only the parameter layout in
    // apvts.
    TAVOAPAudioProcessor processor;

    // baseline and value are real parameter values. They are normalised before comparing, and
    // equal is the expected verdict.
    struct Row { const char* id; float baseline; float value; bool equal; };

    // Threshold is compared at two decimals, so -24.004 rounds to -24.00 while -24.006 shows
    // -24.01. Hold shows whole numbers, so 50.4 matches 50 and 50.6 shows 51. In shows -0.001 as
    // 0.00, so it matches 0.
    const Row rows[] {
        { IDs::threshold, -24.0f,  -24.004f, true  },
        { IDs::threshold, -24.0f,  -24.006f, false },
        { IDs::hold,       50.0f,   50.4f,   true  },
        { IDs::hold,       50.0f,   50.6f,   false },
        { IDs::in,          0.0f,   -0.001f, true  },
        { IDs::in,          0.0f,   -0.006f, false },
        { IDs::out,        12.0f,   12.004f, true  },
        { IDs::tail,      100.0f,  100.4f,   true  },
        { IDs::tail,      100.0f,  101.0f,   false },
        { IDs::scLpfFreq, 20000.0f, 19999.6f, true },
        { IDs::mode,        1.0f,    2.0f,   false },
        { IDs::bypass,      0.0f,    1.0f,   false },
    };

    for (const auto& row : rows)
    {
        // normalised is the helper that maps a real value into the parameter's 0..1 range.
        const auto a = normalised (processor, row.id, row.baseline);
        const auto b = normalised (processor, row.id, row.value);
        // The streamed id and values name the failing row in the test output.
        EXPECT_EQ (tavo::valuesEqualForDisplay (processor.apvts, row.id, a, b), row.equal)
            << row.id << " " << row.baseline << " against " << row.value;
    }

    // An unknown id has no display text, so a plain numeric tolerance decides. A difference of
    // 0.0000005 passes and 0.00001 fails.
    EXPECT_TRUE (tavo::valuesEqualForDisplay (processor.apvts, "NoSuchParam", 0.5f, 0.5000005f));
    EXPECT_FALSE (tavo::valuesEqualForDisplay (processor.apvts, "NoSuchParam", 0.5f, 0.50001f));
}

TEST (SlotState, ComparisonTextsMatchTheDisplay)
{
    // A small negative value is expected to print as 0.00 with no minus sign, so it compares equal
    // to an exact zero.
    EXPECT_EQ (tavo::formatValueForCompare (IDs::in, -0.001), "0.00");
    EXPECT_EQ (tavo::formatValueForCompare (IDs::threshold, -24.006), "-24.01");
    EXPECT_EQ (tavo::formatValueForCompare (IDs::hold, 50.6), "51");
    EXPECT_EQ (tavo::formatValueForCompare (IDs::mode, 2.0), "2");
}

TEST (SlotState, TheModifiedFlagFollowsTheDisplayedValues)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    // Fixes known threshold and hold values before they are taken as slot A's baseline.
    setRealValue (processor, IDs::threshold, -24.0f);
    setRealValue (processor, IDs::hold, 50.0f);
    fixture.takeBaselineAndWait (slotA);

    struct Step { const char* id; float value; bool modified; };

    // The steps run in order, each starting from the value the previous one left. A step that
    // returns to the baseline value expects the flag to clear again, so the flag is recomputed
    // each time rather than latched.
    const Step steps[] {
        { IDs::threshold, -24.004f, false },
        { IDs::threshold, -24.006f, true  },
        { IDs::threshold, -24.0f,   false },
        { IDs::hold,       50.4f,   false },
        { IDs::hold,       50.6f,   true  },
        { IDs::hold,       50.0f,   false },
    };

    for (const auto& step : steps)
    {
        setRealValue (processor, step.id, step.value);
        // Lets the pending change judgement run before the flag is read.
        settle();
        EXPECT_EQ (processor.isSlotDirty (slotA), step.modified) << step.id << " " << step.value;
        // Slot B is inactive, so edits to the live values never mark it.
        EXPECT_FALSE (processor.isSlotDirty (slotB));
    }
}

TEST (SlotState, ChangesWithinTheWindowAfterABaselineAreDropped)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    // Captured without waiting, so the suppression window is still open for the edit below.
    processor.captureSlotBaseline (slotA);
    EXPECT_TRUE (processor.isDirtyTrackingSuppressed());

    // Made inside the window, so the test expects it to leave slot A unmarked.
    setRealValue (processor, IDs::threshold, -40.0f);
    settle();
    EXPECT_FALSE (processor.isSlotDirty (slotA));

    // Dropped, not deferred: the end of the window alone changes nothing.
    ASSERT_TRUE (waitForTrackingWindow (processor));
    // Pumping after the window has closed must not replay the dropped change.
    settle();
    EXPECT_FALSE (processor.isSlotDirty (slotA));

    // This is the first change after the window, so it is judged and marks slot A.
    setRealValue (processor, IDs::hold, 80.0f);
    settle();
    EXPECT_TRUE (processor.isSlotDirty (slotA));
}

TEST (SlotState, ParameterChangesOnAnotherThreadAreJudgedOnTheMessageThread)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    fixture.takeBaselineAndWait (slotA);

    // The write happens off the message thread. The thread is joined before any flag is read.
    std::thread automation ([&] { setRealValue (processor, IDs::threshold, -30.0f); });
    automation.join();

    // pumpUntil keeps running the message loop until the predicate holds, and returns whether it
    // ever did.
    EXPECT_TRUE (pumpUntil ([&] { return processor.isSlotDirty (slotA); }));
}

TEST (SlotState, WithoutABaselineASlotIsNeverModified)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    // No baseline was ever captured for slot A in this test.
    setRealValue (processor, IDs::threshold, -50.0f);
    settle();
    // Even an explicit recomputation leaves the flag false when the slot has no baseline.
    processor.updateDirtyFlag (slotA);
    EXPECT_FALSE (processor.isSlotDirty (slotA));
}

//==============================================================================
TEST (SlotState, OnlyTheFirstPrepareSeedsTheInactiveSlot)
{
    // Nothing is prepared yet, so both slot blobs start empty.
    TAVOAPAudioProcessor processor;
    EXPECT_TRUE (processor.stateB.isEmpty());

    setRealValue (processor, IDs::threshold, -33.0f);
    // This first prepare stores the live state into the inactive slot B. Slot A is the live one
    // and stays empty.
    processor.prepareToPlay (44100.0, 256);

    EXPECT_TRUE (processor.initialCaptureDone.load());
    EXPECT_TRUE (processor.stateA.isEmpty());
    ASSERT_TRUE (processor.isCompatibleStateBlob (processor.stateB));
    EXPECT_EQ (paramText (processor.stateB, IDs::threshold).getFloatValue(), -33.0f);
    // The bypass parameter is left out of the stored blob.
    EXPECT_TRUE (paramText (processor.stateB, IDs::bypass).isEmpty());

    // A copy is kept to prove that a second prepare, after a release and with a different live
    // threshold, does not reseed slot B.
    const auto seeded = processor.stateB;
    setRealValue (processor, IDs::threshold, -10.0f);
    processor.releaseResources();
    processor.prepareToPlay (48000.0, 512);

    EXPECT_EQ (processor.stateB, seeded);
}

TEST (SlotState, WithSlotBActiveTheFirstPrepareSeedsSlotA)
{
    TAVOAPAudioProcessor processor;
    // Making B active before the first prepare turns A into the inactive slot, so the seed lands
    // in A.
    processor.isStateA = false;

    processor.prepareToPlay (44100.0, 256);

    EXPECT_TRUE (processor.isCompatibleStateBlob (processor.stateA));
    EXPECT_TRUE (processor.stateB.isEmpty());
}

//==============================================================================
TEST (SlotState, SwitchingKeepsEachSlotsValues)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    // Stores the live values into A and applies B's seeded defaults, which is why threshold reads
    // -24.
    processor.switchToStateB();
    EXPECT_FALSE (processor.getIsStateA());
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -24.0f);

    // This edit belongs to B and must come back only when B is applied again.
    setRealValue (processor, IDs::threshold, -30.0f);
    processor.switchToStateA();
    EXPECT_TRUE (processor.getIsStateA());
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -24.0f);

    // Hold is changed while A is active, so B still holds its seeded 50.
    setRealValue (processor, IDs::hold, 120.0f);
    processor.switchToStateB();
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -30.0f);
    EXPECT_FLOAT_EQ (realValue (processor, IDs::hold), 50.0f);

    processor.switchToStateA();
    EXPECT_FLOAT_EQ (realValue (processor, IDs::hold), 120.0f);
}

TEST (SlotState, SwitchingToAnEmptySlotOnlyChangesTheActiveSlot)
{
    // This processor is never prepared, so slot B has no blob.
    TAVOAPAudioProcessor processor;
    setRealValue (processor, IDs::threshold, -31.0f);

    // With B empty, the switch still saves the live values into A and flips the active flag.
    // Nothing is applied, so the live threshold stays at -31.
    processor.switchToStateB();

    EXPECT_FALSE (processor.getIsStateA());
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -31.0f);
    EXPECT_EQ (paramText (processor.stateA, IDs::threshold).getFloatValue(), -31.0f);
}

TEST (SlotState, TheLiveBypassSurvivesSwitchCopyAndReset)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    // Bypass is a live setting. Switching slots is expected to carry it over unchanged in both
    // directions.
    setRealValue (processor, IDs::bypass, 1.0f);
    processor.switchToStateB();
    EXPECT_EQ (realValue (processor, IDs::bypass), 1.0f);

    setRealValue (processor, IDs::bypass, 0.0f);
    processor.switchToStateA();
    EXPECT_EQ (realValue (processor, IDs::bypass), 0.0f);

    setRealValue (processor, IDs::bypass, 1.0f);
    // Copying B onto the active slot A applies B's state, yet the live bypass of 1 is kept.
    ASSERT_TRUE (processor.copySlotState (slotB, slotA));
    EXPECT_EQ (realValue (processor, IDs::bypass), 1.0f);

    // Resetting the active slot to defaults also keeps the live bypass.
    ASSERT_TRUE (processor.resetSlotToDefault (slotA));
    EXPECT_EQ (realValue (processor, IDs::bypass), 1.0f);

    // Neither stored blob ever gains a bypass entry.
    for (const auto* blob : { &processor.stateA, &processor.stateB })
        EXPECT_TRUE (paramText (*blob, IDs::bypass).isEmpty());
}

TEST (SlotState, TheModifiedFlagLandsOnTheSlotTheUserIsIn)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    // Slot B holds the defaults it was seeded with, and that is its baseline.
    processor.captureSlotBaseline (slotB);

    // Load another state into A and take it as A's baseline, as a preset load does.
    setRealValue (processor, IDs::threshold, -40.0f);
    // The hold and mode writes give A a state that differs from B's defaults, so a wrongly
    // attributed change would show up as a modified flag.
    setRealValue (processor, IDs::hold, 150.0f);
    setRealValue (processor, IDs::mode, 1.0f);
    fixture.takeBaselineAndWait (slotA);

    // Each slot's content matches its own baseline. Switching in either direction must therefore
    // leave both slots clean, which can only happen if the applied values are judged against the
    // slot that just became active.
    processor.switchToStateB();
    settle();
    EXPECT_FALSE (processor.isSlotDirty (slotA));
    EXPECT_FALSE (processor.isSlotDirty (slotB));

    processor.switchToStateA();
    settle();
    EXPECT_FALSE (processor.isSlotDirty (slotA));
    EXPECT_FALSE (processor.isSlotDirty (slotB));

    // The editor's own order (apply first, then flip the active flag) ends the same way.
    processor.captureStateBlob (processor.stateA);
    // The active flag flips after the apply but before settle(). The changes from the apply are
    // therefore judged while B is already active, and match B's baseline.
    processor.applyStateBlob (processor.stateB, false);
    processor.isStateA = false;
    settle();
    EXPECT_FALSE (processor.isSlotDirty (slotA));
    EXPECT_FALSE (processor.isSlotDirty (slotB));
}

TEST (SlotState, EditsMadeJustBeforeASwitchMarkTheSlotThatWasLeft)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    fixture.takeBaselineAndWait (slotA);

    // The edit is made while A is active and is judged only after the switch.
    setRealValue (processor, IDs::threshold, -45.0f);
    processor.switchToStateB();
    settle();

    // The pending edit is charged to A, the slot it was made in, not to B, which is active by the
    // time it is judged.
    EXPECT_TRUE (processor.isSlotDirty (slotA));
    EXPECT_FALSE (processor.isSlotDirty (slotB));
}

//==============================================================================
TEST (SlotState, CopyingGivesTheTargetTheSourcesStatePathFlagAndBaseline)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    setRealValue (processor, IDs::threshold, -41.0f);
    // The third argument sets the modified flag and the fourth whether the 13 values are kept as a
    // baseline. The path is expected to come back trimmed.
    processor.setSlotPresetAndBaseline (slotA, "  User/Drums  ", true, true, std::vector<float> (13, 0.25f));
    // Set after the path and baseline, so the copy below should still leave bypass out of B's
    // blob.
    setRealValue (processor, IDs::bypass, 1.0f);

    // The copy carries A's live state without bypass, the trimmed path, the modified flag and all
    // 13 baseline values.
    ASSERT_TRUE (processor.copySlotState (slotA, slotB));

    EXPECT_EQ (paramText (processor.stateB, IDs::threshold).getFloatValue(), -41.0f);
    EXPECT_TRUE (paramText (processor.stateB, IDs::bypass).isEmpty());
    EXPECT_EQ (processor.getSlotPresetPath (slotB), "User/Drums");
    EXPECT_TRUE (processor.isSlotDirty (slotB));
    EXPECT_TRUE (processor.hasSlotBaseline (slotB));
    EXPECT_EQ (processor.getSlotBaselineValue (slotB, 7), 0.25f);

    // Applying the copied state restores threshold -41, while the live bypass of 1 stays.
    processor.switchToStateB();
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -41.0f);
    EXPECT_EQ (realValue (processor, IDs::bypass), 1.0f);
}

TEST (SlotState, CopyingOntoItselfOrFromAnEmptySlot)
{
    TAVOAPAudioProcessor processor;

    // A self-copy returns true and changes nothing. The call with index -4 is also expected to
    // succeed and leave A's blob empty.
    EXPECT_TRUE (processor.copySlotState (slotA, slotA));
    EXPECT_TRUE (processor.copySlotState (-4, 0));
    EXPECT_TRUE (processor.stateA.isEmpty());

    // Slot B was never seeded: there is nothing to copy.
    EXPECT_FALSE (processor.copySlotState (slotB, slotA));
    EXPECT_EQ (processor.getSlotPresetPath (slotA), "Factory/Default");
}

TEST (SlotState, ResettingTheActiveSlotRestoresTheDefaults)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    setRealValue (processor, IDs::threshold, -50.0f);
    setRealValue (processor, IDs::mode, 3.0f);
    setRealValue (processor, IDs::bypass, 1.0f);
    // Gives the slot a non-default path, a modified flag and a baseline of 0.9s, all of which the
    // reset must replace.
    processor.setSlotPresetAndBaseline (slotA, "User/Old", true, true, std::vector<float> (13, 0.9f));

    // Resets the active slot. The live parameters go back to their defaults (bypass excepted), the
    // path goes back to Factory/Default, and the baseline is recaptured from the new values. Index
    // 2 of that baseline holds threshold's normalised default.
    ASSERT_TRUE (processor.resetSlotToDefault (slotA));
    settle();

    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -24.0f);
    EXPECT_FLOAT_EQ (realValue (processor, IDs::hold), 50.0f);
    EXPECT_EQ (realValue (processor, IDs::mode), 0.0f);
    EXPECT_EQ (realValue (processor, IDs::mixing), 1.0f);
    EXPECT_EQ (realValue (processor, IDs::bypass), 1.0f);
    EXPECT_EQ (processor.getSlotPresetPath (slotA), "Factory/Default");
    EXPECT_FALSE (processor.isSlotDirty (slotA));
    EXPECT_TRUE (processor.hasSlotBaseline (slotA));
    EXPECT_FLOAT_EQ (processor.getSlotBaselineValue (slotA, 2), normalised (processor, IDs::threshold, -24.0f));
    EXPECT_EQ (processor.getSlotBaselineValue (slotA, 12), 0.0f);

    // The reset state carries no "Bypass", so with it on the next tracked change marks the slot.
    ASSERT_TRUE (waitForTrackingWindow (processor));
    // These writes only put back the default values. The slot ends up marked because of the live
    // bypass, as the comment above explains.
    setRealValue (processor, IDs::threshold, -24.0f);
    setRealValue (processor, IDs::hold, 50.0f);
    settle();
    EXPECT_TRUE (processor.isSlotDirty (slotA));
}

TEST (SlotState, ResettingTheInactiveSlotLeavesTheLiveValues)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    setRealValue (processor, IDs::threshold, -50.0f);
    // Index 7 is expected to act on slot B, the inactive one. B is rewritten to defaults with a
    // fresh baseline, while the live threshold of -50 stays.
    ASSERT_TRUE (processor.resetSlotToDefault (7));

    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -50.0f);
    EXPECT_EQ (paramText (processor.stateB, IDs::threshold).getFloatValue(), -24.0f);
    EXPECT_EQ (processor.getSlotPresetPath (slotB), "Factory/Default");
    EXPECT_TRUE (processor.hasSlotBaseline (slotB));
}

//==============================================================================
TEST (SlotState, BaselineText)
{
    TAVOAPAudioProcessor processor;

    // baselineToText joins all 13 values with commas, at nine decimals each.
    processor.setSlotPresetAndBaseline (slotB, {}, false, true, std::vector<float> (13, 0.5f));
    EXPECT_EQ (processor.baselineToText (slotB),
               "0.500000000,0.500000000,0.500000000,0.500000000,0.500000000,0.500000000,0.500000000,"
               "0.500000000,0.500000000,0.500000000,0.500000000,0.500000000,0.500000000");

    struct Row { const char* text; std::array<float, 4> firstValues; };

    // An empty field is skipped rather than read as 0, so 0.3 lands third. Unparsable text and 1e3
    // read as 0. Values past the 13th are dropped, values above 1 are kept as written, and missing
    // entries are 0.
    const Row rows[] {
        { "0.1,0.2,,0.3",               { 0.1f, 0.2f, 0.3f, 0.0f } },
        { " 0.25 , abc , 1e3 , -0.5 ",  { 0.25f, 0.0f, 0.0f, -0.5f } },
        { "1.5,2,3,4,5,6,7,8,9,10,11,12,13,14,15", { 1.5f, 2.0f, 3.0f, 4.0f } },
        { "",                           { 0.0f, 0.0f, 0.0f, 0.0f } },
    };

    for (const auto& row : rows)
    {
        // Each row overwrites the whole baseline, so no value carries over from the previous row.
        processor.baselineFromText (slotA, row.text);

        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (processor.getSlotBaselineValue (slotA, i), row.firstValues[(size_t) i]) << row.text;

        for (int i = 4; i < 12; ++i)
            EXPECT_EQ (processor.getSlotBaselineValue (slotA, i), juce::String (row.text).startsWith ("1.5") ? (float) i + 1.0f : 0.0f)
                << row.text;
    }

    // Parsing text fills the values but does not mark the slot as having a baseline.
    EXPECT_FALSE (processor.hasSlotBaseline (slotA));
}

TEST (SlotState, PathAndBaselineAreClampedAndDefaulted)
{
    TAVOAPAudioProcessor processor;

    // An empty path falls back to Factory/Default. Values are clamped into 0..1, so -1 becomes 0
    // and 2 becomes 1, and entries past the three given read 0.
    processor.setSlotPresetAndBaseline (slotA, "", true, true, { -1.0f, 2.0f, 0.3f });
    EXPECT_EQ (processor.getSlotPresetPath (slotA), "Factory/Default");
    EXPECT_TRUE (processor.isSlotDirty (slotA));
    EXPECT_EQ (processor.getSlotBaselineValue (slotA, 0), 0.0f);
    EXPECT_EQ (processor.getSlotBaselineValue (slotA, 1), 1.0f);
    EXPECT_FLOAT_EQ (processor.getSlotBaselineValue (slotA, 2), 0.3f);
    EXPECT_EQ (processor.getSlotBaselineValue (slotA, 3), 0.0f);

    // Modified only with a baseline.
    processor.setSlotPresetAndBaseline (slotA, "User/X", true, false, {});
    EXPECT_FALSE (processor.isSlotDirty (slotA));
    EXPECT_FALSE (processor.hasSlotBaseline (slotA));
}

//==============================================================================
TEST (SlotState, StoringRefusesStatesThatAreNotOurs)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    // Each refused store must leave B's blob exactly as it is now.
    const auto before = processor.stateB;
    juce::MemoryBlock garbage ("not a state at all", 18);

    // Refused inputs are an empty block, bytes that are not a state, a state with another root
    // tag, and a tag that only starts with this plugin's tag.
    const juce::MemoryBlock refused[] {
        {},
        garbage,
        makeStateBlob ("OtherPlugin", { { IDs::threshold, "-50" } }),
        makeStateBlob ("tavoparamsX", { { IDs::threshold, "-50" } }),
    };

    for (const auto& blob : refused)
    {
        EXPECT_FALSE (processor.isCompatibleStateBlob (blob));
        EXPECT_FALSE (processor.setSlotStateBlob (slotB, blob));
        EXPECT_EQ (processor.stateB, before);
    }
}

TEST (SlotState, ApplyingAStateOfAnotherTypeChangesNothing)
{
    TAVOAPAudioProcessor processor;
    setRealValue (processor, IDs::threshold, -20.0f);

    // A state of another type must neither retype the tree nor change any value.
    processor.applyStateBlob (makeStateBlob ("OtherPlugin", { { IDs::threshold, "-50" } }), false);

    EXPECT_EQ (processor.apvts.state.getType().toString(), "TAVOParams");
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -20.0f);

    // The tree keeps its type, so our own states still load.
    processor.applyStateBlob (makeStateBlob ("TAVOParams", { { IDs::threshold, "-50" } }), false);
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -50.0f);
}

TEST (SlotState, StoringIntoTheActiveSlotAppliesItAndJudgesItAgainstTheBaseline)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    // B's baseline is taken from its seeded defaults.
    processor.captureSlotBaseline (slotB);
    setRealValue (processor, IDs::bypass, 1.0f);

    // The blob changes threshold and carries a bypass entry, which must not reach the live bypass.
    const auto blob = makeStateBlob ("TAVOParams", { { IDs::threshold, "-12" }, { IDs::bypass, "0" } });

    // B is inactive, so the blob is only stored. The live threshold stays -24, and B counts as
    // modified against its default baseline.
    ASSERT_TRUE (processor.setSlotStateBlob (slotB, blob));
    EXPECT_TRUE (processor.isSlotDirty (slotB));
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -24.0f);

    // A is active, so the blob is applied live. Threshold becomes -12, and the live bypass stays 1
    // despite the blob's 0.
    ASSERT_TRUE (processor.setSlotStateBlob (slotA, blob));
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -12.0f);
    EXPECT_EQ (realValue (processor, IDs::bypass), 1.0f);
}

TEST (SlotState, ValuesThatAreNotFiniteNeverReachAParameter)
{
    TAVOAPAudioProcessor processor;
    setRealValue (processor, IDs::threshold, -20.0f);
    setRealValue (processor, IDs::hold, 80.0f);
    setRealValue (processor, IDs::out, 3.0f);

    // NaN, infinity and 1e300 (beyond float range) are each skipped, leaving the earlier live
    // value. The finite in value of 6 is still applied.
    processor.applyStateBlob (makeStateBlob ("TAVOParams", { { IDs::threshold, "nan" },
                                                             { IDs::hold, "inf" },
                                                             { IDs::out, "1e300" },
                                                             { IDs::in, "6" } }), false);

    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -20.0f);
    EXPECT_FLOAT_EQ (realValue (processor, IDs::hold), 80.0f);
    EXPECT_FLOAT_EQ (realValue (processor, IDs::out), 3.0f);
    EXPECT_FLOAT_EQ (realValue (processor, IDs::in), 6.0f);

    // Reads the raw atomic values too, so no non-finite number slipped past the real-value view.
    for (const auto* id : { IDs::threshold, IDs::hold, IDs::out })
        EXPECT_TRUE (std::isfinite (*processor.apvts.getRawParameterValue (id))) << id;
}

TEST (SlotState, TheInactiveSlotsStateIsReadNormalised)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    // A hand-built blob with the isStateA attribute and a bypass PARAM, neither of which a
    // normalised slot state should contain.
    juce::XmlElement xml ("TAVOParams");
    xml.setAttribute ("isStateA", 1);
    xml.createNewChildElement ("PARAM")->setAttribute ("id", IDs::bypass);
    processor.stateB.reset();
    juce::AudioProcessor::copyXmlToBinary (xml, processor.stateB);

    juce::MemoryBlock out;
    // getSlotStateBlob is expected to return a cleaned copy, with the attribute and the bypass
    // child removed.
    ASSERT_TRUE (processor.getSlotStateBlob (slotB, out));
    const auto read = xmlOf (out);
    ASSERT_NE (read, nullptr);
    EXPECT_FALSE (read->hasAttribute ("isStateA"));
    EXPECT_EQ (read->getNumChildElements(), 0);

    // stripIsStateA edits the blob in place and removes the attribute from the stored B state
    // itself.
    processor.stripIsStateA (processor.stateB);
    EXPECT_FALSE (xmlOf (processor.stateB)->hasAttribute ("isStateA"));
}

} // namespace
