// A host scanning its plug-ins at start-up: fifty instances of each built bundle created and
// destroyed in a row through the format's own wrapper, each installing the factory presets.
// Memory must come back and the user's preset folder must stay as it was.

#include "FileTree.h"
#include "HostedPluginTest.h"

#include <malloc.h>

namespace tavo::host
{
namespace
{

std::size_t heapBytesInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/** The folder the plug-in installed its presets in, found by its default preset. */
juce::File findPresetRoot()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    for (const auto& entry : juce::RangedDirectoryIterator (home, true, "Default.zor", juce::File::findFiles))
        if (entry.getFile().getParentDirectory().getFileName() == "Factory")
            return entry.getFile().getParentDirectory().getParentDirectory();

    return {};
}

class EachFormatScan : public HostedPluginTest,
                       public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override   { loadPlugin (GetParam()); }

    /** What a scan does with one instance: create it, look at it, maybe run a block, drop it. */
    void scanOnce (bool runAudio)
    {
        auto instance = createInstance();
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->getName(), "TAVO");

        juce::MemoryBlock state;
        instance->getStateInformation (state);

        if (runAudio)
        {
            instance->prepareToPlay (48000.0, 256);
            juce::AudioBuffer<float> buffer (2, 256);
            buffer.clear();
            juce::MidiBuffer midi;
            instance->processBlock (buffer, midi);
            instance->releaseResources();
        }
    }
};

TEST_P (EachFormatScan, FiftyInstancesInARowGiveBackTheirMemoryAndLeaveThePresetsIntact)
{
    scanOnce (true);

    const auto presetRoot = findPresetRoot();
    ASSERT_TRUE (presetRoot.isDirectory()) << "the first instance installed no presets under HOME";

    // What a user keeps next to the factory presets.
    const auto userPreset = presetRoot.getChildFile ("User").getChildFile ("Scan Survivor.zor");
    ASSERT_TRUE (userPreset.create().wasOk());
    ASSERT_TRUE (userPreset.replaceWithText ("<TAVOParams/>"));
    ASSERT_TRUE (presetRoot.getChildFile ("notes.txt").replaceWithText ("room mics on 9 and 10"));

    const auto before = tavo::test::readFileTree (presetRoot);
    scanOnce (false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    const auto heapBefore = heapBytesInUse();

    for (int i = 0; i < 50; ++i)
    {
        scanOnce (i % 2 == 1);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    const auto growth = (long long) heapBytesInUse() - (long long) heapBefore;

    // A prepared instance holds about 1.7 MB (without a window it has no waveform ring), so
    // instances left behind, or a steady leak per instance, show over fifty scans.
    EXPECT_LT (growth, 2 * 1024 * 1024) << "the heap grew by " << growth << " bytes";

    tavo::test::expectSameFiles (before, tavo::test::readFileTree (presetRoot));
}

INSTANTIATE_TEST_SUITE_P (Scan, EachFormatScan, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return std::string (getTraits (info.param).name); });

} // namespace
} // namespace tavo::host
