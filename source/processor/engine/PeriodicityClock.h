#pragma once

#include "processor/engine/EngineState.h"

namespace tavo
{

class LowBandRing;
struct SpanFeatures;

/** Whether the likeness score of a sample takes the low band's periodicity: only near or above
    the threshold, from the detector's envelopes and whether the sample is an onset. */
inline bool scoreTakesPeriodicity (float detEnv, float fastEnv, bool onset, const ChunkConstants& k) noexcept
{
    return detEnv > k.gThr || (onset && detEnv > k.gThrM6) || fastEnv > k.gThrM2;
}

/** How the low band's periodicity p (0..1) counts in the likeness score of a mode (1 to 3). */
float periodicityFactor (int mode, bool mixing, float p) noexcept;

/**
    Measures the low band's periodicity on the stream's own clock: every periodicityInterval
    samples of the mode, wherever a host's blocks end, from the ring as it stood at that sample.
    The score takes each measurement from the next sample on; until the first one in a mode the
    factor is 1.

    Called once the count samples of a span are in the ring and their envelopes and onsets in the
    span's features (count at most 256): the span's measurements are made from the ring as it stood
    at each of them, and factorOfSample gets the factor the score of each sample of the span takes.
    A measurement that no sample's score would take before the next one is left out; its samples
    get 1. The detector's periodicity, the mode it was measured in and the samples until the next
    measurement move on by the span.
*/
void measurePeriodicityOverSpan (const LowBandRing& ring, const SpanFeatures& features, DetectorState& detector,
                                 const ChunkConstants& k, int count, float* factorOfSample) noexcept;

} // namespace tavo
