/*
 * Shows JUCE's generic parameter editor for the processor and tells the processor when the window
 * opens and closes.
 */
#include "TAVOAPAudioProcessorEditor.h"
#include "processor/TAVOAPAudioProcessor.h"

TAVOAPAudioProcessorEditor::TAVOAPAudioProcessorEditor (TAVOAPAudioProcessor& p)
    : juce::GenericAudioProcessorEditor (p), processor (p)
{
    processor.noteEditorOpened();
}

TAVOAPAudioProcessorEditor::~TAVOAPAudioProcessorEditor()
{
    processor.noteEditorClosed();
}
