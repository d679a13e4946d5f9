#pragma once

namespace tavo
{

struct TailStages
{
    float holdStageMs;
    float releaseStageMs;
};

/** Splits a "Tail" time into the gate's hold stage and release stage for a mode. */
TailStages tailStageLengths (float tailMs, int mode) noexcept;

} // namespace tavo
