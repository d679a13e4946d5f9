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

    return progress.follower > settings.gThr && progress.above >= std::max (1, settings.confirmSamples + 1);
}

namespace
{
    template <bool stopEarly>
    LookAheadScanResult scan (const SidechainView& sidechain, const int* nextLoud, int i, int lookAhead,
                              float fastEnvelope, const LookAheadScanSettings& settings) noexcept
    {
        LookAheadScanResult result;
        result.span = std::max (0, std::min (sidechain.numSamples - i - 1, lookAhead));

        const auto cut = result.span < lookAhead;
        const auto bound = scanStopBound (settings.gThr);
        const auto last = i + result.span;
        auto& progress = result.progress;
        progress.follower = fastEnvelope;

        for (int k = 0; k <= result.span; ++k)
        {
            // A follower below the bound that only meets samples below the bound stays below the
            // threshold: nothing can be found any more.
            if constexpr (stopEarly)
                if (! cut && progress.follower <= bound && nextLoud[i + k] > last)
                    return result;

            if (advanceLookAheadScan (progress, sidechain.levelAt (i + k), settings))
            {
                result.found = true;
                result.onset = foundOnset (progress, settings);
                return result;
            }
        }

        result.cut = cut;
        return result;
    }
} // namespace

LookAheadScanResult scanLookAhead (const SidechainView& sidechain, int i, int lookAhead,
                                   float fastEnvelope, const LookAheadScanSettings& settings) noexcept
{
    return scan<false> (sidechain, nullptr, i, lookAhead, fastEnvelope, settings);
}

LookAheadScanResult scanLookAheadBounded (const SidechainView& sidechain, const int* nextLoud, int i, int lookAhead,
                                          float fastEnvelope, const LookAheadScanSettings& settings) noexcept
{
    return scan<true> (sidechain, nextLoud, i, lookAhead, fastEnvelope, settings);
}

void findNextLoudSamples (const SidechainView& sidechain, float bound, int* nextLoud) noexcept
{
    auto next = sidechain.numSamples;

    for (int j = sidechain.numSamples; --j >= 0;)
    {
        if (sidechain.levelAt (j) > bound)
            next = j;

        nextLoud[j] = next;
    }
}

} // namespace tavo
