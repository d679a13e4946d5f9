#pragma once

#include "processor/learn/LearnRun.h"

#include <atomic>

/** Values of the learn mailbox the editor writes and the engine takes. */
enum LearnCommand : int
{
    learnCommandNone  = 0,
    learnCommandStart = 1,
    learnCommandStop  = 2,
    learnCommandClear = 3
};

/** One publication of the learn status, as plain values. */
struct LearnStatusValues
{
    bool learning = false;
    bool hasProfile = false;
    int hits = 0;
    float learnSeconds = 0.0f;
    int profileMode = 0;
    float confidencePercent = 0.0f;

    bool operator== (const LearnStatusValues&) const = default;
};

/** What the editor's learn panel shows. Written by the audio thread, and by whoever reads a
    profile from a file; read by the editor without a lock, field by field.
*/
struct LearnStatus
{
    std::atomic<bool> learning { false };
    std::atomic<bool> hasProfile { false };
    std::atomic<int> hits { 0 };
    std::atomic<float> learnSeconds { 0.0f };
    std::atomic<int> profileMode { 0 };          // 1 Kick, 2 Snare, 3 Toms; anything else: none
    std::atomic<float> confidencePercent { 0.0f };

    void store (const LearnStatusValues& values) noexcept;
    LearnStatusValues load() const noexcept;
};

/** The status of a run and the profile it learns into. */
LearnStatusValues describeLearnState (const LearnRun& run, const LearnProfile& profile) noexcept;

/** The status right after a profile was read from a file: no run, nothing of a run's time. */
LearnStatusValues describeReadProfile (const LearnProfile& profile) noexcept;
