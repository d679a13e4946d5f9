// The session state a host hands back to the plug-in (setStateInformation), then what a host and
// the editor do with the instance afterwards, so that a bad state that survives loading shows too.

#include "FuzzSupport.h"

#include <limits>

using namespace tavo::fuzz;

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialiseProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return -1;

    auto& processor = processorUnderTest();

    // Hosts restore a session into a running instance as well as into one that is not prepared
    // (a project being opened); the input's length picks which, so that a finding reproduces.
    const auto restoreWhileReleased = (size % 2) == 1;

    if (restoreWhileReleased)
        processor.releaseResources();

    processor.setStateInformation (data, (int) size);

    if (restoreWhileReleased)
        processor.prepareToPlay (sampleRate, blockSize);

    checkAcceptedInput (processor);

    // The A/B buttons and the copy between the slots.
    processor.switchToStateB();
    checkParameters (processor);
    runAudio (processor, 1);
    juce::MemoryBlock slotState;
    processor.getSlotStateBlob (0, slotState);
    processor.switchToStateA();
    checkParameters (processor);
    processor.copySlotState (1, 0);
    processor.getSlotStateBlob (1, slotState);
    (void) processor.isSlotDirty (0);
    (void) processor.isSlotDirty (1);
    pumpMessages();
    checkParameters (processor);

    // The session the instance writes now is one it takes back.
    const auto saved = checkedSessionState (processor);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    checkParameters (processor);
    runAudio (processor, 1);

    restoreFreshState();
    return 0;
}
