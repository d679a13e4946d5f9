#include <gtest/gtest.h>

#include "processor/engine/LowBandRing.h"
#include "LowBandSignal.h"

#include <algorithm>
#include <cmath>
#include <juce_core/juce_core.h>
#include <vector>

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

/** The estimate step by step, as written: the last min(count, 512) samples of the band, oldest
    first, with zeros before the first sample that went in. */
float referenceEstimate (const std::vector<float>& history, int sampleRate, int minHz, int maxHz)
{
    const auto count = std::min ((int) history.size(), 512);

    if (count < 64)
        return 0.0f;

    const auto n = std::max (std::min (count, 256) / 4, 32);
    std::vector<float> x ((size_t) n);

    for (int k = 0; k < n; ++k)
    {
        const auto at = (int) history.size() - 1 - 4 * (n - 1 - k);
        x[(size_t) k] = at >= 0 ? history[(size_t) at] : 0.0f;
    }

    double mean = 0.0;
    for (const auto v : x)
        mean += v;
    mean /= n;

    double e = 0.0;
    for (auto& v : x)
    {
        v = static_cast<float> (v - mean);
        e += double (v) * v;
    }

    if (e < 1.0e-12)
        return 0.0f;

    const auto r = std::max (sampleRate / 4, 1);
    const auto maxLag = std::min (std::max (r / minHz, 2), n - 2);
    const auto minLag = std::max (std::min (r / maxHz, maxLag - 1), 2);

    if (minLag > maxLag)
        return 0.0f;

    auto best = 0.0;

    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        double c = 0.0;
        for (int k = 0; k < n - lag; ++k)
            c += double (x[(size_t) k]) * x[(size_t) (k + lag)];

        best = std::max (best, c / e);
    }

    return static_cast<float> (std::min (best, 1.0));
}

std::vector<float> drumBand (int length, double sampleRate)
{
    return tavo::test::drumLowBand (length, sampleRate, 2000, 0.01);
}

struct Band
{
    int sampleRate, minHz, maxHz;
};

// The rates and bands the engine measures with, and a low rate whose lags reach the ring's end.
constexpr Band bands[] = { { 44100, 50, 200 }, { 44100, 60, 250 }, { 44100, 80, 300 }, { 48000, 80, 300 },
                           { 96000, 50, 200 }, { 192000, 80, 300 }, { 8000, 50, 200 }, { 4000, 20, 400 } };

TEST (LowBandRing, GivesTheEstimateAsWrittenWhileFillingAndFull)
{
    const auto band = drumBand (3000, 44100.0);
    tavo::LowBandRing ring;
    std::vector<float> history;

    for (const auto sample : band)
    {
        ring.push (sample);
        history.push_back (sample);

        // Every count while the ring fills, then every seventh sample.
        if (history.size() > 520 && history.size() % 7 != 0)
            continue;

        for (const auto& b : bands)
            ASSERT_NEAR (ring.estimatePeriodicity (b.sampleRate, b.minHz, b.maxHz),
                         referenceEstimate (history, b.sampleRate, b.minHz, b.maxHz), 1.0e-6f)
                << "after " << history.size() << " samples at " << b.sampleRate << " Hz, " << b.minHz << " to " << b.maxHz;
    }
}

// The engine measures a span's periodicity once the span is in the ring, each measurement from
// the ring as it stood when its sample came in.
TEST (LowBandRing, LooksBackAsTheRingStood)
{
    const auto band = drumBand (2000, 48000.0);
    constexpr Band b { 48000, 80, 300 };
    tavo::LowBandRing ring;
    std::vector<float> then;

    for (const auto sample : band)
    {
        ring.push (sample);
        then.push_back (ring.estimatePeriodicity (b.sampleRate, b.minHz, b.maxHz));
        const auto now = (int) then.size() - 1;

        for (const auto back : { 1, 2, 3, 4, 37, 255, tavo::LowBandRing::maxPushesBack })
        {
            if (back > now)
                continue;

            ASSERT_EQ (ring.estimatePeriodicity (b.sampleRate, b.minHz, b.maxHz, back), then[(size_t) (now - back)])
                << back << " pushes back from sample " << now;
        }
    }

    // A span of the engine is at most 256 samples long.
    EXPECT_GE (tavo::LowBandRing::maxPushesBack, 255);
}

TEST (LowBandRing, GivesTheSameValueToTheBitWithTheBaselineInstructions)
{
    const auto band = drumBand (1500, 44100.0);
    tavo::LowBandRing ring;

    for (size_t i = 0; i < band.size(); ++i)
    {
        ring.push (band[i]);

        for (const auto& b : bands)
            for (const auto back : { 0, 100 })
                ASSERT_EQ (ring.estimatePeriodicity (b.sampleRate, b.minHz, b.maxHz, back),
                           ring.estimatePeriodicityOnBaseline (b.sampleRate, b.minHz, b.maxHz, back))
                    << "after " << i + 1 << " samples at " << b.sampleRate << " Hz, " << back << " back";
    }
}

} // namespace
