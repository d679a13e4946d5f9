#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "FileTree.h"
#include "MessagePump.h"
#include "ScopedHome.h"
#include "processor/TAVOAPAudioProcessor.h"

// A host scanning its plug-ins creates an instance, asks it what it is, maybe runs a block, and
// destroys it, over and over, and each construction installs the factory presets again. Fifty of
// those in a row must give back the memory they took and leave the user's preset folder as it
// was.

namespace
{

using namespace tavo::test;

/** What a scan does with one instance. */
void scanOnce (bool runAudio)
{
    TAVOAPAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "TAVO");
    EXPECT_EQ (processor.getParameters().size(), 14);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    EXPECT_GT (state.getSize(), 0u);

    if (runAudio)
    {
        processor.prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        buffer.setSample (0, 10, 0.9f);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        processor.releaseResources();
    }
}

TEST (HostScan, FiftyInstancesInARowGiveBackTheirMemoryAndLeaveThePresetsIntact)
{
    const ScopedHome home;

    juce::File presetRoot;
    {
        // The first instance installs the presets; the user then saves one of their own.
        TAVOAPAudioProcessor first;
        auto* presets = first.getPresetManager();
        ASSERT_NE (presets, nullptr);
        presetRoot = presets->presetRoot;

        first.apvts.getParameter ("Threshold")->setValueNotifyingHost (0.25f);
        juce::String savedPath;
        ASSERT_TRUE (presets->saveUserPreset ("My Kick", savedPath).wasOk());
        EXPECT_EQ (savedPath, "User/My Kick");
    }

    // More of what a user keeps there: a folder of their own and a file that is not a preset.
    ASSERT_TRUE (presetRoot.getChildFile ("User/Live/Snare Room.zor").create().wasOk());
    ASSERT_TRUE (presetRoot.getChildFile ("User/Live/Snare Room.zor").replaceWithText ("<TAVOParams/>"));
    ASSERT_TRUE (presetRoot.getChildFile ("notes.txt").replaceWithText ("kit for the Tuesday session"));

    const auto before = tavo::test::readFileTree (presetRoot);
    ASSERT_TRUE (before.count ("Factory/Default.zor") == 1);
    ASSERT_TRUE (before.count ("User/My Kick.zor") == 1);

    // One scan of each kind first: JUCE's own singletons and caches are made once per process.
    scanOnce (false);
    scanOnce (true);
    pumpMessages (50);
    const auto heapBefore = getHeapBytesInUse();

    for (int i = 0; i < 50; ++i)
    {
        scanOnce (i % 2 == 1);
        pumpMessages (2);      // the host's message loop runs between instances
    }

    pumpMessages (50);
    const auto heapAfter = getHeapBytesInUse();

    // An instance prepared to play holds more than this (about 1.7 MB; without a window it has no
    // waveform ring), so a prepared instance left behind, a new one left behind every few scans,
    // or a steady leak per instance shows.
    const auto growth = (long long) heapAfter - (long long) heapBefore;
    EXPECT_LT (growth, 1024 * 1024) << "the heap grew by " << growth << " bytes";

    tavo::test::expectSameFiles (before, tavo::test::readFileTree (presetRoot));
}

} // namespace
