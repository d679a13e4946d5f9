#pragma once

#include "processor/TAVOAPAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tavo::test
{

using Signal = std::vector<float>;
using ParameterValues = std::initializer_list<std::pair<const char*, float>>;

inline constexpr double twoPi = 6.283185307179586;

inline void setParameter (TAVOAPAudioProcessor& processor, const char* id, float value)
{
    auto* param = processor.apvts.getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

inline double dbOf (double gain)     { return 20.0 * std::log10 (std::max (gain, 1.0e-12)); }
inline double gainOf (double db)     { return std::pow (10.0, db / 20.0); }

/** The root mean square of samples [start, end) of a signal. */
inline double rms (const Signal& s, int start, int end)
{
    double sum = 0.0;

    for (int i = start; i < end; ++i)
        sum += (double) s[(size_t) i] * s[(size_t) i];

    return std::sqrt (sum / std::max (1, end - start));
}

inline double peak (const Signal& s, int start, int end)
{
    double p = 0.0;

    for (int i = start; i < end; ++i)
        p = std::max (p, (double) std::abs (s[(size_t) i]));

    return p;
}

/** A sine of the given level (peak) and frequency over samples [start, end) added to s. */
inline void addSine (Signal& s, double fs, double hz, double level, int start, int end, double decaySeconds = 0.0)
{
    for (int i = start; i < std::min (end, (int) s.size()); ++i)
    {
        const auto t = (i - start) / fs;
        const auto envelope = decaySeconds > 0.0 ? std::exp (-t / decaySeconds) : 1.0;
        s[(size_t) i] += (float) (level * envelope * std::sin (twoPi * hz * t));
    }
}

/**
    A prepared processor with its parameters set before preparation, run over whole signals in
    blocks of a chosen size. Mono unless a second channel is given.
*/
struct EngineRig
{
    EngineRig (double rate, ParameterValues values, int maximumBlockSize = 512,
               const std::function<void (TAVOAPAudioProcessor&)>& beforePreparing = {})
        : fs (rate)
    {
        set (values);

        if (beforePreparing)
            beforePreparing (*processor);

        processor->prepareToPlay (fs, maximumBlockSize);
    }

    void set (ParameterValues values)
    {
        for (const auto& [id, value] : values)
            setParameter (*processor, id, value);
    }

    /** Processes the channels in blocks of blockSize samples; returns the output channels. */
    std::vector<Signal> run (std::vector<Signal> channels, int blockSize)
    {
        const auto numChannels = (int) channels.size();
        const auto length = (int) channels.front().size();
        juce::MidiBuffer midi;
        std::vector<float*> pointers (channels.size());

        for (int start = 0; start < length; start += blockSize)
        {
            const auto n = std::min (blockSize, length - start);

            for (int c = 0; c < numChannels; ++c)
                pointers[(size_t) c] = channels[(size_t) c].data() + start;

            juce::AudioBuffer<float> block (pointers.data(), numChannels, n);
            processor->processBlock (block, midi);
        }

        return channels;
    }

    Signal runMono (Signal input, int blockSize = 256)     { return run ({ std::move (input) }, blockSize).front(); }

    double fs;
    std::unique_ptr<TAVOAPAudioProcessor> processor = std::make_unique<TAVOAPAudioProcessor>();
};

} // namespace tavo::test
