#include "editor/TAVOAPAudioProcessorEditor.h"
#include "processor/TAVOAPAudioProcessor.h"

// The preset browser, the state menu and the learn panel's texts are not part of the window yet:
// their operations do nothing so far.

void TAVOAPAudioProcessorEditor::showPresetBrowser() {}
void TAVOAPAudioProcessorEditor::closePresetBrowser() {}
void TAVOAPAudioProcessorEditor::rescanPresetList() {}
void TAVOAPAudioProcessorEditor::stepPreset (int) {}
void TAVOAPAudioProcessorEditor::loadPresetByPath (const juce::String&) {}
void TAVOAPAudioProcessorEditor::showStateMenu (int, juce::Component&) {}
void TAVOAPAudioProcessorEditor::closeStateMenu() {}
void TAVOAPAudioProcessorEditor::refreshLearnPanel() {}
