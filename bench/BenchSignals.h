#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace tavo::bench
{

/** A drum-like test signal: decaying low hits every 250 ms over a bed of quieter noise. */
inline juce::AudioBuffer<float> makeDrumLoop (double sampleRate, int numSamples)
{
    juce::AudioBuffer<float> signal (2, numSamples);
    juce::Random random (7);
    const auto hitSpacing = static_cast<int> (sampleRate * 0.25);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto sinceHit = i % hitSpacing;
        const auto t = sinceHit / sampleRate;
        const auto hit = 0.8 * std::exp (-t * 25.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * t);
        const auto bleed = 0.02 * (random.nextDouble() * 2.0 - 1.0);

        for (int c = 0; c < 2; ++c)
            signal.setSample (c, i, static_cast<float> (hit + bleed));
    }

    return signal;
}

} // namespace tavo::bench
