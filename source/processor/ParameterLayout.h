#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

namespace tavo
{

/** Parameter IDs, in the two fixed orders the rest of the plug-in indexes by. */
namespace ParamIDs
{
    inline constexpr const char* bypass               = "Bypass";
    inline constexpr const char* in                   = "In";
    inline constexpr const char* out                  = "Out";
    inline constexpr const char* threshold            = "Threshold";
    inline constexpr const char* tail                 = "Tail";
    inline constexpr const char* reduction            = "Reduction";
    inline constexpr const char* debleed              = "Debleed";
    inline constexpr const char* hold                 = "Hold";
    inline constexpr const char* mode                 = "Mode";
    inline constexpr const char* advancedPanelVisible = "AdvancedPanelVisible";
    inline constexpr const char* mixing               = "Mixing";
    inline constexpr const char* scHpfFreq            = "ScHpfFreq";
    inline constexpr const char* scLpfFreq            = "ScLpfFreq";
    inline constexpr const char* scTransientDesigner  = "ScTransientDesigner";
}

inline constexpr int numTrackedParams = 13;
inline constexpr int numRawParams     = 14;

/** The 13 parameters whose changes mark a slot as modified; also the order of the A/B baselines. */
inline constexpr std::array<const char*, numTrackedParams> trackedParamOrder {
    ParamIDs::in, ParamIDs::out, ParamIDs::threshold, ParamIDs::tail, ParamIDs::reduction,
    ParamIDs::debleed, ParamIDs::hold, ParamIDs::mode, ParamIDs::mixing, ParamIDs::scHpfFreq,
    ParamIDs::scTransientDesigner, ParamIDs::scLpfFreq, ParamIDs::bypass
};

/** The order in which the engine reads the raw parameter values. */
enum class RawParam : int
{
    in, out, threshold, tail, reduction, debleed, hold, mode, mixing,
    scHpfFreq, scLpfFreq, scTransientDesigner, bypass, advancedPanelVisible
};

inline constexpr std::array<const char*, numRawParams> rawParamOrder {
    ParamIDs::in, ParamIDs::out, ParamIDs::threshold, ParamIDs::tail, ParamIDs::reduction,
    ParamIDs::debleed, ParamIDs::hold, ParamIDs::mode, ParamIDs::mixing, ParamIDs::scHpfFreq,
    ParamIDs::scLpfFreq, ParamIDs::scTransientDesigner, ParamIDs::bypass, ParamIDs::advancedPanelVisible
};

inline const juce::StringArray modeChoices { "Basic", "Kick", "Snare", "Toms" };

/** Value-to-text function of every float parameter: two decimals, never "-0.00". */
juce::String stringFromValue (float value, int maximumLength);

/** Text-to-value function of every float parameter. */
float valueFromString (const juce::String& text);

/** Reads a number typed with or without a unit ("12 dB", "100ms", "50%"); anything else gives 0. */
float parseValueWithUnit (juce::String text);

/** Clamps value into [minimum, maximum] and stores it when it differs from target by more than 1e-6. */
bool clampAndStoreIfChanged (float& target, float value, float minimum, float maximum);

/** A range whose first half of travel covers start..centre and whose second half covers centre..end. */
juce::NormalisableRange<float> makeCentredRange (float start, float end, float centre);

using RangeFunction = std::function<float (float, float, float)>;
RangeFunction centredConvertFrom0To1 (float centre);
RangeFunction centredConvertTo0To1 (float centre);
float centredSnapToLegalValue (float start, float end, float value);

/** Skew that puts the middle of the normalised travel on centre (computed in single precision). */
float skewForCentre (float start, float end, float centre);

} // namespace tavo
