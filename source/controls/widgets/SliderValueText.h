#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/*  The knobs' value texts and the reading of typed values, driven by the slider's component
    properties. Free functions, so that the rules can be read apart from the widget. */

/** The look decisions a slider takes from its component properties. */
struct SliderValueTextOptions
{
    bool integerDisplay = false;            // "integerDisplay": whole numbers
    bool percentDisplay = false;            // "percentDisplay": a 0..1 range shown as percent
    bool showSecondsAt1000ms = false;       // "showSecondsAt1000ms": 999.5 and more in seconds
    bool allowSecondSuffixInput = false;    // "allowSecondSuffixInput": "1.5s" reads as 1500
    bool showMaxAtMinimum = false;          // "showMaxAtMinimum": the minimum reads "MAX"

    /** Reads the options from a component's properties; absent ones are false. */
    static SliderValueTextOptions fromProperties (const juce::NamedValueSet& properties);
};

/** The slider's range and text suffix, as far as the texts need them. */
struct SliderValueRange
{
    double minimum = 0.0;
    double maximum = 1.0;
    juce::String suffix;

    /** The upper end, never below the minimum. */
    double upper() const noexcept;

    /** 100 when percent display applies to this range, else 1. */
    double displayScale (const SliderValueTextOptions&) const noexcept;
};

/** The text shown for a value ("MAX", "50", "1.50 dB", "2s" ...). */
juce::String sliderValueToText (double value, const SliderValueRange&, const SliderValueTextOptions&);

/** The value a typed text stands for, clamped to the range; the current value when the text is
    empty or not a number. A typed value with at most two decimals is taken exactly; further
    decimals are cut off (toward zero). */
double sliderTextToValue (const juce::String& text, double currentValue,
                          const SliderValueRange&, const SliderValueTextOptions&);

/** Reads a trimmed text as a plain decimal number, independent of the process's locale: digits,
    at most one "." or one "," as the decimal point (not both), and a sign only in front. No
    exponents, no spaces, no letters. A number too large for a double reads as the largest double,
    one too close to 0 as 0, each with its sign. */
std::optional<double> parseStrictDecimal (const juce::String& text);
