#pragma once

#include "processor/learn/LearnProfile.h"

/** What the detector measures on one sample, as far as a learning run needs it. */
struct LearnFrame
{
    float low = 0.0f, mid = 0.0f, high = 0.0f;    // band levels
    float excess = 0.0f;                          // fast envelope above the detector envelope
    float sum = 0.0f;                             // low + mid + high (+ a small floor)
    float centroid = 0.0f;                        // Hz
    float decayMeasure = 0.0f;                    // how far the low band has fallen below its peak
};

/** State of a learning run. All zero is an idle run. Audio thread only. */
struct LearnRun
{
    static constexpr double maxRunSeconds = 10.0;
    static constexpr double windowSeconds = 0.06;
    static constexpr double pauseSeconds = 0.05;

    bool active = false;
    int32_t mode = 0;               // the mode being learned
    int32_t hits = 0;               // hits captured in this run
    int32_t remainingSamples = 0;   // samples of audio the run may still last
    int32_t window = 0;             // samples left in the current hit's measuring window
    int32_t pause = 0;              // samples before another hit may be captured
    float learnSeconds = 0.0f;      // seconds of audio the run has lasted
    float maxLow = 0.0f, maxMid = 0.0f, maxHigh = 0.0f, maxExcess = 0.0f;
    float weightedCentroidSum = 0.0f, weightSum = 0.0f, decaySum = 0.0f;
    int32_t windowSamples = 0;

    /** Starts a run of at most 10 s of audio in this mode. In "Basic" (0) the run stays idle.
        Returns true when the run became active.
    */
    bool start (int currentMode, double sampleRate) noexcept;

    /** Ends the run: the measuring window and its sums are dropped; mode, hits, remaining
        samples and seconds stay for the status.
    */
    void end() noexcept;

    struct StepResult
    {
        bool hitAdded = false;  // a hit was folded into the profile
        bool ended = false;     // the run ended on this sample
    };

    /** One sample of an active run in modes 1 to 3. hitCandidate tells that the detector would
        capture a hit here if no pause were running; the run opens a 60 ms measuring window on it,
        folds the finished window into the profile, pauses 50 ms after each hit, and ends after
        10 hits, when its time is up or when the mode is no longer the one being learned.
    */
    StepResult advance (int currentMode, bool hitCandidate, const LearnFrame& frame,
                        double sampleRate, LearnProfile& profile) noexcept;

    bool operator== (const LearnRun&) const = default;

private:
    void clearWindow() noexcept;
    void measure (const LearnFrame& frame) noexcept;
    LearnFeatures finishedHitFeatures (const LearnFrame& frame) const noexcept;
};
