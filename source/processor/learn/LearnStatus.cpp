/*
 * Copies learn status between plain values and the atomics the editor reads, and builds those
 * values from a run and its profile or from a profile read from a file. store and load use relaxed
 * order field by field, so one load can mix fields of two publications.
 */
#include "processor/learn/LearnStatus.h"

namespace
{
    float hitShare (int hits) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, (float) hits / (float) LearnProfile::maxHits);
    }
} // namespace

void LearnStatus::store (const LearnStatusValues& values) noexcept
{
    learning.store (values.learning, std::memory_order_relaxed);
    hasProfile.store (values.hasProfile, std::memory_order_relaxed);
    hits.store (values.hits, std::memory_order_relaxed);
    learnSeconds.store (values.learnSeconds, std::memory_order_relaxed);
    profileMode.store (values.profileMode, std::memory_order_relaxed);
    confidencePercent.store (values.confidencePercent, std::memory_order_relaxed);
}

LearnStatusValues LearnStatus::load() const noexcept
{
    return { learning.load (std::memory_order_relaxed),
             hasProfile.load (std::memory_order_relaxed),
             hits.load (std::memory_order_relaxed),
             learnSeconds.load (std::memory_order_relaxed),
             profileMode.load (std::memory_order_relaxed),
             confidencePercent.load (std::memory_order_relaxed) };
}

LearnStatusValues describeLearnState (const LearnRun& run, const LearnProfile& profile) noexcept
{
    const auto profileHasHits = profile.hits >= 1;

    LearnStatusValues status;
    status.learning = run.active;
    status.hasProfile = profileHasHits;
    // While learning the panel counts the run's hits, otherwise the profile's.
    status.hits = run.active ? run.hits : profile.hits;
    status.learnSeconds = run.learnSeconds;
    // An empty profile shows the run's mode, so a fresh run already shows what it learns.
    status.profileMode = profileHasHits ? profile.mode : run.mode;

    // A valid profile gets the full confidence; otherwise the hit share, for example 4 hits give
    // 40 %.
    if (profile.valid)
        status.confidencePercent = profileConfidencePercent (profile);
    else if (run.active)
        status.confidencePercent = hitShare (run.hits) * 100.0f;
    else
        status.confidencePercent = profileHasHits ? hitShare (profile.hits) * 100.0f : 0.0f;

    return status;
}

LearnStatusValues describeReadProfile (const LearnProfile& profile) noexcept
{
    const auto profileHasHits = profile.hits != 0;

    LearnStatusValues status;
    status.hasProfile = profileHasHits;
    status.hits = profile.hits;
    status.profileMode = profileHasHits ? profile.mode : 0;
    // learning and learnSeconds keep their defaults; for an invalid profile this is just its hit
    // share.
    status.confidencePercent = profileConfidencePercent (profile);
    return status;
}
