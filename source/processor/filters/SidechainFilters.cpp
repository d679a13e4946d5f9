/*
 * Shapes two sidechain channels and filters them, and prepares three fixed analysis bands. Per
 * sample, a one-pole low part is split off, the part above it is scaled by a per-sample boost, and
 * the result goes through a state-variable high-pass and then a low-pass. Both channels' filters
 * always share one design: updateCutoffs retunes them together, and only when a cutoff has moved
 * by more than the tolerance. processTwoChannelsFused takes the AVX2 and FMA path when the CPU has
 * it, and otherwise the two-lane path; both carry the transient low part across blocks in the
 * caller's array.
 */
#include "processor/filters/SidechainFilters.h"
#include "processor/filters/DotKernels.h"
#include "processor/filters/FilterLanes.h"
#include "processor/filters/FilterLimits.h"

#include <cmath>

#if TAVO_FILTER_LANES
 #include <immintrin.h>
#endif


namespace
{
    using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;
    using SvfType = tavo::TptFilter::Type;

    // Each channel has its own filter instance, so the spec asks for a single channel.
    juce::dsp::ProcessSpec monoSpec (double sampleRate)
    {
        return { sampleRate, 512, 1 };
    }
} // namespace

//==============================================================================
void SidechainCutFilters::prepare (double newSampleRate)
{
    // Kept at 1 Hz or more, so that cutoff limiting and coefficient design never see a zero or
    // negative rate.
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

    // The last cutoffs are forgotten here, so the following updateCutoffs call compares real
    // cutoffs in Hz against -1 and retunes.
    lastHpfCutoff = -1.0f;
    lastLpfCutoff = -1.0f;
}

bool SidechainCutFilters::updateCutoffs (float highPassHz, float lowPassHz) noexcept
{
    // The filters are skipped only when both cutoffs are within tolerance; if either one moves,
    // both are set again.
    if (std::abs (highPassHz - lastHpfCutoff) <= cutoffTolerance
        && std::abs (lowPassHz - lastLpfCutoff) <= cutoffTolerance)
        return false;

    for (size_t c = 0; c < sidechainHighPass.size(); ++c)
    {
        sidechainHighPass[c].setCutoffFrequency (tavo::limitCutoff (highPassHz, sampleRate));
        sidechainLowPass[c].setCutoffFrequency (tavo::limitCutoff (lowPassHz, sampleRate));
    }

    // The requested values are stored, not the limited ones, so the next comparison is made
    // against what the caller asked for.
    lastHpfCutoff = highPassHz;
    lastLpfCutoff = lowPassHz;
    return true;
}

// The fused form needs the compilers' per-function target attribute.
#if TAVO_FILTER_LANES && defined (__GNUC__)
 #define TAVO_FUSED_CUT_FILTERS 1
#else
 #define TAVO_FUSED_CUT_FILTERS 0
#endif

#if TAVO_FUSED_CUT_FILTERS
namespace
{
    /** The two channels' filters of one design in two lanes, with each step regrouped for fused
        multiply-adds: with v = h x - h (g + R2) s1 - h s2 the high-pass, the band-pass is s1 + g v,
        the low-pass s2 + g (s1 + g v), and the states move on by 2 g v and 2 g times the band-pass.
        The same filter as TptFilter's within float rounding, but each state waits on two or three
        multiply-adds per sample instead of six operations. */
    struct FusedTptPair
    {
        // The design is read from channel 0 alone because both channels share it; hg is
        // precomputed as h (g + R2) for the regrouped step.
        explicit FusedTptPair (std::array<tavo::TptFilter, 2>& f) noexcept
            : h (f[0].getH()), hg (f[0].getH() * (f[0].getG() + f[0].getR2())), g (f[0].getG()), twoG (2.0f * f[0].getG()),
              s1 { f[0].firstState (0), f[1].firstState (0) }, s2 { f[0].secondState (0), f[1].secondState (0) }
        {
        }

        // This must follow every run, or the TptFilter objects would resume from their states as
        // they were before the block.
        void writeBack (std::array<tavo::TptFilter, 2>& f) const noexcept
        {
            for (size_t c = 0; c < 2; ++c)
            {
                f[c].firstState (0) = s1[c];
                f[c].secondState (0) = s2[c];
            }
        }

        const float h, hg, g, twoG;
        std::array<float, 2> s1, s2;
    };

    // The target attribute lets this one function use AVX2 and FMA; callers must check the CPU
    // first.
    __attribute__ ((target ("avx2,fma")))
    void runCutFiltersFused (float* first, float* second, int numSamples, const float* boosts, int boostStep, float a,
                             std::array<float, 2>& transientLow, FusedTptPair& hp, FusedTptPair& lp) noexcept
    {
        const auto hpH = _mm_set1_ps (hp.h), hpHG = _mm_set1_ps (hp.hg), hpG = _mm_set1_ps (hp.g), hpTwoG = _mm_set1_ps (hp.twoG);
        const auto lpH = _mm_set1_ps (lp.h), lpHG = _mm_set1_ps (lp.hg), lpG = _mm_set1_ps (lp.g), lpTwoG = _mm_set1_ps (lp.twoG);
        auto hp1 = tavo::lanePair (hp.s1[0], hp.s1[1]), hp2 = tavo::lanePair (hp.s2[0], hp.s2[1]);
        auto lp1 = tavo::lanePair (lp.s1[0], lp.s1[1]), lp2 = tavo::lanePair (lp.s2[0], lp.s2[1]);
        const auto coefficient = _mm_set1_ps (a), complement = _mm_set1_ps (1.0f - a);
        auto low = tavo::lanePair (transientLow[0], transientLow[1]);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = tavo::lanePair (first[i], second[i]);
            // A one-pole low part: with a = 0.9, low = 0 and x = 1, low becomes 0.1.
            low = _mm_fmadd_ps (coefficient, low, _mm_mul_ps (complement, x));
            // (x - low) * boost + low scales only the part above the low, so a boost of 1 returns
            // x unchanged; with boostStep 0, every sample uses boosts[0].
            const auto shaped = _mm_fmadd_ps (_mm_sub_ps (x, low), _mm_set1_ps (boosts[i * boostStep]), low);

            // v = h x - h (g + R2) s1 - h s2, which is the high-pass output and also the low-pass
            // filter's input.
            const auto highPass = _mm_fnmadd_ps (hpH, hp2, _mm_fnmadd_ps (hpHG, hp1, _mm_mul_ps (hpH, shaped)));
            const auto hpBand = _mm_fmadd_ps (highPass, hpG, hp1);
            hp1 = _mm_fmadd_ps (highPass, hpTwoG, hp1);
            hp2 = _mm_fmadd_ps (hpBand, hpTwoG, hp2);

            const auto lpHigh = _mm_fnmadd_ps (lpH, lp2, _mm_fnmadd_ps (lpHG, lp1, _mm_mul_ps (lpH, highPass)));
            const auto lpBand = _mm_fmadd_ps (lpHigh, lpG, lp1);
            lp1 = _mm_fmadd_ps (lpHigh, lpTwoG, lp1);
            // The output is taken from s2 before lp2 moves on.
            const auto y = _mm_fmadd_ps (lpBand, lpG, lp2);
            lp2 = _mm_fmadd_ps (lpBand, lpTwoG, lp2);

            first[i] = _mm_cvtss_f32 (y);
            second[i] = tavo::laneValue<1> (y);
        }

        // The updated states go back into the pair objects and the caller's array; writeBack then
        // copies them into the filters.
        tavo::storeLanePair (hp1, hp.s1.data());
        tavo::storeLanePair (hp2, hp.s2.data());
        tavo::storeLanePair (lp1, lp.s1.data());
        tavo::storeLanePair (lp2, lp.s2.data());
        tavo::storeLanePair (low, transientLow.data());
    }
} // namespace
#endif

void SidechainCutFilters::processTwoChannelsFused (float* first, float* second, int numSamples, const float* boosts,
                                                   float a, std::array<float, 2>& transientLow, int boostStep) noexcept
{
   #if TAVO_FUSED_CUT_FILTERS
    if (tavo::hasAvx2AndFma())
    {
        // The fused form computes only the high-pass of the first filter and the low-pass of the
        // second, so the two types must be as prepare set them.
        jassert (sidechainHighPass[0].getType() == SvfType::highpass && sidechainLowPass[0].getType() == SvfType::lowpass);

        FusedTptPair highPass (sidechainHighPass), lowPass (sidechainLowPass);
        runCutFiltersFused (first, second, numSamples, boosts, boostStep, a, transientLow, highPass, lowPass);
        highPass.writeBack (sidechainHighPass);
        lowPass.writeBack (sidechainLowPass);
        return;
    }
   #endif

    // This path is also taken when the CPU lacks AVX2 or FMA; its rounding can differ from the
    // fused form's.
    processTwoChannelsAsLanes (first, second, numSamples, boosts, a, transientLow, boostStep);
}

void SidechainCutFilters::processTwoChannelsAsLanes (float* first, float* second, int numSamples, const float* boosts,
                                                     float a, std::array<float, 2>& transientLow, int boostStep) noexcept
{
   #if TAVO_FILTER_LANES
    // Both channels' filters share their design: updateCutoffs moves them together.
    jassert (sidechainHighPass[0].getType() == SvfType::highpass && sidechainLowPass[0].getType() == SvfType::lowpass);

    tavo::TptPairLanes highPass (sidechainHighPass), lowPass (sidechainLowPass);
    const auto coefficient = _mm_set1_ps (a), complement = _mm_set1_ps (1.0f - a);
    // Lanes 2 and 3 carry zeros and are never written back.
    auto low = _mm_setr_ps (transientLow[0], transientLow[1], 0.0f, 0.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = tavo::lanePair (first[i], second[i]);
        low = _mm_add_ps (_mm_mul_ps (coefficient, low), _mm_mul_ps (complement, x));
        const auto shaped = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (x, low), _mm_set1_ps (boosts[i * boostStep])), low);
        // Only the low-pass output of the high-passed signal leaves the chain.
        const auto y = lowPass.process (highPass.process (shaped).highPass).lowPass;

        first[i] = _mm_cvtss_f32 (y);
        second[i] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, 1));
    }

    alignas (16) float lows[4];
    _mm_store_ps (lows, low);
    transientLow = { lows[0], lows[1] };
   #else
    // The scalar form handles one channel after the other for each sample, keeping each channel's
    // own low part.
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
        // Each band's coefficient object is shared by its input filter and its sidechain filter,
        // so one redesign in prepare reaches both.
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

    // Both banks' states are cleared after the redesign, so no history from the old rate carries
    // over.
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
