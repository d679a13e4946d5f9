#include "processor/filters/SidechainFilters.h"
#include "processor/filters/FilterLanes.h"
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

void SidechainCutFilters::processTwoChannelsAsLanes (float* first, float* second, int numSamples, const float* boosts,
                                                     float a, std::array<float, 2>& transientLow, int boostStep) noexcept
{
   #if TAVO_FILTER_LANES
    // Both channels' filters share their design: updateCutoffs moves them together.
    jassert (sidechainHighPass[0].getType() == SvfType::highpass && sidechainLowPass[0].getType() == SvfType::lowpass);

    tavo::TptPairLanes highPass (sidechainHighPass), lowPass (sidechainLowPass);
    const auto coefficient = _mm_set1_ps (a), complement = _mm_set1_ps (1.0f - a);
    auto low = _mm_setr_ps (transientLow[0], transientLow[1], 0.0f, 0.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = tavo::lanePair (first[i], second[i]);
        low = _mm_add_ps (_mm_mul_ps (coefficient, low), _mm_mul_ps (complement, x));
        const auto shaped = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (x, low), _mm_set1_ps (boosts[i * boostStep])), low);
        const auto y = lowPass.process (highPass.process (shaped).highPass).lowPass;

        first[i] = _mm_cvtss_f32 (y);
        second[i] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, 1));
    }

    alignas (16) float lows[4];
    _mm_store_ps (lows, low);
    transientLow = { lows[0], lows[1] };
   #else
    for (int i = 0; i < numSamples; ++i)
    {
        float* channels[2] = { first, second };

        for (int c = 0; c < 2; ++c)
        {
            const auto x = channels[c][i];
            transientLow[(size_t) c] = a * transientLow[(size_t) c] + (1.0f - a) * x;
            const auto lowPart = transientLow[(size_t) c];
            channels[c][i] = processSample (c, (x - lowPart) * boosts[i * boostStep] + lowPart);
        }
    }
   #endif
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
