#include "editor/TAVOAPAudioProcessorEditor.h"
#include "processor/TAVOAPAudioProcessor.h"

// The preset browser call-out, preset stepping and loading.

void TAVOAPAudioProcessorEditor::showPresetBrowser() {}
void TAVOAPAudioProcessorEditor::closePresetBrowser() {}
void TAVOAPAudioProcessorEditor::rescanPresetList() {}
void TAVOAPAudioProcessorEditor::stepPreset (int) {}
void TAVOAPAudioProcessorEditor::loadPresetByPath (const juce::String&) {}
