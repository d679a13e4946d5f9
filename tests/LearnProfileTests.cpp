/*
 * Checks the statistics behind learning. RunningStats keeps a count, a mean and a sum of squared
 * deviations (m2) for each feature. LearnProfile folds each hit's six features into six of these
 * and decides whether the profile is valid. scoreHitAgainst measures how far a new hit sits from
 * the learned means, using per-mode weights. profileConfidencePercent rates the profile. A profile
 * is also written to XML by createLearnProfileXml and read back by learnProfileFromXml, which must
 * clamp or zero values it cannot use, and the tests check that score and confidence then stay in
 * range. Features are indexed low, mid, centroid, onset, subdecay, hitomid in LearnFeatures
 * arrays, in stats and in the XML children.
 */
#include <gtest/gtest.h>

#include "processor/learn/LearnProfile.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{

// NaN and infinity feed the rows below, where standardDeviation must fall back to its floor
// instead of passing them on.
constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
constexpr auto inf = std::numeric_limits<double>::infinity();

/** A profile of `hits` hits that all measured the same features. */
LearnProfile identicalHits (int mode, int hits, const LearnFeatures& features)
{
    LearnProfile profile;

    // Every hit goes through addHit, so hits, counts and validity update as they would in a real
    // run; with identical features every spread later falls back to its floor.
    for (int i = 0; i < hits; ++i)
        profile.addHit (mode, features[0], features[1], features[2], features[3], features[4], features[5]);

    return profile;
}

// Serves both as the learned value and as the hit to score; its centroid of 200 is the value
// checked later in the written XML.
const LearnFeatures typicalHit { 0.5f, 0.3f, 200.0f, 0.2f, 0.1f, 0.6f };

// Sets the fields directly, bypassing add, so states that no real sequence of values produces
// (negative counts, negative or non-finite m2, huge sums) can be tested.
RunningStats statsOf (int count, double mean, double m2)
{
    RunningStats stats;
    stats.count = count;
    stats.mean = mean;
    stats.m2 = m2;
    return stats;
}

//==============================================================================
TEST (RunningStats, AgreesWithADirectComputation)
{
    // The series cover one value (no sample deviation), two values, a wide set at Hz scale, values
    // that differ only in the third digit, and mixed signs across orders of magnitude.
    const std::vector<std::vector<float>> series {
        { 0.42f },
        { 0.1f, 0.3f },
        { 180.0f, 240.5f, 199.25f, 305.0f, 150.0f, 222.0f, 260.0f, 175.5f, 210.0f, 190.0f },
        { 0.031f, 0.029f, 0.0305f, 0.0298f, 0.031f },
        { -2.0f, 5.5f, 1.0e-3f, 40.0f }
    };

    for (const auto& values : series)
    {
        RunningStats stats;

        for (const auto x : values)
            stats.add (x);

        // The reference is a two-pass mean and squared-deviation sum in long double; the
        // single-pass RunningStats must match it to a relative 1e-12 for the mean and 1e-9 for m2.
        long double sum = 0;

        for (const auto x : values)
            sum += x;

        const auto mean = sum / (long double) values.size();
        long double squares = 0;

        for (const auto x : values)
            squares += ((long double) x - mean) * ((long double) x - mean);

        EXPECT_EQ (stats.count, (int) values.size());
        EXPECT_NEAR (stats.mean, (double) mean, 1.0e-12 * std::max (1.0, std::abs ((double) mean)));
        EXPECT_NEAR (stats.m2, (double) squares, 1.0e-9 * std::max (1.0, (double) squares));

        // The sample deviation divides m2 by count − 1; with one value there is none to compare. A
        // floor of 0 lets the computed value through unchanged.
        if (values.size() >= 2)
        {
            const auto deviation = (float) std::sqrt ((double) squares / (double) (values.size() - 1));
            EXPECT_FLOAT_EQ (stats.standardDeviation (0.0f), deviation);
        }
    }
}

TEST (RunningStats, StandardDeviationNeverFallsBelowTheFloorNorGoesWrong)
{
    struct Row
    {
        const char* name;
        RunningStats stats;
        float expected;
    };

    // Fewer than two values, a negative count, a negative, NaN or infinite m2, or a result too
    // large for a float all give the floor 0.5. Count 5 with m2 4 gives sqrt (4 / 4) = 1, above
    // the floor; m2 0.04 gives sqrt (0.01) = 0.1, below it; m2 1e300 with count 2 gives 1e150,
    // beyond single precision.
    const Row rows[] {
        { "no values",                      statsOf (0, 0.0, 0.0),        0.5f },
        { "one value",                      statsOf (1, 3.0, 4.0),        0.5f },
        { "negative count",                 statsOf (-7, 1.0, 9.0),       0.5f },
        { "spread above the floor",         statsOf (5, 1.0, 4.0),        1.0f },
        { "spread below the floor",         statsOf (5, 1.0, 0.04),       0.5f },
        { "negative sum of squares",        statsOf (5, 1.0, -4.0),       0.5f },
        { "sum of squares not a number",    statsOf (5, 1.0, nan),        0.5f },
        { "infinite sum of squares",        statsOf (5, 1.0, inf),        0.5f },
        { "beyond single precision",        statsOf (2, 1.0, 1.0e300),    0.5f },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.stats.standardDeviation (0.5f), row.expected) << row.name;
}

//==============================================================================
TEST (LearnProfile, AddingHitsCountsUpToTenAndBecomesValidAtThree)
{
    LearnProfile profile;

    // Twelve hits check the caps: hits stops at 10 while each feature's count keeps rising to 12,
    // and the profile turns valid on the third hit.
    for (int hit = 1; hit <= 12; ++hit)
    {
        profile.addHit (2, 0.1f * (float) hit, 0.2f, 300.0f, 0.1f, 0.05f, 0.9f);

        EXPECT_EQ (profile.hits, std::min (hit, 10));
        EXPECT_EQ (profile.valid, hit >= 3);
        EXPECT_EQ (profile.mode, 2);
    }

    EXPECT_EQ (profile[LearnFeature::low].count, 12);
    // Every hit gave hitomid 0.9f, so the mean is exactly that float widened to double.
    EXPECT_EQ (profile[LearnFeature::hitomid].mean, (double) 0.9f);

    // reset must bring every field, stats and mode included, back to a default-constructed
    // profile.
    profile.reset();
    EXPECT_EQ (profile, LearnProfile {});
}

//==============================================================================
TEST (LearnScore, WithoutAUsableProfileEveryHitIsFullySimilar)
{
    // Values far from any learned mean, so any score below 1 would show that the profile had been
    // used.
    const LearnFeatures farAway { 50.0f, -3.0f, 9000.0f, 4.0f, 7.0f, 30.0f };

    // An empty profile, one with only two hits (not valid) and one learned in another mode all
    // leave the score at 1.
    EXPECT_EQ (scoreHitAgainst (LearnProfile {}, 1, farAway), 1.0f);
    EXPECT_EQ (scoreHitAgainst (identicalHits (1, 2, typicalHit), 1, farAway), 1.0f);     // two hits only
    EXPECT_EQ (scoreHitAgainst (identicalHits (1, 10, typicalHit), 2, farAway), 1.0f);    // learned in Kick, used in Snare
}

TEST (LearnScore, AHitAtTheMeansScoresOne)
{
    // In each mode from 1 to 3, a hit equal to the means loses no weight at all.
    for (int mode = 1; mode <= 3; ++mode)
        EXPECT_FLOAT_EQ (scoreHitAgainst (identicalHits (mode, 10, typicalHit), mode, typicalHit), 1.0f) << mode;
}

TEST (LearnScore, EachFeatureCountsWithTheWeightOfItsMode)
{
    // With ten identical hits each spread is its floor, so a feature half of 1.75 floors away
    // from its mean loses half its weight, and one further away than 1.75 floors loses all of it.
    struct Row
    {
        int mode;
        LearnFeature feature;
        float weight, floor;
    };

    // In each mode the weights sum to 1 (mode 1: 0.34 + 0.28 + 0.18 + 0.10 + 0.10). The feature
    // with weight 0 costs nothing in that mode, however far it strays.
    const Row rows[] {
        { 1, LearnFeature::low,      0.34f, 0.06f },
        { 1, LearnFeature::centroid, 0.28f, 90.0f },
        { 1, LearnFeature::subdecay, 0.18f, 0.05f },
        { 1, LearnFeature::onset,    0.10f, 0.04f },
        { 1, LearnFeature::hitomid,  0.10f, 0.12f },
        { 1, LearnFeature::mid,      0.0f,  0.06f },
        { 2, LearnFeature::mid,      0.26f, 0.06f },
        { 2, LearnFeature::centroid, 0.24f, 130.0f },
        { 2, LearnFeature::onset,    0.18f, 0.04f },
        { 2, LearnFeature::low,      0.16f, 0.06f },
        { 2, LearnFeature::hitomid,  0.16f, 0.14f },
        { 2, LearnFeature::subdecay, 0.0f,  0.05f },
        { 3, LearnFeature::low,      0.22f, 0.07f },
        { 3, LearnFeature::mid,      0.22f, 0.07f },
        { 3, LearnFeature::centroid, 0.24f, 120.0f },
        { 3, LearnFeature::subdecay, 0.18f, 0.06f },
        { 3, LearnFeature::hitomid,  0.14f, 0.14f },
        { 3, LearnFeature::onset,    0.0f,  0.04f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "mode " << row.mode << " feature " << (int) row.feature);
        const auto profile = identicalHits (row.mode, 10, typicalHit);

        // Moves one feature by half its tolerance of 1.75 floors. For mode 1 low that is 0.5 ×
        // 1.75 × 0.06 = 0.0525, which costs 0.5 × 0.34 = 0.17, so the score is 0.83.
        auto halfway = typicalHit;
        halfway[(size_t) row.feature] += 0.5f * 1.75f * row.floor;
        EXPECT_NEAR (scoreHitAgainst (profile, row.mode, halfway), 1.0f - 0.5f * row.weight, 1.0e-4f);

        // Two floors lie beyond the 1.75-floor tolerance, so the loss stops at the full weight;
        // the move is downward, showing that distance counts in both directions.
        auto beyond = typicalHit;
        beyond[(size_t) row.feature] -= 2.0f * row.floor;
        EXPECT_NEAR (scoreHitAgainst (profile, row.mode, beyond), 1.0f - row.weight, 1.0e-4f);
    }
}

TEST (LearnScore, UsesTheLearnedSpreadAboveTheFloor)
{
    // LOW alternates 0.3 and 0.7: mean 0.5, sample standard deviation sqrt (10 * 0.04 / 9).
    LearnProfile profile;

    for (int i = 0; i < 10; ++i)
        profile.addHit (1, i % 2 == 0 ? 0.3f : 0.7f, 0.3f, 200.0f, 0.2f, 0.1f, 0.6f);

    // The learned deviation sqrt (0.4 / 9) ≈ 0.211 is above the low floor of 0.06, so it sets the
    // tolerance to 1.75 × 0.211 ≈ 0.369. A hit a quarter of that away loses 0.34 × 0.25 = 0.085
    // and scores 0.915.
    const auto tolerance = 1.75f * std::sqrt (0.4f / 9.0f);
    auto hit = typicalHit;
    hit[0] = 0.5f + 0.25f * tolerance;

    EXPECT_NEAR (scoreHitAgainst (profile, 1, hit), 1.0f - 0.34f * 0.25f, 1.0e-4f);
}

//==============================================================================
TEST (LearnConfidence, FollowsHitsAndSpread)
{
    LearnProfile wide;

    for (int i = 0; i < 10; ++i)
    {
        const auto odd = i % 2 == 1;
        // A mode 3 profile whose centroid, onset and subdecay alternate between far-apart values,
        // which gives large spreads; onset has weight 0 in mode 3.
        wide.addHit (3, 0.5f, 0.3f, odd ? 1400.0f : 0.0f, odd ? 1.0f : 0.0f, odd ? 1.0f : 0.0f, 0.6f);
    }

    // A five-hit profile relabelled to mode 4, which isValid rejects, so confidence is checked for
    // a profile that is not valid.
    auto otherMode = identicalHits (1, 5, typicalHit);
    otherMode.mode = 4;
    otherMode.valid = LearnProfile::isValid (otherMode.mode, otherMode.hits);

    struct Row
    {
        const char* name;
        LearnProfile profile;
        float expected;
    };

    // Profiles that are not valid score 10 per hit (1 → 10, 2 → 20, 5 → 50). Valid profiles rise
    // with their hits and fall with their spread: three tight hits give about 48.2, ten tight hits
    // about 97.2, and ten widely spread hits give 70.
    const Row rows[] {
        { "empty",                            LearnProfile {},                       0.0f },
        { "one hit",                          identicalHits (1, 1, typicalHit),      10.0f },
        { "two hits",                         identicalHits (2, 2, typicalHit),      20.0f },
        { "five hits in an unknown mode",     otherMode,                             50.0f },
        { "three tight hits",                 identicalHits (1, 3, typicalHit),      48.2004f },
        { "ten tight hits",                   identicalHits (1, 10, typicalHit),     97.2004f },
        { "ten widely spread hits",           wide,                                  70.0f },
    };

    for (const auto& row : rows)
        EXPECT_NEAR (profileConfidencePercent (row.profile), row.expected, 0.001f) << row.name;
}

//==============================================================================
LearnProfile profileFromText (const char* xmlText)
{
    const auto xml = juce::parseXML (juce::String (xmlText));
    return learnProfileFromXml (xml.get());
}

LearnProfile roundTrip (const LearnProfile& profile)
{
    // Writing the XML to text and parsing it again tests the whole path a saved profile takes,
    // including the double-to-text conversion.
    const auto text = createLearnProfileXml (profile)->toString();
    return learnProfileFromXml (juce::parseXML (text).get());
}

TEST (LearnProfileXml, IsWrittenInTheFixedOrder)
{
    // Four hits in mode 2 are past the three-hit threshold, so valid is written as 1.
    auto profile = identicalHits (2, 4, typicalHit);
    const auto xml = createLearnProfileXml (profile);

    ASSERT_TRUE (xml->hasTagName ("LEARN_PROFILE"));
    // The attribute order mode, hits, valid and the child order of learnFeatureNames are fixed, so
    // they can be checked by position.
    ASSERT_EQ (xml->getNumAttributes(), 3);
    EXPECT_EQ (xml->getAttributeName (0), "mode");
    EXPECT_EQ (xml->getAttributeValue (0), "2");
    EXPECT_EQ (xml->getAttributeName (1), "hits");
    EXPECT_EQ (xml->getAttributeValue (1), "4");
    EXPECT_EQ (xml->getAttributeName (2), "valid");
    EXPECT_EQ (xml->getAttributeValue (2), "1");

    ASSERT_EQ (xml->getNumChildElements(), 6);

    for (int i = 0; i < 6; ++i)
    {
        const auto* feature = xml->getChildElement (i);
        EXPECT_EQ (feature->getTagName(), learnFeatureNames[(size_t) i]);
        ASSERT_EQ (feature->getNumAttributes(), 3);
        EXPECT_EQ (feature->getAttributeName (0), "count");
        EXPECT_EQ (feature->getAttributeValue (0), "4");
        EXPECT_EQ (feature->getAttributeName (1), "mean");
        EXPECT_EQ (feature->getAttributeName (2), "m2");
    }

    // Child 2 is CENTROID, and its mean of 200 is written with no decimal point or trailing zeros.
    EXPECT_EQ (xml->getChildElement (2)->getAttributeValue (1), "200");
}

TEST (LearnProfileXml, ReadsBackEqualInEveryField)
{
    // A fixed seed gives the same 300 profiles on every run.
    std::mt19937 random (20240611);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::uniform_real_distribution<float> hertz (40.0f, 3200.0f);
    std::uniform_real_distribution<float> tiny (0.0f, 1.0e-3f);

    for (int trial = 0; trial < 300; ++trial)
    {
        LearnProfile profile;
        // hits cycles from 1 to 10 and the mode from 1 to 3, so profiles that are not yet valid
        // are round-tripped too.
        const auto hits = 1 + trial % 10;

        // The features span unit values, audio frequencies, values below 1e-3 and 1e-6, and values
        // up to 40, so the text must keep full double precision at every scale.
        for (int i = 0; i < hits; ++i)
            profile.addHit (1 + trial % 3, unit (random), unit (random), hertz (random),
                            tiny (random), unit (random) * 1.0e-6f, unit (random) * 40.0f);

        const auto readBack = roundTrip (profile);
        // Equality is exact in every field, so any rounding in exactDoubleText or in reading it
        // back fails here.
        ASSERT_EQ (readBack, profile) << "trial " << trial;
    }
}

TEST (LearnProfileXml, DoubleTextsReadBackExactly)
{
    // The values include ones with no short decimal form, the neighbour of 0.1, the largest and
    // smallest normal doubles, and integers beyond the range double holds exactly.
    const double values[] {
        0.0, 1.0, -1.0, 0.1, 1.0 / 3.0, 2.0 / 3.0, 200.0, 1234.5678901234567,
        0.00012345678901234567, 0.0012345678901234567, 1.2345678901234567e-9,
        -0.00098765432109876543, 9.87654321e-300, 1.0e22, 123456789012345678901.0,
        std::nextafter (0.1, 1.0), std::numeric_limits<double>::max(), std::numeric_limits<double>::min()
    };

    for (const auto value : values)
    {
        const auto text = exactDoubleText (value);
        EXPECT_EQ (text.getDoubleValue(), value) << text;
        // The text must not use hexadecimal float notation, which would contain an x or a p.
        EXPECT_FALSE (text.containsAnyOf ("xXpP")) << text;
    }

    // Values that have a short exact form are written in that form, with no trailing zeros.
    EXPECT_EQ (exactDoubleText (0.25), "0.25");
    EXPECT_EQ (exactDoubleText (440.0), "440");
}

TEST (LearnProfileXml, HostileOrMissingValuesAreLimitedOrReadAsZero)
{
    struct Row
    {
        const char* name;
        const char* xml;
        int mode, hits;
        bool valid;
    };

    // Reading recomputes validity from mode and hits and ignores the valid attribute. Fifteen hits
    // clamp to 10 and, with mode 1, give a valid profile. Mode 4, or only two hits, gives an
    // invalid one whatever valid says. Mode 3 with three hits is valid despite valid="0". Negative
    // hits clamp to 0, and unreadable numbers read as 0.
    const Row rows[] {
        { "no element",             "<TAVOParams/>",                                              0, 0,  false },
        { "no attributes",          "<LEARN_PROFILE/>",                                           0, 0,  false },
        { "too many hits",          "<LEARN_PROFILE mode=\"1\" hits=\"15\"/>",                     1, 10, true },
        { "negative hits",          "<LEARN_PROFILE mode=\"1\" hits=\"-3\"/>",                     1, 0,  false },
        { "unknown mode",           "<LEARN_PROFILE mode=\"4\" hits=\"5\" valid=\"1\"/>",          4, 5,  false },
        { "valid flag ignored",     "<LEARN_PROFILE mode=\"2\" hits=\"2\" valid=\"1\"/>",          2, 2,  false },
        { "unreadable numbers",     "<LEARN_PROFILE mode=\"abc\" hits=\"x7\"/>",                   0, 0,  false },
        { "invalid flag ignored",   "<LEARN_PROFILE mode=\"3\" hits=\"3\" valid=\"0\"/>",          3, 3,  true },
    };

    for (const auto& row : rows)
    {
        const auto text = juce::String (row.xml);
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr) << row.name;

        // The first row has no LEARN_PROFILE child, so learnProfileFromXml receives a null element
        // and must return the empty profile.
        const auto* element = xml->hasTagName ("LEARN_PROFILE") ? xml.get() : xml->getChildByName ("LEARN_PROFILE");
        const auto profile = learnProfileFromXml (element);

        EXPECT_EQ (profile.mode, row.mode) << row.name;
        EXPECT_EQ (profile.hits, row.hits) << row.name;
        EXPECT_EQ (profile.valid, row.valid) << row.name;

        // None of these elements has feature children, so every stat must stay at its default.
        for (const auto& stats : profile.stats)
            EXPECT_EQ (stats, RunningStats {}) << row.name;
    }
}

TEST (LearnProfileXml, NonFiniteStatisticsNeverReachTheScore)
{
    const auto profile = profileFromText (
        "<LEARN_PROFILE mode=\"1\" hits=\"5\" valid=\"1\">"
        "  <LOW count=\"5\" mean=\"nan\" m2=\"0.02\"/>"
        "  <MID count=\"5\" mean=\"0.3\" m2=\"inf\"/>"
        "  <CENTROID count=\"5\" mean=\"-inf\" m2=\"NaN\"/>"
        "  <ONSET count=\"-4\" mean=\"0.2\" m2=\"-1\"/>"
        "  <SUBDECAY count=\"5\" mean=\"1e400\" m2=\"1e300\"/>"
        "</LEARN_PROFILE>");

    // Validity follows from mode 1 and five hits, not from the bad statistics below.
    ASSERT_TRUE (profile.valid);

    // A non-finite mean or m2 reads as 0 while its finite partner is kept; 1e400 exceeds the
    // double range and so also reads as 0.
    EXPECT_EQ (profile[LearnFeature::low].mean, 0.0);
    EXPECT_EQ (profile[LearnFeature::low].m2, 0.02);
    EXPECT_EQ (profile[LearnFeature::mid].mean, 0.3);
    EXPECT_EQ (profile[LearnFeature::mid].m2, 0.0);
    EXPECT_EQ (profile[LearnFeature::centroid].mean, 0.0);
    EXPECT_EQ (profile[LearnFeature::centroid].m2, 0.0);
    EXPECT_EQ (profile[LearnFeature::subdecay].mean, 0.0);
    EXPECT_EQ (profile[LearnFeature::hitomid], RunningStats {});    // missing: all zero

    // The spreads fall back to the floors, so a hit at the readable means scores as usual.
    EXPECT_EQ (profile[LearnFeature::mid].standardDeviation (0.06f), 0.06f);
    // Neither ONSET's negative count and m2 nor SUBDECAY's m2 of 1e300 gives a usable deviation,
    // so both fall back to the floor.
    EXPECT_EQ (profile[LearnFeature::onset].standardDeviation (0.04f), 0.04f);
    EXPECT_EQ (profile[LearnFeature::subdecay].standardDeviation (0.05f), 0.05f);

    // The extreme hits lie far outside every tolerance at float scale, and the score must still
    // stay between 0 and 1.
    for (const auto& hit : { LearnFeatures { 0.0f, 0.3f, 0.0f, 0.2f, 0.0f, 0.0f }, typicalHit,
                             LearnFeatures { 1.0e30f, -1.0e30f, 3.0e38f, -3.0e38f, 0.0f, 1.0f } })
    {
        const auto score = scoreHitAgainst (profile, 1, hit);
        EXPECT_TRUE (score >= 0.0f && score <= 1.0f) << score;
    }

    // This hit matches every mean as read back (0 where the text was bad or missing), so it loses
    // nothing.
    EXPECT_FLOAT_EQ (scoreHitAgainst (profile, 1, { 0.0f, 0.3f, 0.0f, 0.2f, 0.0f, 0.0f }), 1.0f);

    const auto confidence = profileConfidencePercent (profile);
    EXPECT_TRUE (confidence >= 0.0f && confidence <= 100.0f) << confidence;
}

TEST (LearnProfileXml, HugeMeansStayFiniteInTheScore)
{
    const auto profile = profileFromText (
        "<LEARN_PROFILE mode=\"2\" hits=\"3\">"
        "  <MID count=\"3\" mean=\"1e300\" m2=\"0\"/>"
        "  <CENTROID count=\"3\" mean=\"-1e300\" m2=\"0\"/>"
        "</LEARN_PROFILE>");

    // LOW, ONSET and HITOMID are missing (means 0) and match; MID and CENTROID are out of reach.
    const auto score = scoreHitAgainst (profile, 2, { 0.0f, 0.3f, 200.0f, 0.0f, 0.1f, 0.0f });

    EXPECT_FALSE (std::isnan (score));
    // Mode 2 weights: low 0.16, onset 0.18 and hitomid 0.16 match their zero means; mid 0.26 and
    // centroid 0.24 are lost; subdecay weighs 0, so its 0.1 does not count. The score is 0.5.
    EXPECT_NEAR (score, 0.16f + 0.18f + 0.16f, 1.0e-4f);
}

} // namespace
