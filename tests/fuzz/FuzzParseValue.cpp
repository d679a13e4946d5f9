// Text typed into a value box: parseValueWithUnit on its own and with each unit it knows, and every
// parameter's text-to-value and value-to-text functions, as the editor's text boxes use them.

#include "FuzzSupport.h"
#include "processor/state/StateXml.h"

#include <cmath>

using namespace tavo::fuzz;

namespace
{
    void checkParameterText (juce::RangedAudioParameter& parameter, const juce::String& text)
    {
        const auto normalised = parameter.getValueForText (text);
        TAVO_FUZZ_CHECK (normalised >= 0.0f && normalised <= 1.0f);

        // The text the box shows for that value reads back as the same value, to the two decimals
        // it is written with (the parameter's own conversions add a little rounding on top).
        const auto& range = parameter.getNormalisableRange();
        const auto value = range.convertFrom0to1 (normalised);
        TAVO_FUZZ_CHECK (std::isfinite (value) && value >= range.start && value <= range.end);

        const auto shown = parameter.getText (normalised, 0);
        const auto readBack = range.convertFrom0to1 (parameter.getValueForText (shown));

        if (dynamic_cast<juce::AudioParameterFloat*> (&parameter) != nullptr)
            TAVO_FUZZ_CHECK (std::abs (readBack - value) <= 0.006f + 1.0e-6f * (range.end - range.start));
        else
            TAVO_FUZZ_CHECK (readBack == value);
    }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialiseProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Text boxes hold well-formed text of modest length.
    if (size > 4096 || ! tavo::isWellFormedUtf8 (reinterpret_cast<const char*> (data), size))
        return -1;

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);

    TAVO_FUZZ_CHECK (std::isfinite (tavo::parseValueWithUnit (text)));
    TAVO_FUZZ_CHECK (std::isfinite (tavo::valueFromString (text)));

    for (const auto* unit : { "%", " %", "dB", " dB", "ms", " ms", "sec", " s", "x", " kHz" })
        TAVO_FUZZ_CHECK (std::isfinite (tavo::parseValueWithUnit (text + unit)));

    auto& processor = processorUnderTest();

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            checkParameterText (*ranged, text);

    return 0;
}
