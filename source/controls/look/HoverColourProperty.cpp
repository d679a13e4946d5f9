/*
 * Stores a hover colour as a 64-bit integer in a component's properties and reads it back whether
 * it arrives as an int, an int64 or a double.
 */
#include "controls/look/HoverColourProperty.h"

#include <limits>

const juce::Identifier& hoverColourPropertyId()
{
    static const juce::Identifier id ("hoverARGB");
    return id;
}

void setHoverColourProperty (juce::Component& component, juce::Colour colour)
{
    component.getProperties().set (hoverColourPropertyId(), juce::var ((juce::int64) colour.getARGB()));
}

void clearHoverColourProperty (juce::Component& component)
{
    component.getProperties().remove (hoverColourPropertyId());
}

std::optional<juce::Colour> getHoverColourProperty (const juce::Component& component)
{
    const auto* value = component.getProperties().getVarPointer (hoverColourPropertyId());

    if (value == nullptr || ! (value->isInt() || value->isInt64() || value->isDouble()))
        return std::nullopt;

    if (value->isDouble())
    {
        const auto number = (double) *value;

        // A double is accepted from the int32 minimum up to just below 2^32, the span of a signed
        // or an unsigned 32-bit value. 4292645314.0 (0xFFDC91C2) passes and 4294967296.0 does not.
        if (! (number >= (double) std::numeric_limits<juce::int32>::min() && number < 4294967296.0))
            return std::nullopt;
    }

    // The low 32 bits are the colour, whether it arrives as 0xFFDC91C2 or as the negative int
    // with the same bits.
    return juce::Colour ((juce::uint32) (juce::int64) *value);
}
