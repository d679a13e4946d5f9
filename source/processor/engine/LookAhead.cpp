/*
 * Feeds sidechain levels to the look-ahead scan's follower, which rises by the attack coefficient
 * and falls by the release, and counts its unbroken run above gThrM2.
 */
#include "processor/engine/LookAhead.h"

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

bool advanceLookAheadScan (LookAheadScanProgress& progress, float level, const LookAheadScanSettings& settings) noexcept
{
    const auto c = level > progress.follower ? settings.attack : settings.release;
    progress.follower = (1.0f - c) * level + c * progress.follower;
    progress.above = progress.follower > settings.gThrM2 ? progress.above + 1 : 0;
    ++progress.read;

    // With confirmSamples 3, the fourth straight sample above gThrM2 reports, if the follower also
    // passes gThr.
    return progress.follower > settings.gThr && progress.above >= std::max (1, settings.confirmSamples + 1);
}

} // namespace tavo
