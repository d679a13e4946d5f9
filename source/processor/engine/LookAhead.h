#pragma once

namespace tavo
{

/** The trigger that the "Mixing" look-ahead has scheduled, if any. */
struct LookAheadState
{
    int countdown = -1;     // samples until the scheduled trigger; -1 when none is scheduled
    bool pending = false;   // scheduled by extrapolation past the chunk; must be confirmed
    int validation = 0;     // samples of confirmation still required

    void clear() noexcept   { *this = {}; }
};

/** The sidechain of the current chunk, as the look-ahead scan reads it. */
struct SidechainView
{
    const float* channel0 = nullptr;
    const float* channel1 = nullptr;    // null in mono
    int numSamples = 0;

    float levelAt (int index) const noexcept;
};

struct LookAheadScanSettings
{
    float attack = 0.0f, release = 0.0f;    // the fast follower's coefficients
    float gThr = 0.0f, gThrM2 = 0.0f;
    int confirmSamples = 0;
};

struct LookAheadScanResult
{
    bool found = false;
    int onset = 0;      // samples after the current one at which the hit starts
    int span = 0;       // samples after the current one that the scan could read
};

/** Runs a copy of the fast follower over the sidechain from sample i on, up to lookAhead samples
    ahead within the chunk, and finds the first confirmed rise above the threshold. */
LookAheadScanResult scanLookAhead (const SidechainView& sidechain, int i, int lookAhead,
                                   float fastEnvelope, const LookAheadScanSettings& settings) noexcept;

/** For every sample of the chunk, the index of the first sample from there on whose level is
    above bound (numSamples when there is none). */
void findNextLoudSamples (const SidechainView& sidechain, float bound, int* nextLoud) noexcept;

/** The bound below which the scan may stop early: far enough under the threshold that the
    rounding of the follower can never carry it across. */
inline float scanStopBound (float gThr) noexcept     { return gThr * 0.99f; }

/** The same scan as scanLookAhead, with the same result, that stops as soon as the follower is
    below the stop bound and no sample left within the scan rises above it. */
LookAheadScanResult scanLookAheadBounded (const SidechainView& sidechain, const int* nextLoud, int i, int lookAhead,
                                          float fastEnvelope, const LookAheadScanSettings& settings) noexcept;

} // namespace tavo
