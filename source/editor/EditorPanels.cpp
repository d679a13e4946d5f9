#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "processor/TAVOAPAudioProcessor.h"

void TAVOAPAudioProcessorEditor::restackOverlays()
{
}

void TAVOAPAudioProcessorEditor::toggleInfoPanel()
{
}

void TAVOAPAudioProcessorEditor::hideInfoPanel()
{
}

void TAVOAPAudioProcessorEditor::toggleAdvancedPanel()
{
}

void TAVOAPAudioProcessorEditor::toggleTuningPanel()
{
}

void TAVOAPAudioProcessorEditor::fadeOutPanel (juce::Component&)
{
}

void TAVOAPAudioProcessorEditor::bringDialogHostToFront()
{
}

void TAVOAPAudioProcessorEditor::registerDialogHost (juce::Component*)
{
}

void TAVOAPAudioProcessorEditor::unregisterDialogHost (juce::Component*)
{
}

void TAVOAPAudioProcessorEditor::flashButton (juce::Component&, float)
{
}

void TAVOAPAudioProcessorEditor::flashSlotButton (int)
{
}
