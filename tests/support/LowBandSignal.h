#pragma once

// A low band as the detector's 72 Hz band-pass gives it on a drum track: decaying tones of a few
// drums, each hit a little lower or higher, over faint noise. Nothing is random from one run to
// the next.

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace tavo::test
{

inline std::vector<float> drumLowBand (int length, double sampleRate, int hitSpacing, double noise)
{
    std::vector<float> band ((size_t) length);
    juce::Random random (41);

    for (int i = 0; i < length; ++i)
    {
        const auto t = (i % hitSpacing) / sampleRate;
        const auto hz = 55.0 + 35.0 * ((i / hitSpacing) % 5);
        band[(size_t) i] = static_cast<float> (0.7 * std::exp (-t * 30.0) * std::sin (6.283185307179586 * hz * t)
                                               + noise * (random.nextDouble() * 2.0 - 1.0));
    }

    return band;
}

} // namespace tavo::test
