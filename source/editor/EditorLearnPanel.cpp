#include "editor/TAVOAPAudioProcessorEditor.h"
#include "processor/TAVOAPAudioProcessor.h"

// The learn panel on the tuning panel: its texts, progress and buttons.

void TAVOAPAudioProcessorEditor::refreshLearnPanel() {}

bool TAVOAPAudioProcessorEditor::handleLearnButton (juce::Button*)
{
    return false;
}
