#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "processor/TAVOAPAudioProcessor.h"

void TAVOAPAudioProcessorEditor::parameterChanged (const juce::String&, float)
{
}

void TAVOAPAudioProcessorEditor::handleAsyncUpdate()
{
}

void TAVOAPAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
}

void TAVOAPAudioProcessorEditor::componentVisibilityChanged (juce::Component&)
{
}

void TAVOAPAudioProcessorEditor::componentBeingDeleted (juce::Component&)
{
}

void TAVOAPAudioProcessorEditor::clearNavHoverAfterMenuClosed()
{
}

void TAVOAPAudioProcessorEditor::requestPresetLabelRefresh()
{
}

void TAVOAPAudioProcessorEditor::recaptureSlotBaseline (int)
{
}

void TAVOAPAudioProcessorEditor::refreshSlotFromProcessor (int)
{
}

void TAVOAPAudioProcessorEditor::updatePresetDisplay()
{
}

void TAVOAPAudioProcessorEditor::syncSlotBaseline (int)
{
}

void TAVOAPAudioProcessorEditor::suppressModifiedMarker()
{
}

bool TAVOAPAudioProcessorEditor::isModifiedMarkerSuppressed() const
{
    return false;
}

void TAVOAPAudioProcessorEditor::startBypassOverlayFade()
{
}

int TAVOAPAudioProcessorEditor::activeSlot() const noexcept
{
    return processor.getIsStateA() ? 0 : 1;
}
