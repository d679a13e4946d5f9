#include "processor/engine/PeriodicityClock.h"
#include "processor/engine/EngineMath.h"
#include "processor/engine/EngineState.h"
#include "processor/engine/LowBandRing.h"
#include "processor/engine/SpanFeatures.h"

#include <algorithm>

namespace tavo
{

float periodicityFactor (int mode, bool mixing, float p) noexcept
{
    switch (mode)
    {
        case 1:  return mixing ? rampUp (p, 0.18f, 0.3f) : rampUp (p, 0.14f, 0.24f);
        case 2:  return mixing ? rampDown (p, 0.2f, 0.36f) : rampDown (p, 0.24f, 0.42f);
        case 3:  return mixing ? rampUp (p, 0.24f, 0.4f) : rampUp (p, 0.18f, 0.3f);
        default: return 1.0f;
    }
}

void measurePeriodicityOverSpan (const LowBandRing& ring, const SpanFeatures& features, DetectorState& detector,
                                 const ChunkConstants& k, int count, float* factorOfSample) noexcept
{
    const auto measured = detector.periodicityMode == k.mode;
    auto factor = measured ? periodicityFactor (k.mode, k.mixing, detector.periodicity) : 1.0f;

    // Whether any score from sample from to sample to (inclusive) takes the periodicity.
    const auto taken = [&] (int from, int to)
    {
        for (int j = from; j <= to; ++j)
            if (scoreTakesPeriodicity (features.detEnv[j], features.fastEnv[j], features.onset[j], k))
                return true;

        return false;
    };

    // The first measurement falls on the sample where the countdown runs out, or on the first
    // sample of a mode that has none yet; each of the samples up to and including it takes the
    // factor from before. A measurement's samples are the ones after it, up to and including the
    // next measurement's. The last one of the span reaches into the next span, and is always made.
    auto next = measured ? std::max (0, detector.periodicityCountdown) : 0;
    auto from = 0;

    for (; next < count; next += k.periodicityInterval)
    {
        std::fill (factorOfSample + from, factorOfSample + next + 1, factor);
        from = next + 1;
        detector.periodicityMode = k.mode;

        const auto last = next + k.periodicityInterval;

        if (last < count && ! taken (from, last))
        {
            factor = 1.0f;
            continue;
        }

        detector.periodicity = ring.estimatePeriodicity (k.periodicitySampleRate, k.periodicityMinHz,
                                                         k.periodicityMaxHz, count - 1 - next);
        factor = periodicityFactor (k.mode, k.mixing, detector.periodicity);
    }

    std::fill (factorOfSample + from, factorOfSample + count, factor);
    detector.periodicityCountdown = next - count;
}

} // namespace tavo
