/*
 * Samples the raised-cosine and smootherstep curves into 512-entry tables at static initialisation
 * and reads them by linear interpolation. It also maps a Debleed setting to a reduction in dB and
 * a crossover in Hz.
 */
#include "processor/engine/EngineMath.h"

#include <array>

namespace tavo
{

namespace
{
    constexpr int tableSize = 512;
    constexpr double pi = 3.14159265358979323846;

    struct ShapeTables
    {
        ShapeTables()
        {
            for (int k = 0; k < tableSize; ++k)
            {
                const auto u = k / double (tableSize - 1);
                raisedCosine[(size_t) k] = static_cast<float> (0.5 * (1.0 - std::cos (pi * k / double (tableSize - 1))));
                smootherStep[(size_t) k] = static_cast<float> (u * u * u * (u * (u * 6.0 - 15.0) + 10.0));
            }
        }

        std::array<float, tableSize> raisedCosine {}, smootherStep {};
    };

    // Built when the library loads, long before an audio thread can ask for a value.
    const ShapeTables shapeTables;

    float lookUp (const std::array<float, tableSize>& table, float t) noexcept
    {
        const auto position = clamp01 (t) * float (tableSize - 1);
        auto index = static_cast<int> (position);
        // Capped at 510 so index + 1 stays in the table: t = 1 gives position 511, index 510 and
        // fraction 1, which returns the last entry exactly.
        index = index < 0 ? 0 : (index > tableSize - 2 ? tableSize - 2 : index);
        const auto fraction = position - float (index);
        return table[(size_t) index] + (table[(size_t) index + 1] - table[(size_t) index]) * fraction;
    }
} // namespace

float raisedCosine (float t) noexcept    { return lookUp (shapeTables.raisedCosine, t); }
float smootherStep (float t) noexcept    { return lookUp (shapeTables.smootherStep, t); }

float debleedStrengthDb (float debleed) noexcept
{
    if (debleed <= 0.0f)
        return 0.0f;

    // Above 100 the setting counts as 100, so the reduction tops out at 28 dB.
    return 0.28f * (debleed > 100.0f ? 100.0f : debleed);
}

// Two linear segments: 0 gives 3000 Hz, 25 gives 2250, 50 gives 1500, and 75 and above give 750. A
// negative setting clamps to 3000.
float debleedCutHz (float debleed) noexcept
{
    const auto d = debleed > 100.0f ? 100.0f : debleed;

    if (d <= 50.0f)
        return 3000.0f - 1500.0f * clamp01 (d / 50.0f);

    if (d <= 75.0f)
        return 1500.0f - 750.0f * clamp01 ((d - 50.0f) / 25.0f);

    return 750.0f;
}

} // namespace tavo
