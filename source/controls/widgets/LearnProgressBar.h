#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The progress bar of the learn panel: a dark rounded track filled in pink up to `progress`. */
class LearnProgressBar : public juce::Component
{
public:
    float progress = 0.0f;      // 0..1, written by the learn panel, which repaints the bar

    void paint (juce::Graphics&) override;
};
