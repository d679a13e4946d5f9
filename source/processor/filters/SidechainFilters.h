#pragma once

#include <juce_dsp/juce_dsp.h>

#include "processor/filters/InlineFilters.h"

#include <array>

/**
    The sidechain's own high-pass and low-pass ("ScHpfFreq", "ScLpfFreq"): one state-variable
    filter of each type per channel. The engine hands in the smoothed cut-offs every few samples;
    only a move of more than 0.01 Hz reaches the filters.
*/
class SidechainCutFilters
{
public:
    static constexpr float cutoffTolerance = 0.01f;

    /** Prepares the four filters for one channel each at the sample rate, clears them and makes
        the next updateCutoffs() apply whatever it gets. */
    void prepare (double sampleRate);

    /** Applies the cut-offs to both channels when either moved by more than 0.01 Hz since the
        last time they were applied; returns true when it applied them. Each cut-off is limited
        to 0.45 x the sample rate. */
    bool updateCutoffs (float highPassHz, float lowPassHz) noexcept;

    /** The high-pass and then the low-pass of one channel (0 or 1). */
    float processSample (int channel, float input) noexcept
    {
        const auto c = (size_t) juce::jlimit (0, 1, channel);
        return sidechainLowPass[c].processSample (0, sidechainHighPass[c].processSample (0, input));
    }

    /** The sidechain's transient stage and then the high-pass and the low-pass, for both channels
        at once in the lanes of one vector register, with the expressions of the one-channel forms
        and the same results to the bit: transientLow := a x transientLow + (1 - a) x input, then
        (input - transientLow) x boost + transientLow into the filters. In place; sample i takes
        the boost boosts[i x boostStep], so a step of 0 gives every sample the first one. */
    void processTwoChannelsAsLanes (float* first, float* second, int numSamples, const float* boosts, float a,
                                    std::array<float, 2>& transientLow, int boostStep = 1) noexcept;

    /** processTwoChannelsAsLanes with fused multiply-adds, where the CPU has AVX2 and FMA: the
        same stage within float rounding rather than to the bit, each filter's step regrouped so
        that its running values wait on fewer operations from one sample to the next. Where the
        CPU lacks them this is processTwoChannelsAsLanes. Either way an output does not depend on
        how the samples are split into runs. */
    void processTwoChannelsFused (float* first, float* second, int numSamples, const float* boosts, float a,
                                  std::array<float, 2>& transientLow, int boostStep = 1) noexcept;

    std::array<tavo::TptFilter, 2> sidechainHighPass, sidechainLowPass;
    float lastHpfCutoff = -1.0f, lastLpfCutoff = -1.0f;

private:
    double sampleRate = 44100.0;
};

//==============================================================================
/** One sample of the three analysis bands. */
struct AnalysisBandSample
{
    float low = 0.0f, mid = 0.0f, high = 0.0f;
};

/**
    The detector's band analysis: a 72 Hz band-pass (Q 0.55), a 220 Hz band-pass (Q 0.6) and a
    1400 Hz high-pass (Q 0.7), run once over the input and once over the sidechain. The input and
    the sidechain filter of a band share one coefficient object.
*/
class AnalysisBandFilters
{
public:
    AnalysisBandFilters();

    /** Designs the three bands for the sample rate (in place) and clears every state. */
    void prepare (double sampleRate);
    void reset() noexcept;

    AnalysisBandSample processInput (float input) noexcept        { return run (inputBands, input); }
    AnalysisBandSample processSidechain (float input) noexcept    { return run (sidechainBands, input); }

    std::array<tavo::Biquad, 3> inputBands, sidechainBands;

private:
    std::array<juce::dsp::IIR::Coefficients<float>::Ptr, 3> bandCoefficients;

    static AnalysisBandSample run (std::array<tavo::Biquad, 3>& bands, float input) noexcept
    {
        return { bands[0].processSample (input), bands[1].processSample (input), bands[2].processSample (input) };
    }
};
