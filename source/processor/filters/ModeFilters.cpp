#include "processor/filters/ModeFilters.h"
#include "processor/filters/FilterLimits.h"

#include <cmath>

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

void ModeFilterChain::process (juce::dsp::AudioBlock<float> block) noexcept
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
