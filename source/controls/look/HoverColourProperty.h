#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/*  The "hoverARGB" component property: the colour a filled bar button moves towards while the
    mouse is over it.

    An ARGB value such as FFDC91C2 does not fit a positive int, and a juce::var holding a plain
    int would turn it negative or lose it on the way through a double. The colour is therefore
    always written as a 64-bit integer and read back through these two functions, which also
    accept the value as a (negative) int or a double.
*/

/** The property's name. */
const juce::Identifier& hoverColourPropertyId();

/** Writes the colour into the component's "hoverARGB" property. */
void setHoverColourProperty (juce::Component& component, juce::Colour colour);

/** Removes the property, switching the hover tint off again. */
void clearHoverColourProperty (juce::Component& component);

/** The property's colour; none when the property is absent or holds no number. */
std::optional<juce::Colour> getHoverColourProperty (const juce::Component& component);
