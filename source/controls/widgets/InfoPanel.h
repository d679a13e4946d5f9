#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The glass background of the editor's info, advanced and tuning panels. */
class InfoPanel : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
};
