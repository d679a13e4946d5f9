// The low band's periodicity is measured on the stream's own clock: every interval samples,
// wherever the engine's spans (and so a host's blocks) end, each measurement from the ring as it
// stood at its sample, and taken by the score from the next sample on.

#include <gtest/gtest.h>

#include "processor/engine/EngineState.h"
#include "processor/engine/LowBandRing.h"
#include "processor/engine/PeriodicityClock.h"
#include "processor/engine/SpanFeatures.h"
#include "LowBandSignal.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace tavo;

constexpr int spanLength = 256;

std::vector<float> lowBand (int length, double sampleRate)
{
    return test::drumLowBand (length, sampleRate, 1500, 0.02);
}

/** A ring that the band has gone into. */
LowBandRing ringWith (const std::vector<float>& band)
{
    LowBandRing ring;

    for (const auto sample : band)
        ring.push (sample);

    return ring;
}

ChunkConstants constantsFor (int mode, bool mixing, double fs)
{
    ChunkSnapshot snapshot;
    snapshot.mode = mode;
    snapshot.mixing = mixing;
    return computeChunkConstants (snapshot, EngineTuning {}, fs, spanLength, 1, 0, 0.0f, 1.0f);
}

/** A span's detector envelopes: above the threshold (the default of 0 dB in these constants) on
    the samples for which loud says so, far below it on the others. */
template <typename Loud>
std::unique_ptr<SpanFeatures> envelopes (int start, int count, Loud loud)
{
    auto features = std::make_unique<SpanFeatures>();

    for (int j = 0; j < count; ++j)
    {
        features->detEnv[j] = features->fastEnv[j] = loud (start + j) ? 2.0f : 0.001f;
        features->onset[j] = false;
    }

    return features;
}

bool alwaysLoud (int)   { return true; }

/** Loud in bursts of 300 samples, quiet for 600 between them. */
bool loudInBursts (int i)   { return i % 900 < 300; }

struct Clocked
{
    std::vector<float> factors;
    DetectorState detector;
};

/** The band through a ring in spans of the given lengths, taken in turn; the factor of every
    sample and where the detector ends. */
template <typename Loud>
Clocked runInSpans (const std::vector<float>& band, const ChunkConstants& k, const std::vector<int>& spans, Loud loud)
{
    LowBandRing ring;
    Clocked result;
    size_t next = 0;

    for (size_t start = 0; start < band.size();)
    {
        const auto count = (int) std::min<size_t> ((size_t) spans[next++ % spans.size()], band.size() - start);

        for (int j = 0; j < count; ++j)
            ring.push (band[start + (size_t) j]);

        float factors[spanLength];
        measurePeriodicityOverSpan (ring, *envelopes ((int) start, count, loud), result.detector, k, count, factors);
        result.factors.insert (result.factors.end(), factors, factors + count);
        start += (size_t) count;
    }

    return result;
}

struct IntervalCase
{
    int mode;
    bool mixing;
    double fs;
    int interval, minHz, maxHz;
};

// max(16 live, 8 with "Mixing"; round(fs x t)), t = 1.8 ms live, 1 ms with "Mixing", 0.8 ms with
// "Mixing" in "Toms"; the bands 50-200 Hz ("Kick"), 60-250 Hz ("Snare"), 80-300 Hz ("Toms").
TEST (PeriodicityClock, MeasuresEveryIntervalOfTheModeAndRate)
{
    const IntervalCase cases[] = {
        { 1, false, 44100.0, 79, 50, 200 }, { 1, true, 44100.0, 44, 50, 200 },
        { 2, false, 48000.0, 86, 60, 250 }, { 2, true, 48000.0, 48, 60, 250 },
        { 3, false, 44100.0, 79, 80, 300 }, { 3, true, 44100.0, 35, 80, 300 },
        { 3, true, 48000.0, 38, 80, 300 },  { 3, true, 192000.0, 154, 80, 300 },
        { 1, false, 8000.0, 16, 50, 200 },  { 1, true, 4000.0, 8, 50, 200 },
    };

    for (const auto& c : cases)
    {
        const auto k = constantsFor (c.mode, c.mixing, c.fs);
        EXPECT_EQ (k.periodicityInterval, c.interval) << "mode " << c.mode << (c.mixing ? " mixing " : " live ") << c.fs;
        EXPECT_EQ (k.periodicityMinHz, c.minHz) << "mode " << c.mode;
        EXPECT_EQ (k.periodicityMaxHz, c.maxHz) << "mode " << c.mode;
        EXPECT_EQ (k.periodicitySampleRate, (int) c.fs);
    }
}

// The factors the scores take are the same to the bit wherever the spans end, also where the
// measurements of quiet stretches, which no score takes, are left out.
TEST (PeriodicityClock, GivesEverySampleTheSameFactorWhereverTheSpansEnd)
{
    for (const auto mode : { 1, 2, 3 })
    {
        for (const auto mixing : { false, true })
        {
            const auto k = constantsFor (mode, mixing, 44100.0);
            const auto band = lowBand (20000, 44100.0);
            const auto reference = runInSpans (band, k, { spanLength }, loudInBursts);
            const auto always = runInSpans (band, k, { spanLength }, alwaysLoud);

            for (const auto& spans : std::vector<std::vector<int>> { { 1 }, { 7 }, { 64 }, { 255, 3, 100, 1, 256 } })
            {
                const auto run = runInSpans (band, k, spans, loudInBursts);
                ASSERT_EQ (run.factors.size(), reference.factors.size());

                for (size_t i = 0; i < run.factors.size(); ++i)
                {
                    if (! loudInBursts ((int) i))
                        continue;

                    ASSERT_EQ (run.factors[i], reference.factors[i]) << "mode " << mode << (mixing ? " mixing" : " live")
                                                                     << ", spans from " << spans.front() << ", sample " << i;
                    ASSERT_EQ (run.factors[i], always.factors[i]) << "sample " << i;
                }

                EXPECT_EQ (run.detector.periodicity, always.detector.periodicity);
                EXPECT_EQ (run.detector.periodicityCountdown, always.detector.periodicityCountdown);
                EXPECT_EQ (run.detector.periodicityMode, mode);
            }
        }
    }
}

/** "Kick" without "Mixing": rampUp (p, 0.14, 0.24). */
float kickLiveFactorOf (float p)
{
    return std::clamp ((p - 0.14f) / 0.1f, 0.0f, 1.0f);
}

// Measured at samples 0, 79, 158 and 237 of a first span in "Kick" at 44.1 kHz, each from the
// ring as it stood then; sample 0 has no measurement before it and takes 1.
TEST (PeriodicityClock, TakesEachMeasurementFromTheNextSampleOn)
{
    const auto k = constantsFor (1, false, 44100.0);
    ASSERT_EQ (k.periodicityInterval, 79);

    // Samples before the span, so that the measurements see a full ring.
    const auto band = lowBand (1000 + 2 * spanLength, 44100.0);
    LowBandRing ring;
    std::vector<float> measuredAt;      // the measurement each sample of the band would give

    for (const auto sample : band)
    {
        ring.push (sample);
        measuredAt.push_back (ring.estimatePeriodicity (44100, 50, 200));
    }

    LowBandRing spanRing;

    for (int i = 0; i < 1000; ++i)
        spanRing.push (band[(size_t) i]);

    DetectorState detector;     // nothing measured yet in any mode
    float factors[spanLength];

    for (int j = 0; j < spanLength; ++j)
        spanRing.push (band[(size_t) (1000 + j)]);

    measurePeriodicityOverSpan (spanRing, *envelopes (0, spanLength, alwaysLoud), detector, k, spanLength, factors);

    EXPECT_EQ (factors[0], 1.0f);

    for (int j = 1; j < spanLength; ++j)
    {
        const auto lastMeasurement = (j - 1) / 79 * 79;
        EXPECT_NEAR (factors[j], kickLiveFactorOf (measuredAt[(size_t) (1000 + lastMeasurement)]), 1.0e-6f) << "sample " << j;
    }

    EXPECT_EQ (detector.periodicityMode, 1);
    EXPECT_EQ (detector.periodicity, measuredAt[1000 + 237]);
    EXPECT_EQ (detector.periodicityCountdown, 316 - spanLength);

    // The next span measures at its sample 60 (316 of the stream); up to there the samples take
    // the measurement of sample 237.
    for (int j = 0; j < spanLength; ++j)
        spanRing.push (band[(size_t) (1000 + spanLength + j)]);

    measurePeriodicityOverSpan (spanRing, *envelopes (0, spanLength, alwaysLoud), detector, k, spanLength, factors);

    for (const auto j : { 0, 59, 60 })
        EXPECT_NEAR (factors[j], kickLiveFactorOf (measuredAt[1000 + 237]), 1.0e-6f) << "sample " << j;

    EXPECT_NEAR (factors[61], kickLiveFactorOf (measuredAt[1000 + 316]), 1.0e-6f);
    EXPECT_EQ (detector.periodicityCountdown, 316 + 3 * 79 - 2 * spanLength);
}

TEST (PeriodicityClock, StartsAfreshInAModeNotYetMeasured)
{
    const auto k = constantsFor (3, true, 48000.0);
    const auto ring = ringWith (lowBand (600, 48000.0));

    // Measured in "Kick" with 10 samples to go: "Toms" measures at its first sample, and that
    // sample's score takes no periodicity.
    DetectorState detector;
    detector.periodicity = 0.9f;
    detector.periodicityMode = 1;
    detector.periodicityCountdown = 10;

    float factors[spanLength];
    measurePeriodicityOverSpan (ring, *envelopes (0, 100, alwaysLoud), detector, k, 100, factors);

    EXPECT_EQ (factors[0], 1.0f);
    EXPECT_EQ (detector.periodicityMode, 3);
    EXPECT_EQ (detector.periodicityCountdown, 3 * 38 - 100);
    EXPECT_EQ (detector.periodicity, ring.estimatePeriodicity (48000, 80, 300, 100 - 1 - 76));
}

// Only a measurement that some score takes before the next one is made; the last one of a span
// reaches into the next span and is always made.
TEST (PeriodicityClock, LeavesOutMeasurementsNoScoreTakes)
{
    const auto k = constantsFor (1, false, 44100.0);
    const auto band = lowBand (2000, 44100.0);
    auto ring = ringWith (band);

    // Measurements at 0, 79, 158 and 237 of the span's last 256 samples; only sample 100 is near
    // the threshold, and it takes the one of sample 79.
    DetectorState detector;
    float factors[spanLength];
    measurePeriodicityOverSpan (ring, *envelopes (0, spanLength, [] (int j) { return j == 100; }), detector, k,
                                spanLength, factors);

    EXPECT_NEAR (factors[100], kickLiveFactorOf (ring.estimatePeriodicity (44100, 50, 200, spanLength - 1 - 79)), 1.0e-6f);
    EXPECT_EQ (factors[20], 1.0f);
    EXPECT_EQ (factors[200], 1.0f);
    EXPECT_EQ (detector.periodicity, ring.estimatePeriodicity (44100, 50, 200, spanLength - 1 - 237));
    EXPECT_EQ (detector.periodicityCountdown, 316 - spanLength);

    // A quiet span still makes its last measurement, for the samples of the next span.
    for (int j = 0; j < spanLength; ++j)
        ring.push (band[(size_t) j]);

    measurePeriodicityOverSpan (ring, *envelopes (0, spanLength, [] (int) { return false; }), detector, k,
                                spanLength, factors);

    EXPECT_EQ (detector.periodicity, ring.estimatePeriodicity (44100, 50, 200, spanLength - 1 - (60 + 2 * 79)));
    EXPECT_EQ (detector.periodicityCountdown, 316 + 3 * 79 - 2 * spanLength);
}

// The factors of each mode at its anchors, without and with "Mixing": rising in "Kick" and
// "Toms", falling in "Snare", half-way between the anchors.
TEST (PeriodicityClock, WeighsThePeriodicityByTheModesAnchors)
{
    struct Case { int mode; bool mixing; float p, factor; };
    const Case cases[] = {
        { 1, false, 0.0f, 0.0f }, { 1, false, 0.19f, 0.5f }, { 1, false, 1.0f, 1.0f }, { 1, true, 0.24f, 0.5f },
        { 2, false, 0.0f, 1.0f }, { 2, false, 0.33f, 0.5f }, { 2, false, 1.0f, 0.0f }, { 2, true, 0.28f, 0.5f },
        { 3, false, 0.24f, 0.5f }, { 3, true, 0.32f, 0.5f }, { 3, true, 0.24f, 0.0f }, { 3, true, 0.4f, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (periodicityFactor (c.mode, c.mixing, c.p), c.factor, 1.0e-5f)
            << "mode " << c.mode << (c.mixing ? " mixing" : " live") << " at " << c.p;
}

} // namespace
