#pragma once

namespace tavo
{

/** Where a look-ahead scan stands: its copy of the fast follower and the run of samples above
    threshold - 2 dB it has counted. */
struct LookAheadScanProgress
{
    float follower = 0.0f;
    int above = 0;
    int read = 0;           // samples from the arming sample on that the scan has read
};

/** The "Mixing" look-ahead's scan for the onset of a hit: armed on one sample, it reads that
    sample and the ones after it as they come, until it finds the onset or has read the whole
    look-ahead. Nothing may arm while it is open. */
struct LookAheadScan
{
    bool open = false;
    LookAheadScanProgress progress;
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

/** Feeds one more sidechain level to a scan; true when the scan has found the onset, which then
    lies confirmSamples samples before the one just read. */
bool advanceLookAheadScan (LookAheadScanProgress& progress, float level, const LookAheadScanSettings& settings) noexcept;

} // namespace tavo
