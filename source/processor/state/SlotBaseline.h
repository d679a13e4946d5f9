#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ParameterLayout.h"

#include <array>

namespace tavo
{

/** The 13 tracked values, normalised to 0..1, that a slot was last loaded, saved or reset with. */
using SlotBaseline = std::array<float, numTrackedParams>;

/** A value in real units as the comparison sees it on screen: whole numbers for the times,
    frequencies, percentages and switches, two decimals for "In", "Out" and "Threshold". */
juce::String formatValueForCompare (const juce::String& parameterID, double value);

/** True when two normalised values of a parameter show the same text; for an ID the tree does not
    know, when they differ by at most 0.000001. */
bool valuesEqualForDisplay (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID,
                            float a, float b);

/** The 13 values with nine decimals each, joined by ",". */
juce::String baselineToText (const SlotBaseline& baseline);

/** Reads that text back: missing or unreadable values give 0, extra ones are ignored. */
SlotBaseline baselineFromText (const juce::String& text);

} // namespace tavo
