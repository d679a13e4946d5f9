#include "processor/engine/LowBandRing.h"

#include <algorithm>

namespace tavo
{

void LowBandRing::clear() noexcept
{
    ring.fill (0.0f);
    write = 0;
    count = 0;
}

float LowBandRing::estimatePeriodicity (int sampleRate, int minHz, int maxHz) const noexcept
{
    if (count < 64)
        return 0.0f;

    const auto n = std::max (std::min (count, 256) / 4, 32);
    std::array<float, 64> x {};

    // Every fourth sample, going back from the newest, in time order.
    for (int k = 0; k < n; ++k)
    {
        const auto back = 1 + 4 * (n - 1 - k);
        x[(size_t) k] = ring[(size_t) ((write - back + size * 4) % size)];
    }

    double mean = 0.0;
    for (int k = 0; k < n; ++k)
        mean += x[(size_t) k];
    mean /= n;

    double energy = 0.0;
    for (int k = 0; k < n; ++k)
    {
        x[(size_t) k] = static_cast<float> (x[(size_t) k] - mean);
        energy += double (x[(size_t) k]) * x[(size_t) k];
    }

    if (energy < 1.0e-12)
        return 0.0f;

    const auto r = std::max (sampleRate / 4, 1);
    const auto maxLag = std::min (std::max (r / std::max (minHz, 1), 2), n - 2);
    const auto minLag = std::max (std::min (r / std::max (maxHz, 1), maxLag - 1), 2);

    if (minLag > maxLag)
        return 0.0f;

    double best = 0.0;

    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (int k = 0; k < n - lag; ++k)
            sum += double (x[(size_t) k]) * x[(size_t) (k + lag)];

        best = std::max (best, sum / energy);
    }

    return static_cast<float> (std::min (best, 1.0));
}

} // namespace tavo
