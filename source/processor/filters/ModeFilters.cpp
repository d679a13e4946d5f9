#include "processor/filters/ModeFilters.h"
#include "processor/filters/FilterLimits.h"

#include <cmath>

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

void ModeFilterChain::process (juce::dsp::AudioBlock<float> block, bool channelsAsLanes) noexcept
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

        for (auto& state : states)
        {
            juce::dsp::util::snapToZero (state[0]);
            juce::dsp::util::snapToZero (state[1]);
        }
    }
}

void ModeFilterChain::processTwoChannelsAsLanes (float* first, float* second, size_t numSamples,
                                                 const float* const* coefficients, const bool* bypassed) noexcept
{
   #if TAVO_SSE2_LANES
    // Lane 0 carries the first channel, lane 1 the second; lanes 2 and 3 run on zeros. Every lane
    // goes through the scalar expressions below in the same order, without fused operations.
    __m128 k[numStages][5], bypassMask[numStages], state0[numStages], state1[numStages];

    for (size_t s = 0; s < numStages; ++s)
    {
        for (size_t j = 0; j < 5; ++j)
            k[s][j] = _mm_set1_ps (coefficients[s][j]);

        bypassMask[s] = _mm_castsi128_ps (_mm_set1_epi32 (bypassed[s] ? -1 : 0));
        state0[s] = _mm_set_ps (0.0f, 0.0f, cascadeState[1][s][0], cascadeState[0][s][0]);
        state1[s] = _mm_set_ps (0.0f, 0.0f, cascadeState[1][s][1], cascadeState[0][s][1]);
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = _mm_unpacklo_ps (_mm_set_ss (first[i]), _mm_set_ss (second[i]));

        for (size_t s = 0; s < numStages; ++s)
        {
            const auto output = _mm_add_ps (_mm_mul_ps (x, k[s][0]), state0[s]);
            state0[s] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, k[s][1]), _mm_mul_ps (output, k[s][3])), state1[s]);
            state1[s] = _mm_sub_ps (_mm_mul_ps (x, k[s][2]), _mm_mul_ps (output, k[s][4]));
            x = _mm_or_ps (_mm_and_ps (bypassMask[s], x), _mm_andnot_ps (bypassMask[s], output));
        }

        first[i] = _mm_cvtss_f32 (x);
        second[i] = _mm_cvtss_f32 (_mm_shuffle_ps (x, x, 1));
    }

    for (size_t s = 0; s < numStages; ++s)
    {
        alignas (16) float lanes0[4], lanes1[4];
        _mm_store_ps (lanes0, state0[s]);
        _mm_store_ps (lanes1, state1[s]);

        for (size_t c = 0; c < 2; ++c)
        {
            auto& state = cascadeState[c][s];
            state = { lanes0[c], lanes1[c] };
            juce::dsp::util::snapToZero (state[0]);
            juce::dsp::util::snapToZero (state[1]);
        }
    }
   #else
    juce::ignoreUnused (first, second, numSamples, coefficients, bypassed);
   #endif
}
