/*
 * Maps a threshold level in dB to a y position and back, on a scale made of two linear pieces
 * joined at the -20 dB knee, which splits the span 70/30. thresholdYToDb inverts thresholdDbToY
 * piece by piece, so a drawn position and a dragged position share one mapping.
 */
#include "controls/widgets/ThresholdScale.h"

#include <algorithm>

namespace
{
constexpr float upperShare = 0.7f;   // share of the height given to 0..-20 dB
constexpr float kneeDb = -20.0f;
constexpr float floorDb = -60.0f;

// The span is held to at least 1 px, so a zero-height or inverted scale neither divides by zero
// nor flips direction.
float scaleSpan (float top, float bottom) noexcept { return std::max (bottom - top, 1.0f); }
}

float thresholdDbToY (float dB, float top, float bottom) noexcept
{
    const auto span = scaleSpan (top, bottom);
    const auto upper = upperShare * span;
    const auto level = std::clamp (dB, floorDb, 0.0f);

    // With top 0 and bottom 100, -10 dB gives 10 / 20 · 70 = 35, and -40 dB gives 70 + 20 / 40 ·
    // 30 = 85.
    if (level >= kneeDb)
        return top + (0.0f - level) / -kneeDb * upper;

    return top + upper + (kneeDb - level) / (kneeDb - floorDb) * (span - upper);
}

float thresholdYToDb (float y, float top, float bottom) noexcept
{
    const auto span = scaleSpan (top, bottom);
    const auto upper = upperShare * span;
    // A short component can put bottom above top; clamp against the ordered pair.
    const auto position = std::clamp (y, std::min (top, bottom), std::max (top, bottom));

    // This reverses the same example: y 35 gives -35 / 70 · 20 = -10 dB, and y 85 falls in the
    // lower piece and gives -20 - 15 / 30 · 40 = -40 dB. The small floors on the divisors only
    // guard the division.
    if (position <= top + upper)
        return std::clamp (-(position - top) / std::max (upper, 1.0e-6f) * -kneeDb, kneeDb, 0.0f);

    return std::clamp (kneeDb - (position - top - upper) / std::max (span - upper, 1.0e-6f) * (kneeDb - floorDb),
                       floorDb, kneeDb);
}
