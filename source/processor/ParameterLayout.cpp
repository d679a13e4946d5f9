/*
 * Supplies the text, parsing and range helpers shared by the plug-in's float parameters, and
 * builds the parameter layout from them. createParameterLayout puts the parameters into the
 * General, Gate and Advanced groups. Each float gets stringFromValue and valueFromString as its
 * text functions, and a range that is linear, centred piecewise, or stepped with a skew that puts
 * a chosen value at half travel. Float parameters carry version hint 1; the bool and choice
 * parameters carry 0.
 */
#include "processor/ParameterLayout.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <cmath>
#include <limits>

namespace tavo
{

juce::String stringFromValue (float value, int /*maximumLength*/)
{
    // Two decimals, kept even when trailing zeros; a small negative such as -0.001 rounds to
    // "-0.00", which is replaced by the unsigned form.
    auto text = juce::String (static_cast<double> (value), 2, false);
    return text == "-0.00" ? juce::String ("0.00") : text;
}

float valueFromString (const juce::String& text)
{
    return parseValueWithUnit (text);
}

float parseValueWithUnit (juce::String text)
{
    text = text.trim();

    // A trailing percent sign is dropped on its own; otherwise at most one unit is removed, the
    // first in list order that matches, so "ms" and "sec" are tried before the bare "s".
    if (text.endsWithChar ('%'))
    {
        text = text.dropLastCharacters (1).trim();
    }
    else
    {
        for (auto* suffix : { "db", "ms", "sec", "s", "x" })
        {
            if (text.endsWithIgnoreCase (suffix))
            {
                text = text.dropLastCharacters ((int) std::strlen (suffix)).trim();
                break;
            }
        }
    }

    // A unit with no number, such as a lone "ms", reads as 0.
    if (text.isEmpty())
        return 0.0f;

    bool sawDigit = false;
    bool sawPoint = false;
    int index = 0;

    // Accepts only digits, one leading sign and at most one point. Any other character (an
    // exponent, a second sign, a space inside the number) gives 0 rather than a partial read.
    for (auto ptr = text.getCharPointer(); ! ptr.isEmpty(); ++index)
    {
        const auto c = ptr.getAndAdvance();

        if (c >= '0' && c <= '9')
            sawDigit = true;
        else if ((c == '+' || c == '-') && index == 0)
            continue;
        else if (c == '.' && ! sawPoint)
            sawPoint = true;
        else
            return 0.0f;
    }

    // A sign or point with no digit, such as "-.", gives 0.
    if (! sawDigit)
        return 0.0f;

    const auto value = text.getDoubleValue();

    if (! std::isfinite (value))
        return 0.0f;

    // A finite double beyond the float range (a number of 40 digits) would turn infinite in the
    // conversion.
    constexpr auto floatMax = (double) std::numeric_limits<float>::max();
    return static_cast<float> (juce::jlimit (-floatMax, floatMax, value));
}

bool clampAndStoreIfChanged (float& target, float value, float minimum, float maximum)
{
    const auto clamped = value < minimum ? minimum : (value > maximum ? maximum : value);

    // The comparison uses the clamped value, so an out-of-range input that clamps onto the current
    // target (150 into [0, 100] with target 100) writes nothing and reports no change.
    if (std::abs (target - clamped) <= 1.0e-6f)
        return false;

    target = clamped;
    return true;
}

RangeFunction centredConvertFrom0To1 (float centre)
{
    // The first half of travel maps linearly onto start..centre and the second half onto
    // centre..end. With Tail's 5, 1000 and centre 100, a proportion of 0.25 gives 5 + 2 × 95 ×
    // 0.25 = 52.5, and 0.75 gives 100 + 2 × 900 × 0.25 = 550.
    return [centre] (float start, float end, float proportion)
    {
        proportion = juce::jlimit (0.0f, 1.0f, proportion);

        if (proportion <= 0.5f)
        {
            const auto t = (centre - start) * proportion;
            return t + t + start;
        }

        const auto t = (end - centre) * (proportion - 0.5f);
        return t + t + centre;
    };
}

RangeFunction centredConvertTo0To1 (float centre)
{
    // Inverse of the mapping above, applied after clamping into the range: 550 in the Tail range
    // gives 0.5 + 450 × 0.5 / 900 = 0.75. The centre must lie strictly between start and end, or
    // one side divides by zero.
    return [centre] (float start, float end, float value)
    {
        value = value < start ? start : (value > end ? end : value);

        if (value <= centre)
            return (value - start) * 0.5f / (centre - start);

        return 0.5f + (value - centre) * 0.5f / (end - centre);
    };
}

// Only clamps: centred ranges have no step, so any value inside the range is legal.
float centredSnapToLegalValue (float start, float end, float value)
{
    return value < start ? start : (value > end ? end : value);
}

juce::NormalisableRange<float> makeCentredRange (float start, float end, float centre)
{
    return { start, end, centredConvertFrom0To1 (centre), centredConvertTo0To1 (centre), centredSnapToLegalValue };
}

float skewForCentre (float start, float end, float centre)
{
    // Picks the skew for which a proportion of 0.5 lands on centre under the range's power curve.
    // For -120, 0 and -50 this gives log 0.5 / log (70 / 120) ≈ 1.29; for 20, 20000 and 2000 it
    // gives ≈ 0.30.
    return std::log (0.5f) / std::log ((centre - start) / (end - start));
}

namespace
{
    struct FloatParamSpec
    {
        const char* id;
        const char* name;
        juce::NormalisableRange<float> range;
        float defaultValue;
    };

    juce::NormalisableRange<float> linearRange (float start, float end)
    {
        // An interval of 0 means continuous values, and a skew of 1 means linear travel.
        return { start, end, 0.0f, 1.0f };
    }

    juce::NormalisableRange<float> steppedRangeCentredAt (float start, float end, float centre)
    {
        // Whole-number steps, with the computed skew set afterwards, so Reduction's -50 dB and the
        // LPF's 2000 Hz sit at half travel.
        juce::NormalisableRange<float> range { start, end, 1.0f };
        range.skew = skewForCentre (start, end, centre);
        return range;
    }

    std::unique_ptr<juce::AudioParameterFloat> makeFloat (const FloatParamSpec& spec)
    {
        const auto attributes = juce::AudioParameterFloatAttributes()
                                    .withStringFromValueFunction (stringFromValue)
                                    .withValueFromStringFunction (valueFromString);

        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { spec.id, 1 },
                                                            spec.name, spec.range,
                                                            spec.defaultValue, attributes);
    }

    std::unique_ptr<juce::AudioParameterBool> makeBool (const char* id, const char* name, bool defaultValue)
    {
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 0 }, name, defaultValue);
    }

    std::unique_ptr<juce::AudioProcessorParameterGroup> makeGroup (const char* id, const char* name)
    {
        // The third argument is the separator placed between group and parameter names.
        return std::make_unique<juce::AudioProcessorParameterGroup> (id, name, "/");
    }
} // namespace

} // namespace tavo

juce::AudioProcessorValueTreeState::ParameterLayout TAVOAPAudioProcessor::createParameterLayout()
{
    using namespace tavo;

    auto general = makeGroup ("general", "General");
    general->addChild (makeBool (ParamIDs::bypass, "Bypass", false));
    general->addChild (makeFloat ({ ParamIDs::in,  "In",  linearRange (-24.0f, 24.0f), 0.0f }));
    general->addChild (makeFloat ({ ParamIDs::out, "Out", linearRange (-36.0f, 36.0f), 0.0f }));

    auto gate = makeGroup ("gate", "Gate");
    gate->addChild (makeFloat ({ ParamIDs::threshold, "Threshold", linearRange (-60.0f, 0.0f), -24.0f }));
    gate->addChild (makeFloat ({ ParamIDs::tail, "Tail", makeCentredRange (5.0f, 1000.0f, 100.0f), 100.0f }));
    gate->addChild (makeFloat ({ ParamIDs::reduction, "Reduction", steppedRangeCentredAt (-120.0f, 0.0f, -50.0f), -120.0f }));
    gate->addChild (makeFloat ({ ParamIDs::debleed, "Debleed", makeCentredRange (0.0f, 100.0f, 50.0f), 50.0f }));
    gate->addChild (makeFloat ({ ParamIDs::hold, "Hold", makeCentredRange (0.0f, 500.0f, 50.0f), 50.0f }));
    // The choice index 0 to 3 follows modeChoices, and the default 0 is "Basic".
    gate->addChild (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParamIDs::mode, 0 },
                                                                  "Mode", modeChoices, 0));

    auto advanced = makeGroup ("advanced", "Advanced");
    advanced->addChild (makeBool (ParamIDs::advancedPanelVisible, "Advanced Panel Visible", false));
    advanced->addChild (makeBool (ParamIDs::mixing, "Mixing", true));
    // Uses a fixed skew of 0.3 in 1 Hz steps instead of a skew computed from a centre.
    advanced->addChild (makeFloat ({ ParamIDs::scHpfFreq, "Sidechain HPF",
                                     juce::NormalisableRange<float> (10.0f, 2000.0f, 1.0f, 0.3f), 10.0f }));
    advanced->addChild (makeFloat ({ ParamIDs::scLpfFreq, "Sidechain LPF",
                                     steppedRangeCentredAt (20.0f, 20000.0f, 2000.0f), 20000.0f }));
    advanced->addChild (makeFloat ({ ParamIDs::scTransientDesigner, "Sidechain Transient Designer",
                                     linearRange (0.0f, 100.0f), 100.0f }));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The layout takes ownership of the three groups, in this order.
    layout.add (std::move (general), std::move (gate), std::move (advanced));
    return layout;
}
