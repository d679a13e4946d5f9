#pragma once

#include <algorithm>

namespace tavo
{

/** Where a look-ahead scan stands: its copy of the fast follower and the run of samples above
    threshold - 2 dB it has counted. */
struct LookAheadScanProgress
{
    float follower = 0.0f;
    int above = 0;
    int read = 0;           // samples after the arming sample the scan has read
};

/** The trigger that the "Mixing" look-ahead has scheduled, if any, or the scan that the end of a
    chunk cut short and that goes on with the samples of the next chunk. */
struct LookAheadState
{
    int countdown = -1;     // samples until the scheduled trigger; -1 when none is scheduled
    bool pending = false;   // scheduled by extrapolation past the chunk; must be confirmed
    int validation = 0;     // samples of confirmation still required

    bool scanOpen = false;  // a cut scan waits for the next samples; nothing may arm meanwhile
    LookAheadScanProgress scan;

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
    bool cut = false;   // nothing found, and the chunk ended before the look-ahead did
    LookAheadScanProgress progress;     // where a cut scan stopped, to go on from there
};

/** Feeds one more sidechain level to a scan; true when the scan has found the onset, which then
    lies progress.read - 1 - confirmSamples samples (at least 0) after the arming sample. */
bool advanceLookAheadScan (LookAheadScanProgress& progress, float level, const LookAheadScanSettings& settings) noexcept;

/** The onset a scan has found, counted from its arming sample. */
inline int foundOnset (const LookAheadScanProgress& progress, const LookAheadScanSettings& settings) noexcept
{
    return std::max (0, progress.read - 1 - settings.confirmSamples);
}

/** Runs a copy of the fast follower over the sidechain from sample i on, up to lookAhead samples
    ahead within the chunk, and finds the first confirmed rise above the threshold. A scan that
    reaches the end of the chunk first reports where it stopped, so that it can go on there. */
LookAheadScanResult scanLookAhead (const SidechainView& sidechain, int i, int lookAhead,
                                   float fastEnvelope, const LookAheadScanSettings& settings) noexcept;

/** For every sample of the chunk, the index of the first sample from there on whose level is
    above bound (numSamples when there is none). */
void findNextLoudSamples (const SidechainView& sidechain, float bound, int* nextLoud) noexcept;

/** The bound below which the scan may stop early: far enough under the threshold that the
    rounding of the follower can never carry it across. */
inline float scanStopBound (float gThr) noexcept     { return gThr * 0.99f; }

/** The same scan as scanLookAhead, with the same result, that stops as soon as the follower is
    below the stop bound and no sample left within the scan rises above it. A scan that the chunk
    cuts short runs to the chunk's end, so that its follower is exact there. */
LookAheadScanResult scanLookAheadBounded (const SidechainView& sidechain, const int* nextLoud, int i, int lookAhead,
                                          float fastEnvelope, const LookAheadScanSettings& settings) noexcept;

} // namespace tavo
