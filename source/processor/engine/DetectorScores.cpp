/*
 * Scores how much one moment's band features look like a hit of the kick, snare or toms table. In
 * each table, a term is a ramp or trapezoid over one quantity, times a weight. makeScoreModel
 * copies a mode's table, applies the tuning factors to anchors and weights, and settles each ramp
 * into an offset and a scale. It stores these both per term and in per-field lanes. likenessScore
 * walks the terms with branches, while likenessScoreBranchless and likenessScoresOfSpan read the
 * lanes and add the terms in the same order. The scoring functions only read a model.
 */
#include "processor/engine/DetectorScores.h"
#include "processor/engine/EngineMath.h"
#include "processor/engine/SpanFeatures.h"

#include <algorithm>
#include <iterator>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 // Set where SSE2 is known at compile time; MSVC defines _M_X64 only for x64 targets, and every
 // x64 CPU has SSE2.
 #define TAVO_SSE2_SCORE 1
#endif

namespace tavo
{

namespace
{
    // Lanes store a quantity as its int value, and both branchless forms index a quantities array
    // filled in this order: the seven ratios at 0 to 6, then lowFraction at 7 through decay at 13.
    enum class Quantity
    {
        lowOverHighMid, lowOverHigh, lowOverMid, midOverLow, midOverHigh, highOverLow, highOverMid,
        lowFraction, midFraction, lowPlusMidFraction, centroid, hiMid, excess, decay
    };

    enum class Shape { rise, fall, trapezoid };

    enum class Weighting { fixed, body, crack, subVeto, onsetReq, decayWt };

    // Snare's sub veto lowers the upper anchor of its low/mid term; its onset requirement scales
    // both anchors of its excess term.
    enum class AnchorAdjust { none, upperLoweredBySubVeto, scaledByOnsetReq };

    // One row of a mode's table. A rise or fall uses two anchors and a trapezoid four; the
    // unwritten anchors stay 0. The row also holds the base weight, the factor that scales it and
    // any anchor adjustment.
    struct Term
    {
        Quantity quantity;
        Shape shape;
        float live[4];
        float mixing[4];
        float weight;
        Weighting weighting = Weighting::fixed;
        AnchorAdjust adjust = AnchorAdjust::none;
    };

    // With every factor at 1, the kick weights sum to 1.00 and so do the toms weights, while
    // snare's sum to 1.06, which its model divides out as a weighted mean. Kick has seven rows, so
    // its eighth slot stays a default term of weight 0.
    const Term kickTerms[] = {
        { Quantity::lowOverHighMid, Shape::rise,      { 0.85f, 1.35f },             { 0.95f, 1.5f },              0.34f },
        { Quantity::midOverLow,     Shape::fall,      { 0.9f, 1.1f },               { 0.65f, 0.95f },             0.18f },
        { Quantity::highOverLow,    Shape::fall,      { 0.7f, 0.95f },              { 0.5f, 0.75f },              0.14f },
        { Quantity::lowFraction,    Shape::rise,      { 0.34f, 0.48f },             { 0.4f, 0.55f },              0.18f },
        { Quantity::centroid,       Shape::trapezoid, { 40.0f, 70.0f, 320.0f, 520.0f }, { 40.0f, 70.0f, 260.0f, 420.0f }, 0.10f },
        { Quantity::excess,         Shape::rise,      { 0.02f, 0.16f },             { 0.02f, 0.16f },             0.02f },
        { Quantity::decay,          Shape::rise,      { 0.06f, 0.22f },             { 0.06f, 0.22f },             0.04f, Weighting::decayWt },
    };

    const Term snareTerms[] = {
        { Quantity::midOverLow,  Shape::rise,      { 0.9f, 1.3f },   { 0.95f, 1.45f }, 0.18f, Weighting::body },
        { Quantity::highOverMid, Shape::fall,      { 1.55f, 1.9f },  { 1.35f, 1.7f },  0.08f },
        { Quantity::lowOverMid,  Shape::fall,      { 0.9f, 1.4f },   { 0.7f, 1.3f },   0.24f, Weighting::subVeto, AnchorAdjust::upperLoweredBySubVeto },
        { Quantity::midFraction, Shape::rise,      { 0.18f, 0.32f }, { 0.22f, 0.36f }, 0.12f, Weighting::body },
        { Quantity::centroid,    Shape::trapezoid, { 130.0f, 190.0f, 1500.0f, 2800.0f }, { 130.0f, 190.0f, 1200.0f, 2300.0f }, 0.18f, Weighting::body },
        { Quantity::hiMid,       Shape::trapezoid, { 0.2f, 0.38f, 1.25f, 2.2f }, { 0.2f, 0.38f, 1.1f, 1.9f }, 0.12f, Weighting::crack },
        { Quantity::excess,      Shape::rise,      { 0.03f, 0.16f }, { 0.03f, 0.16f }, 0.08f, Weighting::onsetReq, AnchorAdjust::scaledByOnsetReq },
        { Quantity::decay,       Shape::rise,      { 0.05f, 0.16f }, { 0.05f, 0.16f }, 0.06f, Weighting::decayWt },
    };

    const Term tomsTerms[] = {
        { Quantity::lowOverHigh,        Shape::rise,      { 0.45f, 0.8f },  { 0.55f, 0.95f }, 0.18f },
        { Quantity::midOverHigh,        Shape::rise,      { 0.25f, 0.6f },  { 0.35f, 0.75f }, 0.16f },
        { Quantity::lowOverHighMid,     Shape::fall,      { 0.96f, 1.3f },  { 0.88f, 1.15f }, 0.18f },
        { Quantity::highOverMid,        Shape::fall,      { 1.18f, 1.75f }, { 1.0f, 1.5f },   0.10f },
        { Quantity::lowPlusMidFraction, Shape::rise,      { 0.46f, 0.58f }, { 0.52f, 0.65f }, 0.14f },
        { Quantity::centroid,           Shape::trapezoid, { 90.0f, 150.0f, 900.0f, 1800.0f }, { 90.0f, 150.0f, 700.0f, 1400.0f }, 0.12f },
        { Quantity::excess,             Shape::rise,      { 0.03f, 0.14f }, { 0.03f, 0.14f }, 0.04f },
        { Quantity::decay,              Shape::fall,      { 0.05f, 0.22f }, { 0.05f, 0.22f }, 0.08f, Weighting::decayWt },
    };

    // The denominator is floored at 1e-9 so an empty band gives a very large ratio instead of a
    // division by zero: low 0.5 over high 0 gives 5e8, which a rising ramp clamps to 1.
    float ratio (float numerator, float denominator) noexcept
    {
        return numerator / std::max (denominator, 1.0e-9f);
    }

    // Builds each quantity the same way the SSE2 quantities table and quantityAt do; a value
    // outside the enum yields 0.
    float quantityOf (Quantity quantity, const BandFeatures& f) noexcept
    {
        switch (quantity)
        {
            case Quantity::lowOverHighMid:     return ratio (f.low, f.high + f.mid);
            case Quantity::lowOverHigh:        return ratio (f.low, f.high);
            case Quantity::lowOverMid:         return ratio (f.low, f.mid);
            case Quantity::midOverLow:         return ratio (f.mid, f.low);
            case Quantity::midOverHigh:        return ratio (f.mid, f.high);
            case Quantity::highOverLow:        return ratio (f.high, f.low);
            case Quantity::highOverMid:        return ratio (f.high, f.mid);
            case Quantity::lowFraction:        return f.lowFraction;
            case Quantity::midFraction:        return f.midFraction;
            case Quantity::lowPlusMidFraction: return f.lowFraction + f.midFraction;
            case Quantity::centroid:           return f.centroid;
            case Quantity::hiMid:              return f.hiMid;
            case Quantity::excess:             return f.excess;
            case Quantity::decay:              return f.decay;
        }

        return 0.0f;
    }

    // A term's base weight times the tuning factor its weighting names; fixed terms ignore the
    // factors.
    float weightOf (const Term& term, const ScoreFactors& factors) noexcept
    {
        switch (term.weighting)
        {
            case Weighting::fixed:    return term.weight;
            case Weighting::body:     return term.weight * factors.body;
            case Weighting::crack:    return term.weight * factors.crack;
            case Weighting::subVeto:  return term.weight * factors.subVeto;
            case Weighting::onsetReq: return term.weight * factors.onsetReq;
            case Weighting::decayWt:  return term.weight * factors.decayWt;
        }

        return term.weight;
    }

    // Floored at 1e-6 so equal or reversed anchors neither divide by zero nor flip the ramp's
    // direction.
    float rampWidth (float a, float b) noexcept
    {
        const auto width = b - a;
        return width > 1.0e-6f ? width : 1.0e-6f;
    }

    // b - x is exactly -(x - b), so a falling ramp is a rising one over a negated width.
    void settleRamps (ScoreModel::Term& term) noexcept
    {
        const auto& a = term.anchors;

        // A rise keeps its ramp in slot 0. A fall stores offset a[1] with a negated width, so (x -
        // a[1]) / -(a[1] - a[0]) goes from 1 at a[0] to 0 at a[1]. A trapezoid adds its falling
        // ramp in slot 1: for kick's live centroid {40, 70, 320, 520}, x = 420 gives (420 - 520) /
        // -200 = 0.5.
        switch (static_cast<Shape> (term.shape))
        {
            case Shape::rise:      term.offset[0] = a[0]; term.scale[0] = rampWidth (a[0], a[1]); break;
            case Shape::fall:      term.offset[0] = a[1]; term.scale[0] = -rampWidth (a[0], a[1]); break;
            case Shape::trapezoid: term.offset[0] = a[0]; term.scale[0] = rampWidth (a[0], a[1]);
                                   term.offset[1] = a[3]; term.scale[1] = -rampWidth (a[2], a[3]); break;
        }
    }

    // Picks the piecewise value from ramps that are already clamped, with the same boundary tests
    // as trapezoid() in EngineMath: 0 at or beyond the outer anchors, the rising ramp below a[1],
    // 1 through a[2], then the falling ramp. A rise or fall is its slot-0 ramp alone.
    float shapeValue (const ScoreModel::Term& term, float x, float rising, float falling) noexcept
    {
        if (static_cast<Shape> (term.shape) != Shape::trapezoid)
            return rising;

        const auto& a = term.anchors;

        if (x <= a[0] || x >= a[3])
            return 0.0f;

        if (x < a[1])
            return rising;

        return x <= a[2] ? 1.0f : falling;
    }

    // Fills the first N terms and their lanes from a table. Slots from N up keep their defaults,
    // weight 0 with scale 1, so they add nothing.
    template <size_t N>
    void settleTerms (ScoreModel& model, const Term (&terms)[N], const ScoreFactors& factors, bool mixing) noexcept
    {
        model.numTerms = (int) N;
        model.weightTotal = 0.0f;

        for (size_t t = 0; t < N; ++t)
        {
            const auto& term = terms[t];
            auto& settled = model.terms[t];
            const auto* source = mixing ? term.mixing : term.live;

            for (int j = 0; j < 4; ++j)
                settled.anchors[j] = source[j];

            // Adjustments come before settleRamps, so the ramps use the moved anchors. Snare's
            // live upper anchor 1.4 becomes 1.2 at subVeto 1 and 1.0 at 2. With subVeto 1, x =
            // 1.05 falls to (1.05 - 1.2) / -0.3 = 0.5. The same factor also scales this term's
            // weight through weightOf.
            if (term.adjust == AnchorAdjust::upperLoweredBySubVeto)
            {
                settled.anchors[1] -= 0.2f * factors.subVeto;
            }
            else if (term.adjust == AnchorAdjust::scaledByOnsetReq)
            {
                // Snare's excess anchors {0.03, 0.16} become {0.06, 0.32} at onsetReq 2, so the
                // fast envelope must lead twice as far before the term rises.
                settled.anchors[0] *= factors.onsetReq;
                settled.anchors[1] *= factors.onsetReq;
            }

            settled.quantity = static_cast<int> (term.quantity);
            settled.shape = static_cast<int> (term.shape);
            settled.weight = weightOf (term, factors);
            settleRamps (settled);
            // The divisor of the weighted mean: 1.06 for snare at default factors.
            model.weightTotal += settled.weight;

            // Mirrors the settled term into the per-field lanes that likenessScoreBranchless and
            // likenessScoresOfSpan read.
            auto& lanes = model.lanes;
            lanes.quantity[t] = settled.quantity;
            lanes.riseOffset[t] = settled.offset[0];
            lanes.riseScale[t] = settled.scale[0];
            lanes.weight[t] = settled.weight;

            // Far below any quantity: the falling ramp of a rise or a fall is always 1.
            const auto hasFall = term.shape == Shape::trapezoid;
            lanes.fallOffset[t] = hasFall ? settled.offset[1] : -1.0e30f;
            lanes.fallScale[t] = hasFall ? settled.scale[1] : 1.0f;
        }
    }
} // namespace

// Mode 1 settles the kick table, 2 the snare table as a weighted mean and 3 the toms table. Any
// other mode leaves numTerms 0, which every scoring function answers with 1.
ScoreModel makeScoreModel (int mode, const ScoreFactors& factors, bool mixing) noexcept
{
    ScoreModel model;
    model.mode = mode;

    switch (mode)
    {
        case 1: settleTerms (model, kickTerms, factors, mixing); break;
        case 2: settleTerms (model, snareTerms, factors, mixing); model.weightedMean = true; break;
        case 3: settleTerms (model, tomsTerms, factors, mixing); break;
        default: break;
    }

    return model;
}

// Three passes: read each used term's quantity, work out both ramps of all eight slots, then add
// weight times shape value in term order.
float likenessScore (const ScoreModel& model, const BandFeatures& features) noexcept
{
    if (model.numTerms == 0)
        return 1.0f;

    constexpr int maxTerms = (int) std::size (ScoreModel {}.terms);
    // x is zeroed so the slots past numTerms feed defined values into the ramp pass. Their default
    // terms have scale 1, so none of those divisions is by zero.
    float x[maxTerms] {}, rising[maxTerms], falling[maxTerms];

    for (int t = 0; t < model.numTerms; ++t)
        x[t] = quantityOf (static_cast<Quantity> (model.terms[t].quantity), features);

    // Every ramp of every term at once: independent divisions that vectorise.
    for (int t = 0; t < maxTerms; ++t)
    {
        const auto& term = model.terms[t];
        rising[t]  = clamp01 ((x[t] - term.offset[0]) / term.scale[0]);
        falling[t] = clamp01 ((x[t] - term.offset[1]) / term.scale[1]);
    }

    float sum = 0.0f;

    for (int t = 0; t < model.numTerms; ++t)
    {
        const auto& term = model.terms[t];
        sum += term.weight * shapeValue (term, x[t], rising[t], falling[t]);
    }

    // Snare's sum is divided by its weight total, floored at 1e-6: at default factors, every term
    // at 1 gives 1.06 / 1.06 = 1.
    return model.weightedMean ? sum / std::max (model.weightTotal, 1.0e-6f) : sum;
}

// Works out all seven ratios together. It then takes each slot's value as the smaller of its two
// clamped ramps, times its weight, over all eight slots.
float likenessScoreBranchless (const ScoreModel& model, const BandFeatures& f) noexcept
{
    if (model.numTerms == 0)
        return 1.0f;

    constexpr auto maxTerms = ScoreModel::maxTerms;
    const auto& lanes = model.lanes;

   #if TAVO_SSE2_SCORE
    // Every vector is built in registers and stored whole, so that no load waits on a store
    // of a part of it.
    const auto tiny = _mm_set1_ps (1.0e-9f);
    // Laid out in Quantity order. The fourth lane of the second division is a placeholder 0 / 1,
    // and lanes 14 and 15 are 0.
    alignas (16) float quantities[16];
    _mm_store_ps (quantities, _mm_div_ps (_mm_setr_ps (f.low, f.low, f.low, f.mid),
                                          _mm_max_ps (_mm_setr_ps (f.high + f.mid, f.high, f.mid, f.low), tiny)));
    _mm_store_ps (quantities + 4, _mm_div_ps (_mm_setr_ps (f.mid, f.high, f.high, 0.0f),
                                              _mm_max_ps (_mm_setr_ps (f.high, f.low, f.mid, 1.0f), tiny)));
    _mm_store_ps (quantities + 8, _mm_setr_ps (f.midFraction, f.lowFraction + f.midFraction, f.centroid, f.hiMid));
    _mm_store_ps (quantities + 12, _mm_setr_ps (f.excess, f.decay, 0.0f, 0.0f));
    // Index 7 takes lowFraction over the placeholder ratio; the gathers below read one float each.
    quantities[(int) Quantity::lowFraction] = f.lowFraction;

    const auto zero = _mm_setzero_ps();
    const auto one = _mm_set1_ps (1.0f);
    float sum = 0.0f;

    // Two passes of four slots cover all eight, each slot's quantity gathered by its stored index.
    for (int t = 0; t < maxTerms; t += 4)
    {
        const auto* q = lanes.quantity + t;
        const auto x = _mm_setr_ps (quantities[q[0]], quantities[q[1]], quantities[q[2]], quantities[q[3]]);
        const auto rising  = _mm_div_ps (_mm_sub_ps (x, _mm_loadu_ps (lanes.riseOffset + t)), _mm_loadu_ps (lanes.riseScale + t));
        const auto falling = _mm_div_ps (_mm_sub_ps (x, _mm_loadu_ps (lanes.fallOffset + t)), _mm_loadu_ps (lanes.fallScale + t));
        // Each ramp is clamped to 0..1 and the smaller kept. For a term without a fall, (x + 1e30)
        // / 1 is huge and clamps to 1, so the rising ramp alone decides.
        const auto value = _mm_min_ps (_mm_min_ps (_mm_max_ps (rising, zero), one), _mm_min_ps (_mm_max_ps (falling, zero), one));

        alignas (16) float weighted[4];
        _mm_store_ps (weighted, _mm_mul_ps (_mm_loadu_ps (lanes.weight + t), value));

        // Summed in the order of the terms, as the term-by-term form does; unused terms weigh 0.
        for (int j = 0; j < 4; ++j)
            sum += weighted[j];
    }
   #else
    // The same table as the SSE2 branch: the eighth ratio 0 / 1 is a placeholder that lowFraction
    // overwrites, and entries 14 and 15 stay 0.
    constexpr int numRatios = 8;
    const float numerators[numRatios]   = { f.low, f.low, f.low, f.mid, f.mid, f.high, f.high, 0.0f };
    const float denominators[numRatios] = { f.high + f.mid, f.high, f.mid, f.low, f.high, f.low, f.mid, 1.0f };
    float quantities[16] {};

    for (int r = 0; r < numRatios; ++r)
        quantities[r] = numerators[r] / std::max (denominators[r], 1.0e-9f);

    quantities[(int) Quantity::lowFraction] = f.lowFraction;
    quantities[(int) Quantity::midFraction] = f.midFraction;
    quantities[(int) Quantity::lowPlusMidFraction] = f.lowFraction + f.midFraction;
    quantities[(int) Quantity::centroid] = f.centroid;
    quantities[(int) Quantity::hiMid] = f.hiMid;
    quantities[(int) Quantity::excess] = f.excess;
    quantities[(int) Quantity::decay] = f.decay;

    float sum = 0.0f;

    for (int t = 0; t < maxTerms; ++t)
    {
        const auto x = quantities[lanes.quantity[t]];
        const auto rising  = std::min (std::max ((x - lanes.riseOffset[t]) / lanes.riseScale[t], 0.0f), 1.0f);
        const auto falling = std::min (std::max ((x - lanes.fallOffset[t]) / lanes.fallScale[t], 0.0f), 1.0f);

        // Summed in the order of the terms, as the term-by-term form does; unused terms weigh 0.
        sum += lanes.weight[t] * std::min (rising, falling);
    }
   #endif

    // The same weighted mean as likenessScore, with the same floor.
    return model.weightedMean ? sum / std::max (model.weightTotal, 1.0e-6f) : sum;
}

#if TAVO_SSE2_SCORE
namespace
{
    /** The quantity q of the four samples at i. */
    template <Quantity q>
    __m128 quantityAt (const SpanFeatures& span, int i) noexcept
    {
        // _mm_load_ps needs values + i on a 16-byte boundary, so each feature array must be
        // aligned and i stays a multiple of four.
        const auto at = [i] (const float* values) { return _mm_load_ps (values + i); };
        const auto ratio = [] (__m128 numerator, __m128 denominator)
        {
            return _mm_div_ps (numerator, _mm_max_ps (denominator, _mm_set1_ps (1.0e-9f)));
        };

        // Resolved at compile time, so each instantiation loads only the arrays its quantity
        // needs; the ratios floor the denominator at 1e-9 as ratio() does.
        if constexpr (q == Quantity::lowOverHighMid)          return ratio (at (span.low), _mm_add_ps (at (span.high), at (span.mid)));
        else if constexpr (q == Quantity::lowOverHigh)        return ratio (at (span.low), at (span.high));
        else if constexpr (q == Quantity::lowOverMid)         return ratio (at (span.low), at (span.mid));
        else if constexpr (q == Quantity::midOverLow)         return ratio (at (span.mid), at (span.low));
        else if constexpr (q == Quantity::midOverHigh)        return ratio (at (span.mid), at (span.high));
        else if constexpr (q == Quantity::highOverLow)        return ratio (at (span.high), at (span.low));
        else if constexpr (q == Quantity::highOverMid)        return ratio (at (span.high), at (span.mid));
        else if constexpr (q == Quantity::lowFraction)        return at (span.lowFraction);
        else if constexpr (q == Quantity::midFraction)        return at (span.midFraction);
        else if constexpr (q == Quantity::lowPlusMidFraction) return _mm_add_ps (at (span.lowFraction), at (span.midFraction));
        else if constexpr (q == Quantity::centroid)           return at (span.centroid);
        else if constexpr (q == Quantity::hiMid)              return at (span.hiMid);
        else if constexpr (q == Quantity::excess)             return at (span.excess);
        else                                                  return at (span.decay);
    }

    /** Adds the weighted value of term t to the score of every sample of the span. A term without
        a falling ramp skips it: its falling value is always 1, which the minimum leaves out. */
    template <Quantity q, bool hasFall>
    void addTerm (const ScoreModel::Lanes& lanes, int t, SpanFeatures& span, int count) noexcept
    {
        // The term's offsets, scales and weight are broadcast once, outside the sample loop.
        const auto zero = _mm_setzero_ps();
        const auto one = _mm_set1_ps (1.0f);
        const auto riseOffset = _mm_set1_ps (lanes.riseOffset[t]), riseScale = _mm_set1_ps (lanes.riseScale[t]);
        const auto fallOffset = _mm_set1_ps (lanes.fallOffset[t]), fallScale = _mm_set1_ps (lanes.fallScale[t]);
        const auto weight = _mm_set1_ps (lanes.weight[t]);

        // Runs in whole groups of four, so a count that is not a multiple of four reads and writes
        // up to the next multiple; the arrays must hold that many.
        for (int i = 0; i < count; i += 4)
        {
            const auto x = quantityAt<q> (span, i);
            auto value = _mm_min_ps (_mm_max_ps (_mm_div_ps (_mm_sub_ps (x, riseOffset), riseScale), zero), one);

            if constexpr (hasFall)
                value = _mm_min_ps (value, _mm_min_ps (_mm_max_ps (_mm_div_ps (_mm_sub_ps (x, fallOffset), fallScale), zero), one));

            // Adds this term to each sample's running score, so once all terms are added each
            // score was summed in term order, like the one-sample form.
            _mm_store_ps (span.score + i, _mm_add_ps (_mm_load_ps (span.score + i), _mm_mul_ps (weight, value)));
        }
    }

    // Chooses whether to work out the falling ramp by the term's shape, once per term and span
    // rather than per sample.
    template <Quantity q>
    void addTermOf (const ScoreModel& model, int t, SpanFeatures& span, int count) noexcept
    {
        if (static_cast<Shape> (model.terms[t].shape) == Shape::trapezoid)
            addTerm<q, true> (model.lanes, t, span, count);
        else
            addTerm<q, false> (model.lanes, t, span, count);
    }
} // namespace
#endif

void likenessScoresOfSpan (const ScoreModel& model, SpanFeatures& span, int count) noexcept
{
   #if TAVO_SSE2_SCORE
    // A model with no terms scores every sample 1, as the one-sample forms do.
    if (model.numTerms == 0)
    {
        std::fill (span.score, span.score + count, 1.0f);
        return;
    }

    // One term after the other over the whole span, each sample's sum in the order of the terms
    // as the one-sample form adds them.
    // The loops run over whole groups of four, so the last group's spare values start at 0 too.
    std::fill (span.score, span.score + ((count + 3) & ~3), 0.0f);

    // Only the used terms are added. The one-sample branchless form adds weight 0 times a finite
    // value for the rest, which leaves each sum unchanged.
    for (int t = 0; t < model.numTerms; ++t)
    {
        // Turns the stored quantity index into a template argument once per term. An index outside
        // the enum matches no case and adds nothing.
        switch (static_cast<Quantity> (model.lanes.quantity[t]))
        {
            case Quantity::lowOverHighMid:     addTermOf<Quantity::lowOverHighMid> (model, t, span, count); break;
            case Quantity::lowOverHigh:        addTermOf<Quantity::lowOverHigh> (model, t, span, count); break;
            case Quantity::lowOverMid:         addTermOf<Quantity::lowOverMid> (model, t, span, count); break;
            case Quantity::midOverLow:         addTermOf<Quantity::midOverLow> (model, t, span, count); break;
            case Quantity::midOverHigh:        addTermOf<Quantity::midOverHigh> (model, t, span, count); break;
            case Quantity::highOverLow:        addTermOf<Quantity::highOverLow> (model, t, span, count); break;
            case Quantity::highOverMid:        addTermOf<Quantity::highOverMid> (model, t, span, count); break;
            case Quantity::lowFraction:        addTermOf<Quantity::lowFraction> (model, t, span, count); break;
            case Quantity::midFraction:        addTermOf<Quantity::midFraction> (model, t, span, count); break;
            case Quantity::lowPlusMidFraction: addTermOf<Quantity::lowPlusMidFraction> (model, t, span, count); break;
            case Quantity::centroid:           addTermOf<Quantity::centroid> (model, t, span, count); break;
            case Quantity::hiMid:              addTermOf<Quantity::hiMid> (model, t, span, count); break;
            case Quantity::excess:             addTermOf<Quantity::excess> (model, t, span, count); break;
            case Quantity::decay:              addTermOf<Quantity::decay> (model, t, span, count); break;
        }
    }

    if (model.weightedMean)
    {
        // Divides rather than multiplying by a reciprocal, so each score is rounded as the scalar
        // sum / max (weightTotal, 1e-6) is.
        const auto meanScale = _mm_set1_ps (std::max (model.weightTotal, 1.0e-6f));

        for (int i = 0; i < count; i += 4)
            _mm_store_ps (span.score + i, _mm_div_ps (_mm_load_ps (span.score + i), meanScale));
    }
   #else
    // Without SSE2, each sample is scored by the one-sample branchless form.
    for (int i = 0; i < count; ++i)
        span.score[i] = likenessScoreBranchless (model, span.at (i));
   #endif
}

// Each call settles a fresh model, repeating makeScoreModel's work. Scoring many moments with one
// setting is cheaper with a single makeScoreModel call and the model overload.
float likenessScore (int mode, const BandFeatures& features, const ScoreFactors& factors, bool mixing) noexcept
{
    return likenessScore (makeScoreModel (mode, factors, mixing), features);
}

} // namespace tavo
