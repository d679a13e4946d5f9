#include "processor/filters/ModeFilters.h"
#include "processor/filters/FilterLimits.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define TAVO_SSE2_LANES 1
#endif

namespace
{
    constexpr float butterworthQ = 0.707f;
    constexpr float redesignTolerance = 0.01f;

    using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;

    float load (const std::atomic<float>& field) noexcept
    {
        return field.load (std::memory_order_relaxed);
    }

    float pick (bool mixing, const std::atomic<float>& mixingField, const std::atomic<float>& liveField) noexcept
    {
        return load (mixing ? mixingField : liveField);
    }

    bool differs (float a, float b) noexcept
    {
        return std::abs (a - b) > redesignTolerance;
    }

    template <typename Coefficients>
    void setBothStages (ModeFilterChain::TwoStages& chain, const Coefficients& coefficients) noexcept
    {
        *chain.get<0>().state = coefficients;
        *chain.get<1>().state = coefficients;
    }
} // namespace

ModeFilterDesign buildModeFilterDesign (const TuningTable& t, int mode, bool mixing) noexcept
{
    switch (mode)
    {
        case 1:
            return { 30.0f, 5000.0f, { { { load (t.kBdHz),  1.0f,  load (t.kBdDb) },
                                         { 1800.0f,         1.0f,  0.0f },
                                         { load (t.kSnrHz), 1.0f,  pick (mixing, t.kSnrM, t.kSnrL) },
                                         { load (t.kTomHz), 0.9f,  pick (mixing, t.kTomM, t.kTomL) } } } };
        case 2:
            return { 160.0f, 5000.0f, { { { load (t.sBdHz),  1.0f,  load (t.sBdDb) },
                                          { load (t.sCrkHz), 1.0f,  load (t.sCrkDb) },
                                          { load (t.sKikHz), 1.0f,  pick (mixing, t.sKikM, t.sKikL) },
                                          { load (t.sTomHz), 0.95f, pick (mixing, t.sTomM, t.sTomL) } } } };
        case 3:
            return { 70.0f, 5000.0f, { { { load (t.tBdHz),  1.0f,  load (t.tBdDb) },
                                         { 1800.0f,         1.0f,  0.0f },
                                         { load (t.tSnrHz), 1.0f,  pick (mixing, t.tSnrM, t.tSnrL) },
                                         { load (t.tKikHz), 1.0f,  pick (mixing, t.tKikM, t.tKikL) } } } };
        default:
            return {};
    }
}

//==============================================================================
void ModeFilterChain::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.numChannels <= maxChannels);
    numChannels = std::min ((size_t) spec.numChannels, maxChannels);
    modeHighPass.prepare (spec);
    modeLowPass.prepare (spec);

    for (auto& band : modeBands)
        band.prepare (spec);

    reset();
    modeDesignCache = {};
}

void ModeFilterChain::reset() noexcept
{
    modeHighPass.reset();
    modeLowPass.reset();

    for (auto& band : modeBands)
        band.reset();

    cascadeState = {};
}

bool ModeFilterChain::matchesCache (const ModeFilterDesign& d, int mode, bool mixing, double sampleRate) const noexcept
{
    const auto& cache = modeDesignCache;

    if (! cache.valid || cache.mode != mode || cache.mixing != mixing || cache.sampleRate != sampleRate)
        return false;

    if (differs (d.hpfHz, cache.design.hpfHz) || differs (d.lpfHz, cache.design.lpfHz))
        return false;

    for (size_t k = 0; k < d.bands.size(); ++k)
        if (differs (d.bands[k].hz, cache.design.bands[k].hz) || differs (d.bands[k].db, cache.design.bands[k].db))
            return false;

    return true;
}

bool ModeFilterChain::update (const ModeFilterDesign& d, int mode, bool mixing, double sampleRate) noexcept
{
    if (matchesCache (d, mode, mixing, sampleRate))
        return false;

    const auto fs = std::max (sampleRate, 1.0);

    setBothStages (modeHighPass, ArrayCoefficients::makeHighPass (fs, tavo::limitCutoff (d.hpfHz, fs), butterworthQ));

    for (size_t k = 0; k < modeBands.size(); ++k)
    {
        const auto& band = d.bands[k];
        *modeBands[k].state = ArrayCoefficients::makePeakFilter (fs, tavo::limitCutoff (band.hz, fs), band.q,
                                                                 tavo::peakGainFactor (band.db));
    }

    setBothStages (modeLowPass, ArrayCoefficients::makeLowPass (fs, tavo::limitCutoff (d.lpfHz, fs), butterworthQ));

    modeDesignCache = { true, d, mode, mixing, sampleRate };

    modeHighPass.setBypassed<1> (! mixing);
    modeLowPass.setBypassed<1> (! mixing);
    return true;
}

void ModeFilterChain::process (juce::dsp::AudioBlock<float> block, bool channelsAsLanes, bool eightLanes) noexcept
{
    const float* coefficients[numStages] = {
        modeHighPass.get<0>().state->getRawCoefficients(), modeHighPass.get<1>().state->getRawCoefficients(),
        modeBands[0].state->getRawCoefficients(), modeBands[1].state->getRawCoefficients(),
        modeBands[2].state->getRawCoefficients(), modeBands[3].state->getRawCoefficients(),
        modeLowPass.get<0>().state->getRawCoefficients(), modeLowPass.get<1>().state->getRawCoefficients() };

    const bool bypassed[numStages] = { modeHighPass.isBypassed<0>(), modeHighPass.isBypassed<1>(), false, false, false, false,
                                       modeLowPass.isBypassed<0>(), modeLowPass.isBypassed<1>() };

    const auto channels = std::min (block.getNumChannels(), numChannels);
    const auto numSamples = block.getNumSamples();

   #if TAVO_SSE2_LANES
    if (channelsAsLanes && channels == 2 && eightLanes && tavo::canRunModeCascadeInEightLanes())
    {
        tavo::runModeCascadeInEightLanes (block.getChannelPointer (0), block.getChannelPointer (1), numSamples,
                                          coefficients, bypassed, cascadeState);
        return;
    }

    if (channelsAsLanes && channels == 2)
    {
        processTwoChannelsAsLanes (block.getChannelPointer (0), block.getChannelPointer (1), numSamples, coefficients, bypassed);
        return;
    }
   #else
    juce::ignoreUnused (channelsAsLanes);
   #endif

    for (size_t c = 0; c < channels; ++c)
    {
        auto* samples = block.getChannelPointer (c);
        auto& states = cascadeState[c];

        for (size_t i = 0; i < numSamples; ++i)
        {
            auto x = samples[i];

            for (size_t s = 0; s < numStages; ++s)
            {
                const auto* k = coefficients[s];
                auto& state = states[s];
                const auto output = (x * k[0]) + state[0];
                state[0] = (x * k[1]) - (output * k[3]) + state[1];
                state[1] = (x * k[2]) - (output * k[4]);
                x = bypassed[s] ? x : output;
            }

            samples[i] = x;
        }
    }
}

void ModeFilterChain::processTwoChannelsAsLanes (float* first, float* second, size_t numSamples,
                                                 const float* const* coefficients, const bool* bypassed) noexcept
{
   #if TAVO_SSE2_LANES
    // The cascade is cut in two halves of four stages that run side by side, skewed by a few
    // samples: lanes 0 and 1 carry the first and second channel through stages 0 to 3 on sample t,
    // lanes 2 and 3 carry them through stages 4 to 7 on an earlier sample, so each step is four
    // stages long and every lane works. Every lane goes through the scalar expressions below in
    // the same order, without fused operations, so the results are those of the scalar cascade to
    // the bit.
    constexpr size_t half = numStages / 2;
    __m128 k[half][5], bypassMask[half], state0[half], state1[half];
    bool blend[half];

    const auto acrossHalves = [] (float a, float b) { return _mm_setr_ps (a, a, b, b); };

    for (size_t s = 0; s < half; ++s)
    {
        const auto* lower = coefficients[s];
        const auto* upper = coefficients[s + half];

        for (size_t j = 0; j < 5; ++j)
            k[s][j] = acrossHalves (lower[j], upper[j]);

        blend[s] = bypassed[s] || bypassed[s + half];
        bypassMask[s] = _mm_castsi128_ps (_mm_setr_epi32 (bypassed[s] ? -1 : 0, bypassed[s] ? -1 : 0,
                                                          bypassed[s + half] ? -1 : 0, bypassed[s + half] ? -1 : 0));
        state0[s] = _mm_setr_ps (cascadeState[0][s][0], cascadeState[1][s][0],
                                 cascadeState[0][s + half][0], cascadeState[1][s + half][0]);
        state1[s] = _mm_setr_ps (cascadeState[0][s][1], cascadeState[1][s][1],
                                 cascadeState[0][s + half][1], cascadeState[1][s + half][1]);
    }

    const auto step = [&] (__m128 x)
    {
        for (size_t s = 0; s < half; ++s)
        {
            const auto output = _mm_add_ps (_mm_mul_ps (x, k[s][0]), state0[s]);
            state0[s] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, k[s][1]), _mm_mul_ps (output, k[s][3])), state1[s]);
            state1[s] = _mm_sub_ps (_mm_mul_ps (x, k[s][2]), _mm_mul_ps (output, k[s][4]));
            // Most designs bypass no stage ("Mixing" runs all eight): a stage without a bypassed
            // lane passes its output on without the blend, one step shorter.
            x = blend[s] ? _mm_or_ps (_mm_and_ps (bypassMask[s], x), _mm_andnot_ps (bypassMask[s], output)) : output;
        }

        return x;
    };

    // A step that only one half may take: the other half's states are put back afterwards.
    const auto stepOneHalf = [&] (__m128 x, __m128 keepMask)
    {
        __m128 saved0[half], saved1[half];
        std::copy (std::begin (state0), std::end (state0), saved0);
        std::copy (std::begin (state1), std::end (state1), saved1);
        const auto y = step (x);

        for (size_t s = 0; s < half; ++s)
        {
            state0[s] = _mm_or_ps (_mm_and_ps (keepMask, saved0[s]), _mm_andnot_ps (keepMask, state0[s]));
            state1[s] = _mm_or_ps (_mm_and_ps (keepMask, saved1[s]), _mm_andnot_ps (keepMask, state1[s]));
        }

        return y;
    };

    const auto upperLanes = _mm_castsi128_ps (_mm_setr_epi32 (0, 0, -1, -1));
    const auto lowerLanes = _mm_castsi128_ps (_mm_setr_epi32 (-1, -1, 0, 0));

    // The first half writes its output over the input it has read; the second half takes it up
    // lag samples later and writes the final output there. With the halves that far apart, a step
    // does not wait for the one before it to come through all four stages: only each stage's own
    // state links one step to the next.
    constexpr size_t lag = 4;
    const auto pairAt = [&] (size_t i) { return _mm_unpacklo_ps (_mm_set_ss (first[i]), _mm_set_ss (second[i])); };

    const auto writeLower = [&] (__m128 y, size_t i)
    {
        first[i] = _mm_cvtss_f32 (y);
        second[i] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
    };

    const auto writeUpper = [&] (__m128 y, size_t i)
    {
        first[i] = _mm_cvtss_f32 (_mm_movehl_ps (y, y));
        second[i] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, _MM_SHUFFLE (3, 3, 3, 3)));
    };

    // The first lag samples through the first half only; then sample t through the first half
    // beside sample t - lag through the second; then the last lag samples through the second only.
    for (size_t i = 0; i < std::min (numSamples, lag); ++i)
        writeLower (stepOneHalf (pairAt (i), upperLanes), i);

    for (size_t i = lag; i < numSamples; ++i)
    {
        const auto y = step (_mm_movelh_ps (pairAt (i), pairAt (i - lag)));
        writeLower (y, i);
        writeUpper (y, i - lag);
    }

    for (size_t i = std::max (numSamples, lag); i < numSamples + lag; ++i)
        writeUpper (stepOneHalf (_mm_movelh_ps (_mm_setzero_ps(), pairAt (i - lag)), lowerLanes), i - lag);

    for (size_t s = 0; s < half; ++s)
    {
        alignas (16) float lanes0[4], lanes1[4];
        _mm_store_ps (lanes0, state0[s]);
        _mm_store_ps (lanes1, state1[s]);

        for (size_t c = 0; c < 2; ++c)
        {
            cascadeState[c][s] = { lanes0[c], lanes1[c] };
            cascadeState[c][s + half] = { lanes0[c + 2], lanes1[c + 2] };
        }
    }
   #else
    juce::ignoreUnused (first, second, numSamples, coefficients, bypassed);
   #endif
}
