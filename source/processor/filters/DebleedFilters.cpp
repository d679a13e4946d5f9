/*
 * Designs and resets the debleed stage's filters. The crossover frequency is worked out from
 * "Debleed" and the tuning's cut. prepare designs every filter for a sample rate. Later calls move
 * the crossover or clear the sense and shelf filters without designing the others anew.
 */
#include "processor/filters/DebleedFilters.h"
#include "processor/engine/EngineMath.h"
#include "processor/filters/FilterLimits.h"

namespace tavo
{

float crossoverFrequencyHz (float debleed, float cutHz) noexcept
{
    const auto amount = juce::jlimit (0.0f, 100.0f, debleed);
    // A cut of 1500 Hz leaves debleedCutHz unchanged and 3000 Hz doubles it, with the factor
    // stopping at 0.15 and 4.
    const auto scale = juce::jlimit (0.15f, 4.0f, cutHz / 1500.0f);
    return juce::jlimit (20.0f, 20000.0f, debleedCutHz (amount) * scale);
}

} // namespace tavo

//==============================================================================
namespace
{
    constexpr double debleedSenseHz = 1000.0;
    constexpr double shelfHz = 350.0;
    constexpr double hfSenseHz = 2000.0;
    constexpr float hfSenseQ = 0.707f;

    using Svf = tavo::TptFilter;

    void prepareHighPass (Svf& filter, double sampleRate, double cutoffHz)
    {
        filter.setType (Svf::Type::highpass);
        filter.prepare ({ sampleRate, 512, 1 });
        filter.setCutoffFrequency (tavo::limitCutoff (cutoffHz, sampleRate));
        filter.reset();
    }
} // namespace

DebleedFilters::DebleedFilters()
    : hfSenseCoefficients (new juce::dsp::IIR::Coefficients<float>())
{
    // Both sense biquads share one coefficient object, so the single assignment in prepare
    // redesigns both of them.
    for (auto& filter : hfSense)
        filter.coefficients = hfSenseCoefficients;
}

void DebleedFilters::prepare (double newSampleRate, float crossoverHz)
{
    // A rate below 1 is raised to 1, so the filter designs always get a positive rate.
    sampleRate = std::max (newSampleRate, 1.0);

    *hfSenseCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (
        sampleRate, tavo::limitCutoff (hfSenseHz, sampleRate), hfSenseQ);

    for (size_t c = 0; c < crossoverHighPass.size(); ++c)
    {
        prepareHighPass (crossoverHighPass[c], sampleRate, crossoverHz);
        prepareHighPass (debleedSense[c], sampleRate, debleedSenseHz);
        prepareHighPass (shelfHighPass[c], sampleRate, shelfHz);
        hfSense[c].reset();
    }
}

void DebleedFilters::setCrossoverFrequency (float hz) noexcept
{
    // Both channels get the same limited cut-off, which keeps their crossovers matched.
    const auto limited = tavo::limitCutoff (hz, sampleRate);

    for (auto& filter : crossoverHighPass)
        filter.setCutoffFrequency (limited);
}

void DebleedFilters::resetSenseAndShelf() noexcept
{
    for (size_t c = 0; c < debleedSense.size(); ++c)
    {
        debleedSense[c].reset();
        shelfHighPass[c].reset();
    }
}
