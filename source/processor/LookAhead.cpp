/*
 * Scans ahead through the current chunk's sidechain with a copy of the fast envelope follower, so
 * the caller can place a trigger before the hit reaches the current sample. levelAt feeds the scan
 * the mono level or the average of the two channels.
 */
#include "LookAhead.h"

#include <algorithm>
#include <cmath>

namespace tavo
{

float SidechainView::levelAt (int index) const noexcept
{
    if (channel1 == nullptr)
        return std::abs (channel0[index]);

    return std::abs ((channel0[index] + channel1[index]) * 0.5f);
}

LookAheadScanResult scanLookAhead (const SidechainView& sidechain, int i, int lookAhead,
                                   float fastEnvelope, const LookAheadScanSettings& settings) noexcept
{
    LookAheadScanResult result;
    // span counts the samples after i that are still in the chunk, capped at lookAhead and never
    // below 0. With 100 samples, i = 95 and lookAhead 10, span is 4, so the loop reads i to i + 4.
    result.span = std::max (0, std::min (sidechain.numSamples - i - 1, lookAhead));

    // The follower must stay above gThrM2 for confirmSamples + 1 samples in a row (at least 1),
    // and onset steps back to where that run began, floored at 0.
    const auto required = std::max (1, settings.confirmSamples + 1);
    auto follower = fastEnvelope;
    int above = 0;

    for (int k = 0; k <= result.span; ++k)
    {
        const auto v = sidechain.levelAt (i + k);
        const auto c = v > follower ? settings.attack : settings.release;
        follower = (1.0f - c) * v + c * follower;

        above = follower > settings.gThrM2 ? above + 1 : 0;

        if (follower > settings.gThr && above >= required)
        {
            result.found = true;
            result.onset = std::max (0, k - settings.confirmSamples);
            return result;
        }
    }

    return result;
}

} // namespace tavo
