#include "processor/filters/SidechainFilters.h"
#include "processor/filters/FilterLimits.h"

#include <cmath>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define TAVO_SSE2_LANES 1
#endif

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
                                                     float a, std::array<float, 2>& transientLow) noexcept
{
   #if TAVO_SSE2_LANES
    // Both channels' filters share their design: updateCutoffs moves them together.
    struct Lanes
    {
        explicit Lanes (std::array<tavo::TptFilter, 2>& f)
            : filters (f),
              g (_mm_set1_ps (f[0].getG())), h (_mm_set1_ps (f[0].getH())),
              gPlusR2 (_mm_set1_ps (f[0].getG() + f[0].getR2())),
              s1 (_mm_setr_ps (f[0].firstState (0), f[1].firstState (0), 0.0f, 0.0f)),
              s2 (_mm_setr_ps (f[0].secondState (0), f[1].secondState (0), 0.0f, 0.0f))
        {
            jassert (f[0].getG() == f[1].getG() && f[0].getH() == f[1].getH() && f[0].getR2() == f[1].getR2());
        }

        ~Lanes()
        {
            alignas (16) float first1[4], first2[4];
            _mm_store_ps (first1, s1);
            _mm_store_ps (first2, s2);

            for (int c = 0; c < 2; ++c)
            {
                filters[(size_t) c].firstState (0) = first1[c];
                filters[(size_t) c].secondState (0) = first2[c];
            }
        }

        /** TptFilter::processSample in lanes; returns the high-pass and the low-pass outputs. */
        std::pair<__m128, __m128> process (__m128 x) noexcept
        {
            const auto yHP = _mm_mul_ps (h, _mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (s1, gPlusR2)), s2));
            const auto yBP = _mm_add_ps (_mm_mul_ps (yHP, g), s1);
            s1 = _mm_add_ps (_mm_mul_ps (yHP, g), yBP);
            const auto yLP = _mm_add_ps (_mm_mul_ps (yBP, g), s2);
            s2 = _mm_add_ps (_mm_mul_ps (yBP, g), yLP);
            return { yHP, yLP };
        }

        std::array<tavo::TptFilter, 2>& filters;
        const __m128 g, h, gPlusR2;
        __m128 s1, s2;
    };

    jassert (sidechainHighPass[0].getType() == SvfType::highpass && sidechainLowPass[0].getType() == SvfType::lowpass);

    Lanes highPass (sidechainHighPass), lowPass (sidechainLowPass);
    const auto coefficient = _mm_set1_ps (a), complement = _mm_set1_ps (1.0f - a);
    auto low = _mm_setr_ps (transientLow[0], transientLow[1], 0.0f, 0.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = _mm_unpacklo_ps (_mm_set_ss (first[i]), _mm_set_ss (second[i]));
        low = _mm_add_ps (_mm_mul_ps (coefficient, low), _mm_mul_ps (complement, x));
        const auto shaped = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (x, low), _mm_set1_ps (boosts[i])), low);
        const auto y = lowPass.process (highPass.process (shaped).first).second;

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
            channels[c][i] = processSample (c, (x - lowPart) * boosts[i] + lowPart);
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
