#include "editor/TAVOAPAudioProcessorEditor.h"
#include "processor/TAVOAPAudioProcessor.h"

// The state menu of the A and B buttons.

void TAVOAPAudioProcessorEditor::showStateMenu (int, juce::Component&) {}
void TAVOAPAudioProcessorEditor::closeStateMenu() {}
