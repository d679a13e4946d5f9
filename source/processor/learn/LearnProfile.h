#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>

/** The six features measured on every learned hit. This order is fixed: it is the order of the
    statistics in a profile, of the child elements of its XML form and of the score's arguments.
*/
enum class LearnFeature : int
{
    low, mid, centroid, onset, subdecay, hitomid
};

inline constexpr int numLearnFeatures = 6;

inline constexpr std::array<const char*, numLearnFeatures> learnFeatureNames {
    "LOW", "MID", "CENTROID", "ONSET", "SUBDECAY", "HITOMID"
};

/** One value per feature, in LearnFeature order. */
using LearnFeatures = std::array<float, numLearnFeatures>;

//==============================================================================
/** Count, mean and sum of squared deviations of one feature, updated by Welford's method. */
struct RunningStats
{
    int32_t count = 0;
    double mean = 0.0;
    double m2 = 0.0;

    void add (float x) noexcept;

    /** The sample standard deviation, never below floor. With fewer than two values, or with a
        variance that is negative, not a number or beyond single precision (only possible with
        values read from a file), the result is the floor itself.
    */
    float standardDeviation (float floor) const noexcept;

    bool operator== (const RunningStats&) const = default;
};

//==============================================================================
/** What the plug-in has learned about the hits of its drum. All zero is the empty profile. */
struct LearnProfile
{
    static constexpr int maxHits = 10;
    static constexpr int minHitsForScoring = 3;

    bool valid = false;     // may be used for scoring: at least 3 hits, learned in mode 1 to 3
    int32_t mode = 0;       // "Mode" it was learned in: 1 Kick, 2 Snare, 3 Toms (0 when empty)
    int32_t hits = 0;       // 0 to maxHits
    std::array<RunningStats, numLearnFeatures> stats {};

    void reset() noexcept   { *this = {}; }

    /** Folds in one measured hit, learned in the given mode. */
    void addHit (int learnedMode, float low, float mid, float centroid,
                 float onset, float subdecay, float hitomid) noexcept;

    const RunningStats& operator[] (LearnFeature feature) const noexcept    { return stats[(size_t) feature]; }

    /** True when a hit in this mode is scored against the profile. */
    bool isUsableFor (int currentMode) const noexcept
    {
        return valid && mode == currentMode && hits >= minHitsForScoring;
    }

    static bool isValid (int profileMode, int profileHits) noexcept
    {
        return profileHits >= minHitsForScoring && profileMode >= 1 && profileMode <= 3;
    }

    bool operator== (const LearnProfile&) const = default;
};

/** How similar a hit is to the profile, 0 to 1; 1 when the profile is not usable in this mode. */
float scoreHitAgainst (const LearnProfile& profile, int mode, const LearnFeatures& hit) noexcept;

/** How far the profile can be trusted, 0 to 100 %. */
float profileConfidencePercent (const LearnProfile& profile) noexcept;

//==============================================================================
inline constexpr const char* learnProfileTag = "LEARN_PROFILE";

/** The LEARN_PROFILE element of a profile. The means and sums of squares are written so that
    reading them back gives the same doubles to the last bit.
*/
std::unique_ptr<juce::XmlElement> createLearnProfileXml (const LearnProfile& profile);

/** The profile a LEARN_PROFILE element describes; the empty profile for a null element.
    Missing or unreadable values read as 0, hits are limited to 0..10, and a mean or sum of
    squares that is not a finite number (a file can hold "nan" or "inf") reads as 0.
*/
LearnProfile learnProfileFromXml (const juce::XmlElement* element);

/** The shortest text of a double that reads back as exactly the same double. */
juce::String exactDoubleText (double value);
