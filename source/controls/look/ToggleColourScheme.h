#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of a toggle-type bar button in one of its two states. */
struct ToggleColourScheme
{
    juce::Colour fill;
    juce::Colour text;
    juce::Colour hover;
};

/** Off: dark grey fill, white text, grey hover. On: pink fill, white text, light pink hover. */
ToggleColourScheme toggleColourScheme (bool isOn);
