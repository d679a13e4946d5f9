#include "processor/filters/SidechainFilters.h"
#include "processor/filters/FilterLimits.h"

#include <cmath>

namespace
{
    using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;
    using SvfType = tavo::TptFilter::Type;

    juce::dsp::ProcessSpec monoSpec (double sampleRate)
    {
        return { sampleRate, 512, 1 };
    }
} // namespace

//==============================================================================
void SidechainCutFilters::prepare (double newSampleRate)
{
    sampleRate = std::max (newSampleRate, 1.0);

    for (size_t c = 0; c < sidechainHighPass.size(); ++c)
    {
        sidechainHighPass[c].setType (SvfType::highpass);
        sidechainLowPass[c].setType (SvfType::lowpass);
        sidechainHighPass[c].prepare (monoSpec (sampleRate));
        sidechainLowPass[c].prepare (monoSpec (sampleRate));
        sidechainHighPass[c].reset();
        sidechainLowPass[c].reset();
    }

    lastHpfCutoff = -1.0f;
    lastLpfCutoff = -1.0f;
}

bool SidechainCutFilters::updateCutoffs (float highPassHz, float lowPassHz) noexcept
{
    if (std::abs (highPassHz - lastHpfCutoff) <= cutoffTolerance
        && std::abs (lowPassHz - lastLpfCutoff) <= cutoffTolerance)
        return false;

    for (size_t c = 0; c < sidechainHighPass.size(); ++c)
    {
        sidechainHighPass[c].setCutoffFrequency (tavo::limitCutoff (highPassHz, sampleRate));
        sidechainLowPass[c].setCutoffFrequency (tavo::limitCutoff (lowPassHz, sampleRate));
    }

    lastHpfCutoff = highPassHz;
    lastLpfCutoff = lowPassHz;
    return true;
}

//==============================================================================
AnalysisBandFilters::AnalysisBandFilters()
{
    for (size_t k = 0; k < bandCoefficients.size(); ++k)
    {
        bandCoefficients[k] = new juce::dsp::IIR::Coefficients<float>();
        inputBands[k].coefficients = bandCoefficients[k];
        sidechainBands[k].coefficients = bandCoefficients[k];
    }
}

void AnalysisBandFilters::prepare (double sampleRate)
{
    const auto fs = std::max (sampleRate, 1.0);

    *bandCoefficients[0] = ArrayCoefficients::makeBandPass (fs, tavo::limitCutoff (72.0, fs), 0.55f);
    *bandCoefficients[1] = ArrayCoefficients::makeBandPass (fs, tavo::limitCutoff (220.0, fs), 0.6f);
    *bandCoefficients[2] = ArrayCoefficients::makeHighPass (fs, tavo::limitCutoff (1400.0, fs), 0.7f);

    reset();
}

void AnalysisBandFilters::reset() noexcept
{
    for (size_t k = 0; k < bandCoefficients.size(); ++k)
    {
        inputBands[k].reset();
        sidechainBands[k].reset();
    }
}
