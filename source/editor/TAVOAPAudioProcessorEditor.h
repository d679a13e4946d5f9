#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TAVOAPAudioProcessor;

/** The plug-in's window. For now the parameters are shown with JUCE's generic controls. */
class TAVOAPAudioProcessorEditor : public juce::GenericAudioProcessorEditor
{
public:
    explicit TAVOAPAudioProcessorEditor (TAVOAPAudioProcessor&);
    ~TAVOAPAudioProcessorEditor() override;

private:
    TAVOAPAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TAVOAPAudioProcessorEditor)
};
