#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TAVOAPAudioProcessor;

/** The image handle beside the waveform view: a square thumb drawn at the height of the current
    "Threshold" on the threshold dB scale, which sets "Threshold" when pressed or dragged.

    The scale starts 15.5 px below the top and stops half a thumb above the component's inner
    bottom, so that the thumb's centre lines up with the waveform view's threshold line when both
    sit at the same height. Every press and every drag step is one change gesture of its own.
    Stateless apart from the picture: every paint reads the parameter anew.
*/
class ThresholdThumbSlider : public juce::Component
{
public:
    explicit ThresholdThumbSlider (TAVOAPAudioProcessor* processorToControl);
    ~ThresholdThumbSlider() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    /** Where the scale starts, in component pixels. */
    static constexpr float scaleTop = 15.5f;

private:
    float scaleBottom() const noexcept;
    void dragThresholdTo (int y);

    TAVOAPAudioProcessor* processor;
    juce::Image thumbImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThresholdThumbSlider)
};
