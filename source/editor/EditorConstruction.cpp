#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "processor/TAVOAPAudioProcessor.h"

TAVOAPAudioProcessorEditor::TAVOAPAudioProcessorEditor (TAVOAPAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p),
      thresholdThumb (&p), waveformDisplay (&p)
{
    processor.noteEditorOpened();
    setSize (editorWidth, editorHeight);
}

TAVOAPAudioProcessorEditor::~TAVOAPAudioProcessorEditor()
{
    isBeingDestroyed = true;
    processor.noteEditorClosed();
}

void TAVOAPAudioProcessorEditor::setUpMainKnob (InteractiveSlider&, const juce::String&, float)
{
}

void TAVOAPAudioProcessorEditor::setUpAdvancedKnob (InteractiveSlider&, const juce::String&, float)
{
}

void TAVOAPAudioProcessorEditor::setIntegerDisplay (InteractiveSlider&)
{
}

void TAVOAPAudioProcessorEditor::setPercentDisplay (InteractiveSlider&)
{
}

void TAVOAPAudioProcessorEditor::addBarButton (BarButton&, bool)
{
}

void TAVOAPAudioProcessorEditor::addModeButton (BarButton&)
{
}

void TAVOAPAudioProcessorEditor::addAttachedToggle (BarButton&, const juce::String&,
                                                    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>&)
{
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
TAVOAPAudioProcessorEditor::attachKnob (const juce::String&, InteractiveSlider&)
{
    return {};
}

juce::RangedAudioParameter* TAVOAPAudioProcessorEditor::findParameter (const juce::String& parameterID) const
{
    return processor.apvts.getParameter (parameterID);
}

void TAVOAPAudioProcessorEditor::deleteOpenDialogHost()
{
}
