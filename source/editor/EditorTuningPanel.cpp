#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "processor/TAVOAPAudioProcessor.h"

void TAVOAPAudioProcessorEditor::setUpTuningSliders()
{
}

void TAVOAPAudioProcessorEditor::setUpTuningCaptions()
{
}

void TAVOAPAudioProcessorEditor::setUpLearnLabels()
{
}

void TAVOAPAudioProcessorEditor::installTuningCallbacks()
{
}

void TAVOAPAudioProcessorEditor::clearTuningCallbacks()
{
}

juce::Label& TAVOAPAudioProcessorEditor::tuningCaption (int row) noexcept
{
    return tuningLabels[(size_t) (row < 20 ? row : row + 4)];
}
