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

namespace
{
    template <bool stopEarly>
    LookAheadScanResult scan (const SidechainView& sidechain, const int* nextLoud, int i, int lookAhead,
                              float fastEnvelope, const LookAheadScanSettings& settings) noexcept
    {
    LookAheadScanResult result;
    result.span = std::max (0, std::min (sidechain.numSamples - i - 1, lookAhead));

    const auto required = std::max (1, settings.confirmSamples + 1);
    const auto bound = scanStopBound (settings.gThr);
    const auto last = i + result.span;
    auto follower = fastEnvelope;
    int above = 0;

    for (int k = 0; k <= result.span; ++k)
    {
        // A follower below the bound that only meets samples below the bound stays below the
        // threshold: nothing can be found any more.
        if constexpr (stopEarly)
            if (follower <= bound && nextLoud[i + k] > last)
                return result;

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
