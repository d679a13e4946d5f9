/*
 * Turns the "Tail" time into the gate's hold and release stage lengths, and the processor's
 * reported tail adds those two to the "Hold" time.
 */
#include "processor/engine/TailLength.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace tavo
{

TailStages tailStageLengths (float tailMs, int mode) noexcept
{
    const auto t = std::max (tailMs, 5.0f);
    const auto k = mode == 3 ? 1.35f : (mode == 1 ? 0.65f : 1.0f);
    const auto c = mode == 3 ? 10.0f : 0.0f;

    // Above 30 ms, mode 3 stretches the release: a tail of 100 ms gives a hold of 52 ms and a
    // release of 0.52 x (135 + 10) + 15 = 90.4 ms.
    if (t > 30.0f)
    {
        const auto hold = std::max (0.52f * t, 5.0f);
        return { hold, std::max (0.52f * (k * t + c), 10.0f) + 15.0f };
    }

    const auto hold = std::max (0.2f * t, 1.0f);
    return { hold, std::max (t - hold, 4.0f) };
}

} // namespace tavo

double TAVOAPAudioProcessor::getTailLengthSeconds() const
{
    const auto tail = readRaw (tavo::RawParam::tail);
    const auto hold = readRaw (tavo::RawParam::hold);
    const auto mode = static_cast<int> (std::nearbyint (readRaw (tavo::RawParam::mode)));

    const auto stages = tavo::tailStageLengths (std::max (tail, 5.0f), mode);
    const auto totalMs = static_cast<double> (stages.holdStageMs) + stages.releaseStageMs + std::max (hold, 0.0f);
    return std::max (totalMs, 0.0) / 1000.0;
}
