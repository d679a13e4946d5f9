#pragma once

#include <juce_dsp/juce_dsp.h>

#include "processor/filters/InlineFilters.h"

#include <array>

namespace tavo
{

/** The crossover frequency of a chunk: debleedCutHz of "Debleed" (0..100) scaled by the tuning
    field "CUT Hz" over 1500 (the factor limited to 0.15..4), then limited to 20..20000 Hz. */
float crossoverFrequencyHz (float debleed, float cutHz) noexcept;

} // namespace tavo

/**
    The filters of the debleed stage: the zero-latency crossover's high-pass, the 1 kHz high-pass
    that senses the dry signal, the 350 Hz high-pass of the shelf cut (state-variable filters,
    one per channel) and the 2 kHz high-pass that senses the sidechain (two IIR filters on one
    coefficient object). Every cut-off is limited to 0.45 x the sample rate.
*/
class DebleedFilters
{
public:
    DebleedFilters();

    /** Designs every filter for the sample rate, sets the crossover to crossoverHz and clears
        every state. */
    void prepare (double sampleRate, float crossoverHz);

    /** Moves both crossover high-passes; no allocation. */
    void setCrossoverFrequency (float hz) noexcept;

    /** Clears the 1 kHz and 350 Hz high-passes of both channels, as after a change of "Mixing"
        or of the debleed crossover mode. */
    void resetSenseAndShelf() noexcept;

    std::array<tavo::TptFilter, 2> crossoverHighPass, debleedSense, shelfHighPass;
    std::array<tavo::Biquad, 2> hfSense;

private:
    juce::dsp::IIR::Coefficients<float>::Ptr hfSenseCoefficients;
    double sampleRate = 44100.0;
};
