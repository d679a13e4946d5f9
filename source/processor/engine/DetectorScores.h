#pragma once

namespace tavo
{

/** What the band analysis says about one moment of the signal. */
struct BandFeatures
{
    float low = 0.0f, mid = 0.0f, high = 0.0f;
    float lowFraction = 0.0f, midFraction = 0.0f;
    float centroid = 0.0f;      // Hz
    float hiMid = 0.0f;         // high / mid
    float excess = 0.0f;        // how far the fast envelope leads the detector
    float decay = 0.0f;         // how far the low band has fallen below its peak
};

/** The tuning factors that weight the likeness terms, each 0..2. */
struct ScoreFactors
{
    float body = 1.0f, crack = 1.0f, subVeto = 1.0f, onsetReq = 1.0f, decayWt = 1.0f;
};

/** The likeness terms of one mode with their anchors and weights settled for a chunk. */
struct ScoreModel
{
    struct Term
    {
        int quantity = 0;
        int shape = 0;
        float anchors[4] {};
        float weight = 0.0f;

        // The ramps of the shape as clamp01 ((x - offset) / scale): the rising ramp of a rise or
        // trapezoid, the falling one of a fall (scale negated) and the trapezoid's falling ramp.
        float offset[2] {}, scale[2] { 1.0f, 1.0f };
    };

    static constexpr int maxTerms = 8;

    int mode = 0;
    int numTerms = 0;
    Term terms[maxTerms];
    bool weightedMean = false;      // snare: divided by the sum of its weights
    float weightTotal = 0.0f;

    /** The same terms laid out one array per field, for the branchless form: every term's value
        is the smaller of its two ramps, a term without a falling ramp gets one that is always 1,
        and the terms a mode does not use weigh 0. */
    struct Lanes
    {
        int quantity[maxTerms] {};
        float riseOffset[maxTerms] {}, riseScale[maxTerms] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
        float fallOffset[maxTerms] {}, fallScale[maxTerms] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
        float weight[maxTerms] {};
    };

    Lanes lanes;
};

/** Settles the mode's terms for the tuning factors and for live or "Mixing" anchors. */
ScoreModel makeScoreModel (int mode, const ScoreFactors& factors, bool mixing) noexcept;

/** How much a moment of the signal looks like a hit of the model's drum, 0..1 (modes 1 to 3);
    1 in mode 0. */
float likenessScore (const ScoreModel& model, const BandFeatures& features) noexcept;

/** The same score without a branch per term: all quantities at once and every ramp of every
    term in lanes. A trapezoid's value is the smaller of its rising and its falling ramp, which
    is exactly the piecewise value, so both forms give the same result to the last bit. */
float likenessScoreBranchless (const ScoreModel& model, const BandFeatures& features) noexcept;

struct SpanFeatures;

/** The branchless score of the first count samples of a span (count a multiple of four), four
    samples at a time in vector lanes, into span.score: each sample's terms summed in the same
    order, so each score equals likenessScoreBranchless of that sample's features to the bit. */
void likenessScoresOfSpan (const ScoreModel& model, SpanFeatures& span, int count) noexcept;

/** The same, settling the model on the spot. */
float likenessScore (int mode, const BandFeatures& features, const ScoreFactors& factors, bool mixing) noexcept;

} // namespace tavo
