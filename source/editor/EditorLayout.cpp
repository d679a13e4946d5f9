#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "processor/TAVOAPAudioProcessor.h"

void TAVOAPAudioProcessorEditor::resized()
{
}

void TAVOAPAudioProcessorEditor::layOutTopBar()
{
}

void TAVOAPAudioProcessorEditor::layOutMainArea()
{
}

void TAVOAPAudioProcessorEditor::layOutInfoPanel()
{
}

void TAVOAPAudioProcessorEditor::layOutAdvancedPanel()
{
}

void TAVOAPAudioProcessorEditor::layOutTuningPanel()
{
}

void TAVOAPAudioProcessorEditor::showTuningPage()
{
}

void TAVOAPAudioProcessorEditor::paint (juce::Graphics&)
{
}

void TAVOAPAudioProcessorEditor::visibilityChanged()
{
}
