/*
 * Returns one of two fixed fill, text and hover colour sets, chosen by the toggle's state.
 */
#include "controls/look/ToggleColourScheme.h"

ToggleColourScheme toggleColourScheme (bool isOn)
{
    if (isOn)
        return { juce::Colour (0xffd368ac), juce::Colours::white, juce::Colour (0xffdc91c2) };

    return { juce::Colour (0xff2d2d2d), juce::Colours::white, juce::Colour (0xff4c4c4c) };
}
