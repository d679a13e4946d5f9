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

} // namespace tavo
