#pragma once

#include "processor/engine/DetectorScores.h"

namespace tavo
{

struct ScoreModel;

/**
    The band analysis of a span of samples, one array per value: what the per-sample filters and
    envelopes measured, and the features and likeness scores worked out from them. None of the
    derived values depends on an earlier sample, so a span's worth is worked out in one go, in
    vector lanes in the engine's fast form.
*/
struct SpanFeatures
{
    static constexpr int length = 256;

    // Measured sample by sample: the input's and the sidechain's three bands, the detector's two
    // envelopes, the input level, whether the sample is an onset, and the low band's decay measure.
    alignas (16) float inLow[length], inMid[length], inHigh[length];
    alignas (16) float scLow[length], scMid[length], scHigh[length];
    alignas (16) float detEnv[length], fastEnv[length], inLevel[length], decay[length];
    bool onset[length];

    // Worked out for the whole span.
    alignas (16) float low[length], mid[length], high[length], sum[length];
    alignas (16) float lowFraction[length], midFraction[length], centroid[length], hiMid[length];
    alignas (16) float excess[length], crack[length], score[length];

    // What the hit decision takes from them: the smoothed high/mid ratio, the cymbal measure the
    // cymbal envelope follows, the factor by which cymbal-like content scales the score, and the
    // decision value's opening and closing thresholds.
    alignas (16) float hiMidSmoothed[length], cymbal[length], cymbalKeep[length];
    alignas (16) float openThreshold[length], closeThreshold[length];

    /** The features of sample i of the span. */
    BandFeatures at (int i) const noexcept
    {
        BandFeatures f;
        f.low = low[i];
        f.mid = mid[i];
        f.high = high[i];
        f.lowFraction = lowFraction[i];
        f.midFraction = midFraction[i];
        f.centroid = centroid[i];
        f.hiMid = hiMid[i];
        f.excess = excess[i];
        f.decay = decay[i];
        return f;
    }
};

/** How the features are worked out for a span. */
struct SpanFeatureSettings
{
    float scBias = 0.0f;            // how far each band leans from the input to the sidechain
    float excessScale = 1.0e-6f;    // the fast envelope's lead that counts as an excess of 1
    const ScoreModel* model = nullptr;
    int mode = 1;
    bool mixing = false;
    float retRej = 0.0f;            // the tuning's return rejection, which shifts both thresholds
    float hiMidCoefficient = 0.0f;  // the one-pole coefficient of the smoothed high/mid ratio
};

/** How computeSpanFeatures works: one sample after the other, or in vector lanes of four (the
    x86-64 baseline) or eight (AVX, for CPUs that have it). Each gives the same values. */
enum class SpanLanes { none, four, eight };

/** Works out the features, excess, crack, likeness score and decision inputs of the first count
    samples of the span (modes 1 to 3): in vector lanes, or one sample after the other (the same
    operations in the same order, so the same values). hiMidSmoothed is the smoothed ratio before
    the span and after it. */
void computeSpanFeatures (SpanFeatures& span, int count, const SpanFeatureSettings& settings, SpanLanes lanes,
                          float& hiMidSmoothed) noexcept;

} // namespace tavo
