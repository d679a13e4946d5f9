/*
 * Decides whether two normalised values of a parameter differ by comparing the text each shows in
 * real units, and turns a slot baseline into comma-separated text and back.
 */
#include "processor/state/SlotBaseline.h"

namespace tavo
{

juce::String formatValueForCompare (const juce::String& parameterID, double value)
{
    static const juce::StringArray wholeNumberIds { ParamIDs::tail, ParamIDs::reduction, ParamIDs::debleed,
                                                    ParamIDs::hold, ParamIDs::scHpfFreq, ParamIDs::scTransientDesigner,
                                                    ParamIDs::scLpfFreq, ParamIDs::mode, ParamIDs::mixing,
                                                    ParamIDs::bypass };

    // Rounds to the nearest integer: a real-unit tail of 10.4 gives "10" and 10.6 gives "11", so
    // only the latter differs from 10.0.
    if (wholeNumberIds.contains (parameterID))
        return juce::String (juce::roundToInt (value));

    return stringFromValue ((float) value, 0);
}

bool valuesEqualForDisplay (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID,
                            float a, float b)
{
    auto* param = parameters.getParameter (parameterID);

    // Without a parameter there is no real-unit text to compare, so the normalised values are
    // compared within a fixed tolerance.
    if (param == nullptr)
        return std::abs (a - b) <= 0.000001f;

    // Each normalised value is first converted to the parameter's real units, so equality is
    // judged on screen text and not on raw floats.
    return formatValueForCompare (parameterID, (double) param->convertFrom0to1 (a))
        == formatValueForCompare (parameterID, (double) param->convertFrom0to1 (b));
}

juce::String baselineToText (const SlotBaseline& baseline)
{
    juce::StringArray values;

    for (const auto value : baseline)
        values.add (juce::String ((double) value, 9, false));

    return values.joinIntoString (",");
}

SlotBaseline baselineFromText (const juce::String& text)
{
    juce::StringArray tokens;
    // Empty tokens are dropped before indexing, so "0.1,,0.3" puts 0.3 at index 1, not 2.
    tokens.addTokens (text, ",", "");
    tokens.trim();
    tokens.removeEmptyStrings();

    SlotBaseline baseline {};

    // Stops at whichever is shorter: tracked slots past the last token keep their zero value.
    for (int i = 0; i < numTrackedParams && i < tokens.size(); ++i)
        baseline[(size_t) i] = parseValueWithUnit (tokens[i]);

    return baseline;
}

} // namespace tavo
