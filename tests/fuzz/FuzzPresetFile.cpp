// A preset file in the user's preset folder, loaded the way the preset menu loads one: by its path,
// through the processor's preset manager, which hands the file's learned profile to the processor.

#include "FuzzSupport.h"

using namespace tavo::fuzz;

namespace
{
    juce::MemoryBlock sessionOf (TAVOAPAudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialiseProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = processorUnderTest();
    auto& presets = *processor.getPresetManager();
    TAVO_FUZZ_CHECK (presets.userFolder.isDirectory());

    const auto file = presets.userFolder.getChildFile ("Fuzzed.zor");
    const auto copy = presets.userFolder.getChildFile ("Fuzzed Copy.zor");
    TAVO_FUZZ_CHECK (file.replaceWithData (data, size));

    const auto before = sessionOf (processor);
    const auto loaded = presets.loadPresetFile (presets.resolvePresetFile ("User/Fuzzed"));

    if (! loaded)
    {
        // A refused file changes nothing.
        TAVO_FUZZ_CHECK (sessionOf (processor) == before);
    }
    else
    {
        processor.setSlotPresetAndBaseline (0, "User/Fuzzed", false, false, {});
        processor.captureSlotBaseline (0);
        checkAcceptedInput (processor);

        // What was loaded can be saved as a user preset and loaded again.
        TAVO_FUZZ_CHECK (presets.writeUserPresetFile ("Fuzzed Copy").wasOk());
        TAVO_FUZZ_CHECK (presets.loadPresetFile (presets.resolvePresetFile ("User/Fuzzed Copy")));
        checkParameters (processor);
        runAudio (processor, 1);
    }

    copy.deleteFile();
    file.deleteFile();
    restoreFreshState();
    return 0;
}
