/*
 * Keeps per-feature statistics of learned hits, scores new hits against them and converts a
 * profile to and from XML. RunningStats::add folds each feature of a hit into a running mean and
 * sum of squared deviations. scoreHitAgainst measures how far each of five features lies from its
 * mean, with a tolerance drawn from that feature's spread, and adds weighted similarities from a
 * per-mode table. profileConfidencePercent mixes the share of maxHits with how tight three spreads
 * are. The writer prints each double in a form that reads back whole; the reader zeroes non-finite
 * numbers and recomputes valid.
 */
#include "processor/learn/LearnProfile.h"
#include "processor/state/StateXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
    // Kept as a double so values are clamped before narrowing, because converting a double beyond
    // the float range to float is undefined behaviour.
    constexpr auto floatMax = (double) std::numeric_limits<float>::max();

    /** A double in single precision, limited to the largest finite float. */
    float narrowed (double value) noexcept
    {
        return (float) std::clamp (value, -floatMax, floatMax);
    }

    // One term of a mode's score; deviationFloor is the smallest standard deviation the tolerance
    // is built from, so a very tight profile still accepts some distance.
    struct ScoreTerm
    {
        LearnFeature feature;
        float weight;
        float deviationFloor;   // in the unit of the feature
    };

    using ScoreTerms = std::array<ScoreTerm, 5>;

    // In each table the five weights add up to exactly 1.0, for example 0.34 + 0.28 + 0.18 + 0.10
    // + 0.10 for kick, so a perfect match scores 1. Each mode leaves out one feature: kick has no
    // mid, snare no subdecay and toms no onset.
    constexpr ScoreTerms kickTerms { {
        { LearnFeature::low,      0.34f, 0.06f },
        { LearnFeature::centroid, 0.28f, 90.0f },
        { LearnFeature::subdecay, 0.18f, 0.05f },
        { LearnFeature::onset,    0.10f, 0.04f },
        { LearnFeature::hitomid,  0.10f, 0.12f }
    } };

    constexpr ScoreTerms snareTerms { {
        { LearnFeature::mid,      0.26f, 0.06f },
        { LearnFeature::centroid, 0.24f, 130.0f },
        { LearnFeature::onset,    0.18f, 0.04f },
        { LearnFeature::low,      0.16f, 0.06f },
        { LearnFeature::hitomid,  0.16f, 0.14f }
    } };

    constexpr ScoreTerms tomTerms { {
        { LearnFeature::low,      0.22f, 0.07f },
        { LearnFeature::mid,      0.22f, 0.07f },
        { LearnFeature::centroid, 0.24f, 120.0f },
        { LearnFeature::subdecay, 0.18f, 0.06f },
        { LearnFeature::hitomid,  0.14f, 0.14f }
    } };

    const ScoreTerms& scoreTermsForMode (int mode) noexcept
    {
        // Any mode other than 1 or 2 gets the tom table, but scoreHitAgainst reaches this only for
        // a usable profile, whose mode is 1 to 3.
        return mode == 1 ? kickTerms : (mode == 2 ? snareTerms : tomTerms);
    }

    /** 1 at `from`, falling to 0 at `to`, limited to 0..1. */
    float spreadTerm (float spread, float from, float to) noexcept
    {
        // Linear between the two ends, for example a spread of 395 between 140 and 650 gives (650
        // - 395) / 510 = 0.5.
        return juce::jlimit (0.0f, 1.0f, (to - spread) / (to - from));
    }

    /** JUCE's number reader keeps 18 digits, counted from the first significant digit before
        the decimal point but from the point itself after it; longer fixed-point texts of small
        values lose their last digits, so those are written with an exponent instead.
    */
    bool readsBackWhole (const char* begin, const char* end) noexcept
    {
        constexpr int digitsKept = 18;
        int digits = 0;
        // Leading zeros before the point are not counted, but once the point is seen every digit
        // counts, zeros included: "0.000123" counts 6 digits.
        bool significant = false, pointSeen = false;

        // Stops at the exponent marker so exponent digits are never counted.
        for (auto* c = begin; c != end && *c != 'e'; ++c)
        {
            if (*c == '.')
            {
                pointSeen = true;
                significant = true;
            }
            else if (*c >= '0' && *c <= '9' && (significant || *c != '0'))
            {
                significant = true;
                ++digits;
            }
        }

        // A text without a point always passes.
        return ! pointSeen || digits <= digitsKept;
    }
} // namespace

//==============================================================================
void RunningStats::add (float x) noexcept
{
    const auto value = (double) x;

    ++count;
    const auto delta = value - mean;
    mean += delta / (double) count;
    // Uses the new mean with the old delta. For values 2 then 4: mean 2, m2 0; then delta 2, mean
    // 3, m2 = (4 - 3) x 2 = 2, variance 2 / 1 = 2.
    m2 += (value - mean) * delta;
}

float RunningStats::standardDeviation (float floor) const noexcept
{
    if (count < 2)
        return floor;

    const auto variance = m2 / ((double) count - 1.0);

    // Written as a negation so that a NaN variance also falls back to the floor.
    if (! (variance >= 0.0))
        return floor;

    const auto deviation = std::sqrt (variance);

    // Also catches infinity and NaN before the float cast.
    if (! (deviation <= floatMax))
        return floor;

    return std::max ((float) deviation, floor);
}

//==============================================================================
void LearnProfile::addHit (int learnedMode, float low, float mid, float centroid,
                           float onset, float subdecay, float hitomid) noexcept
{
    // The profile takes the mode of its latest hit.
    mode = learnedMode;

    const LearnFeatures features { low, mid, centroid, onset, subdecay, hitomid };

    for (size_t i = 0; i < features.size(); ++i)
        stats[i].add (features[i]);

    // Only hits stops at maxHits; each feature's count keeps growing with every added hit.
    hits = std::min (hits + 1, maxHits);
    valid = isValid (mode, hits);
}

float scoreHitAgainst (const LearnProfile& profile, int mode, const LearnFeatures& hit) noexcept
{
    // A profile that cannot be used gives the full score, so it never holds a hit back.
    if (! profile.isUsableFor (mode))
        return 1.0f;

    float score = 0.0f;

    for (const auto& term : scoreTermsForMode (mode))
    {
        const auto& stats = profile[term.feature];
        // A spread near the float limit (only possible from a file) must not make it infinite:
        // the similarity would then be infinity over infinity.
        const auto tolerance = std::min (1.75f * stats.standardDeviation (term.deviationFloor), (float) floatMax);
        const auto distance = std::abs (hit[(size_t) term.feature] - narrowed (stats.mean));
        // 1 at the mean, falling linearly to 0 at the tolerance: a distance of 0.0525 against
        // 0.105 gives 0.5. The max keeps the divisor above zero.
        const auto similarity = juce::jlimit (0.0f, 1.0f, (tolerance - distance) / std::max (tolerance, 0.000001f));

        score += term.weight * similarity;
    }

    return juce::jlimit (0.0f, 1.0f, score);
}

float profileConfidencePercent (const LearnProfile& profile) noexcept
{
    const auto hitShare = juce::jlimit (0.0f, 1.0f, (float) profile.hits / (float) LearnProfile::maxHits);

    // An invalid profile shows only its hit share, for example 2 hits give 20 %.
    if (! profile.valid)
        return profile.hits < 1 ? 0.0f : hitShare * 100.0f;

    // These floors are the confidence's own, separate from the score tables' floors.
    const auto centroidSpread = profile[LearnFeature::centroid].standardDeviation (160.0f);
    const auto onsetSpread    = profile[LearnFeature::onset].standardDeviation (0.1f);
    const auto decaySpread    = profile[LearnFeature::subdecay].standardDeviation (0.1f);

    const auto centroidTerm = spreadTerm (centroidSpread, 140.0f, 650.0f);
    const auto onsetTerm    = spreadTerm (onsetSpread, 0.08f, 0.35f);
    const auto decayTerm    = spreadTerm (decaySpread, 0.06f, 0.3f);

    // Spread quality is 30 % and hit count 70 %: ten hits with all three spread terms at 1 give
    // 100 %, five hits with terms averaging 0.5 give 0.15 + 0.35 = 50 %.
    const auto confidence = ((onsetTerm + centroidTerm + decayTerm) / 3.0f) * 0.3f + hitShare * 0.7f;
    return juce::jlimit (0.0f, 1.0f, confidence) * 100.0f;
}

//==============================================================================
juce::String exactDoubleText (double value)
{
    char text[64] {};
    // Without a format, to_chars writes the shortest text that round-trips.
    auto result = std::to_chars (std::begin (text), std::end (text), value);

    // A fixed-point text too long for the reader is written again in scientific form.
    if (result.ec == std::errc() && ! readsBackWhole (text, result.ptr))
        result = std::to_chars (std::begin (text), std::end (text), value, std::chars_format::scientific);

    if (result.ec != std::errc())
        return "0";

    return juce::String (text, (size_t) (result.ptr - text));
}

std::unique_ptr<juce::XmlElement> createLearnProfileXml (const LearnProfile& profile)
{
    auto xml = std::make_unique<juce::XmlElement> (learnProfileTag);
    xml->setAttribute ("mode", profile.mode);
    xml->setAttribute ("hits", profile.hits);
    // Written for completeness; the reader ignores it and recomputes valid.
    xml->setAttribute ("valid", juce::String (profile.valid ? "1" : "0"));

    for (size_t i = 0; i < learnFeatureNames.size(); ++i)
    {
        auto* feature = xml->createNewChildElement (learnFeatureNames[i]);
        feature->setAttribute ("count", profile.stats[i].count);
        // Passed as text through exactDoubleText so the reader gets back the same double.
        feature->setAttribute ("mean", exactDoubleText (profile.stats[i].mean));
        feature->setAttribute ("m2", exactDoubleText (profile.stats[i].m2));
    }

    return xml;
}

LearnProfile learnProfileFromXml (const juce::XmlElement* element)
{
    LearnProfile profile;

    if (element == nullptr)
        return profile;

    const auto finiteOrZero = [] (double value) { return std::isfinite (value) ? value : 0.0; };

    // The mode is taken as stored; an out-of-range mode only makes the profile invalid below.
    profile.mode = element->getIntAttribute ("mode", 0);
    profile.hits = juce::jlimit (0, LearnProfile::maxHits, element->getIntAttribute ("hits", 0));

    for (size_t i = 0; i < learnFeatureNames.size(); ++i)
    {
        if (const auto* feature = element->getChildByName (learnFeatureNames[i]))
        {
            auto& stats = profile.stats[i];
            // The count is not limited; a count below 2 just makes standardDeviation return its
            // floor.
            stats.count = feature->getIntAttribute ("count", 0);
            stats.mean = finiteOrZero (tavo::readDoubleAttribute (*feature, "mean", 0.0));
            stats.m2 = finiteOrZero (tavo::readDoubleAttribute (*feature, "m2", 0.0));
        }
    }

    // Recomputed from mode and hits, so a stored flag cannot mark an unusable profile valid.
    profile.valid = LearnProfile::isValid (profile.mode, profile.hits);
    return profile;
}
