/*
 * Steps a learning run one sample at a time. start sets the run's length in samples; on a hit
 * candidate advance opens a measuring window, gathers band peaks and weighted sums in it, and at
 * its end folds the derived features into the profile, then pauses. An idle run ignores every
 * sample, so start must come first.
 */
#include "processor/learn/LearnRun.h"

#include <algorithm>
#include <cmath>

namespace
{
    int32_t samplesFor (double seconds, double sampleRate) noexcept
    {
        // At least one sample, so a zero rate still gives one-sample windows and pauses; 0.06 s at
        // 48000 Hz gives 2880.
        return std::max (1, (int32_t) std::round (seconds * sampleRate));
    }
} // namespace

bool LearnRun::start (int currentMode, double sampleRate) noexcept
{
    *this = {};
    active = currentMode != 0;
    mode = currentMode;
    remainingSamples = samplesFor (maxRunSeconds, sampleRate);
    learnSeconds = 0.0f;
    return active;
}

void LearnRun::end() noexcept
{
    active = false;
    clearWindow();
}

void LearnRun::clearWindow() noexcept
{
    window = 0;
    maxLow = maxMid = maxHigh = maxExcess = 0.0f;
    weightedCentroidSum = weightSum = decaySum = 0.0f;
    windowSamples = 0;
}

void LearnRun::measure (const LearnFrame& frame) noexcept
{
    ++windowSamples;
    --window;

    maxLow    = std::max (maxLow, frame.low);
    maxMid    = std::max (maxMid, frame.mid);
    maxHigh   = std::max (maxHigh, frame.high);
    maxExcess = std::max (maxExcess, frame.excess);

    weightedCentroidSum += frame.sum * frame.centroid;
    weightSum += frame.sum;
    decaySum += frame.decayMeasure;
}

LearnFeatures LearnRun::finishedHitFeatures (const LearnFrame& frame) const noexcept
{
    const auto bandSum = maxLow + maxMid + maxHigh + 1.0e-9f;

    // Low and mid are shares of the summed band peaks and hitomid is high over mid; the tiny
    // constants keep divisors above zero, and centroid and decay fall back to the last frame when
    // nothing was gathered.
    return { maxLow / bandSum,
             maxMid / bandSum,
             weightSum > 1.0e-6f ? weightedCentroidSum / weightSum : frame.centroid,
             maxExcess,
             windowSamples > 0 ? decaySum / (float) windowSamples : frame.decayMeasure,
             maxHigh / (maxMid + 1.0e-9f) };
}

LearnRun::StepResult LearnRun::advance (int currentMode, bool hitCandidate, const LearnFrame& frame,
                                        double sampleRate, LearnProfile& profile) noexcept
{
    StepResult result;

    if (! active)
        return result;

    if (currentMode != mode)
    {
        end();
        result.ended = true;
        return result;
    }

    // A hit counts only once the pause after the previous one has run out.
    const auto learnHit = hitCandidate && pause <= 0;

    --remainingSamples;
    // From the samples counted so far rather than summed sample by sample in single precision,
    // which drifts by a third of a percent over a 10 s run.
    const auto rate = std::max (sampleRate, 1.0);
    // At 48000 Hz the run has 480000 samples; with 456000 left this gives 0.5 s.
    learnSeconds = (float) ((samplesFor (maxRunSeconds, sampleRate) - remainingSamples) / rate);

    // Counted down after learnHit was taken, so a candidate on the sample where the pause reaches
    // 0 is still skipped.
    if (pause > 0)
        --pause;

    // Only when no window is open, so a candidate inside a window does not restart it.
    if (window <= 0 && learnHit && pause < 1)
    {
        clearWindow();
        window = samplesFor (windowSeconds, sampleRate);
    }

    if (window > 0)
    {
        measure (frame);

        // measure has just counted the window down, so 0 here means this sample closed it.
        if (window == 0)
        {
            const auto features = finishedHitFeatures (frame);
            profile.addHit (mode, features[0], features[1], features[2], features[3], features[4], features[5]);
            hits = profile.hits;
            pause = samplesFor (pauseSeconds, sampleRate);
            result.hitAdded = true;
        }
    }

    // Reaching maxHits ends the run on the very sample that added the last hit.
    if (hits >= LearnProfile::maxHits || remainingSamples <= 0)
    {
        end();
        result.ended = true;
    }

    return result;
}
