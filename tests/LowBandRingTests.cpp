#include <gtest/gtest.h>

#include "processor/engine/LowBandRing.h"

#include <cmath>
#include <juce_core/juce_core.h>

namespace
{

void fillWithSine (tavo::LowBandRing& ring, int samples, double hz, double sampleRate)
{
    for (int i = 0; i < samples; ++i)
        ring.push (static_cast<float> (std::sin (2.0 * 3.14159265358979 * hz * i / sampleRate)));
}

TEST (LowBandRing, NeedsSixtyFourSamples)
{
    tavo::LowBandRing ring;
    fillWithSine (ring, 63, 100.0, 48000.0);
    EXPECT_EQ (ring.getCount(), 63);
    EXPECT_EQ (ring.estimatePeriodicity (48000, 50, 200), 0.0f);

    ring.push (0.5f);
    EXPECT_EQ (ring.getCount(), 64);
}

TEST (LowBandRing, SilenceAndDcHaveNoPeriodicity)
{
    tavo::LowBandRing ring;

    for (int i = 0; i < 600; ++i)
        ring.push (0.25f);

    EXPECT_EQ (ring.getCount(), 512);
    EXPECT_EQ (ring.estimatePeriodicity (48000, 50, 200), 0.0f);
}

// At 8 kHz the decimated band runs at 2 kHz and the searched lags span periods of 50 to 200 Hz:
// a 100 Hz tone repeats every 20 decimated samples and correlates strongly; noise does not.
TEST (LowBandRing, FindsAPeriodInsideTheSearchedRange)
{
    tavo::LowBandRing tone;
    fillWithSine (tone, 512, 100.0, 8000.0);
    EXPECT_GT (tone.estimatePeriodicity (8000, 50, 200), 0.6f);

    tavo::LowBandRing noise;
    juce::Random random (3);
    for (int i = 0; i < 512; ++i)
        noise.push (random.nextFloat() * 2.0f - 1.0f);

    EXPECT_LT (noise.estimatePeriodicity (8000, 50, 200), 0.5f);
}

TEST (LowBandRing, StaysWithinZeroAndOne)
{
    tavo::LowBandRing ring;
    fillWithSine (ring, 2000, 60.0, 4000.0);

    const auto p = ring.estimatePeriodicity (4000, 20, 400);
    EXPECT_GE (p, 0.0f);
    EXPECT_LE (p, 1.0f);
}

} // namespace
