/*
 * Computes, once per chunk, the constants the per-sample loop reads. They come from the parameter
 * snapshot, the tuning values and the sample rate: millisecond times become rounded sample counts,
 * dB values become linear gains, and time constants become one-pole coefficients. Most user tuning
 * percentages are divided by 100 and limited to 0 to 2. The floor and output gains are not set
 * directly. Each ramps linearly from the previous chunk's gain to its new target across the chunk,
 * so the caller must pass in the last gains it applied.
 */
#include "processor/engine/EngineState.h"
#include "processor/filters/DebleedFilters.h"
#include "processor/engine/EngineMath.h"
#include "processor/engine/TailLength.h"

#include <algorithm>

namespace tavo
{

namespace
{
    float limit (float x, float lo, float hi) noexcept     { return std::min (std::max (x, lo), hi); }

    float releaseBlendMs (int mode, bool mixing, float tailMs) noexcept
    {
        // Mode 3 while mixing gives 1.2 × 0.65 = 0.78 ms; if the tail is 30 ms or less, that is
        // capped to 0.3 ms.
        auto ms = mode == 1 ? 0.6f : (mode == 3 ? 1.2f : 0.9f);

        if (mixing)
            ms *= 0.65f;

        if (tailMs <= 30.0f)
            ms = std::min (ms, mixing ? 0.3f : 0.45f);

        return ms;
    }

    float tailFactorFor (float tailMs) noexcept
    {
        // The factor steps rather than rising smoothly. It is 0 up to just under 200 ms, jumps to
        // 0.35, climbs linearly (350 ms gives 0.35 + 0.35 × 150 / 300 = 0.525), reaches about 0.7
        // just under 500 ms, and then jumps to 1.
        if (tailMs < 200.0f)
            return 0.0f;

        if (tailMs < 500.0f)
            return 0.35f + 0.35f * (tailMs - 200.0f) / 300.0f;

        return 1.0f;
    }

    int samplesFor (double seconds, double fs) noexcept   { return roundToInt (seconds * fs); }

    /** The shortest time a gate stays open: longer for a hit well above the threshold. */
    int minOpenSamples (int mode, bool loudHit, double fs) noexcept
    {
        // Mode 2 with a loud hit holds 4 + 4 = 8 ms, which is 384 samples at 48 kHz.
        auto holdMs = mode == 1 ? 2.5 : (mode == 3 ? 6.0 : 4.0);

        if (loudHit)
            holdMs += 4.0;

        return std::max (1, samplesFor (holdMs * 0.001, fs));
    }
} // namespace

ChunkConstants computeChunkConstants (const ChunkSnapshot& s, const EngineTuning& t, double fs,
                                      int numSamples, int numChannels, int lookAhead,
                                      float lastFloorGain, float lastOutputGain) noexcept
{
    ChunkConstants k;
    k.n = numSamples;
    k.mode = s.mode;
    k.mixing = s.mixing;
    k.mono = numChannels < 2;
    k.thrDb = s.thrDb;

    const auto mode = s.mode;
    const auto e = [fs] (double seconds) { return onePoleCoefficient (seconds, fs); };

    // Gate.
    const auto tailMs = std::max (s.tail, 5.0f);
    const auto stages = tailStageLengths (tailMs, mode);
    k.holdStageSamples = std::max (1, samplesFor (stages.holdStageMs * 0.001, fs));
    // Decays by 1/e over the release stage's length in samples.
    k.releaseCoefficient = static_cast<float> (std::exp (-1.0 / (stages.releaseStageMs * 0.001 * fs)));
    k.releaseBlendSamples = std::max (1, samplesFor (releaseBlendMs (mode, s.mixing, tailMs) * 0.001, fs));
    k.tailFactor = tailFactorFor (tailMs);
    k.sustainRatio = k.tailFactor * (mode == 1 ? 0.13f : (mode == 3 ? 0.09f : 0.11f));
    k.sustainSamples = std::max (1, samplesFor (mode == 1 ? 0.0012 : (mode == 3 ? 0.003 : 0.002), fs));
    k.attackSamples = std::max (1, samplesFor (0.002, fs));
    k.minOpenShort = minOpenSamples (mode, false, fs);
    k.minOpenLong = minOpenSamples (mode, true, fs);

    const auto offsetDb = mode == 1 ? 3.0f : 2.0f;
    k.gThr = gainFromDb (s.thrDb);
    k.gClose = gainFromDb (s.thrDb - offsetDb);
    k.gThrM2 = gainFromDb (s.thrDb - 2.0f);
    k.gThrM6 = gainFromDb (s.thrDb - 6.0f);
    k.gCloseM6 = gainFromDb (s.thrDb - offsetDb - 6.0f);

    const auto floorGain = gainFromDb (s.reductionDb);
    k.floorStart = lastFloorGain;
    // The step is chosen so the last sample lands on the target. For example, from 0.5 to 1.0 over
    // 101 samples the step is 0.005. A one-sample chunk keeps the previous gain.
    k.floorStep = numSamples < 2 ? 0.0f : (floorGain - lastFloorGain) / float (numSamples - 1);

    // Debleed stage.
    const auto debleedAmount = limit (s.debleed, 0.0f, 100.0f);
    // The bias is 0 for any debleed at or below 50 and reaches 1 at 100; 75 gives 0.5.
    k.debleedBias = limit ((debleedAmount - 50.0f) / 50.0f, 0.0f, 1.0f);
    k.strengthDb = debleedStrengthDb (debleedAmount) * limit (t.strTrim * 0.01f, 0.0f, 2.0f);
    k.crossoverHz = crossoverFrequencyHz (debleedAmount, t.cutHz);
    k.shelfDepthDb = 12.0f * k.debleedBias;
    // With a threshold of -30 dB and a bias of 0.5, the reference is -30 - 26 = -56 dB.
    k.shelfReferenceDb = s.thrDb - (16.0f + 20.0f * k.debleedBias);
    k.shelfModeFactor = mode == 1 ? 0.45f : (mode == 2 ? 1.0f : 0.75f);
    // 0.01 dB below the reference, far more than the rounding of the level's logarithm.
    k.shelfQuietEnvelope = gainFromDb (k.shelfReferenceDb - 0.01f);

    const auto strongHitTarget = mode == 1 ? 0.8f : (mode == 2 ? 0.7f : 0.75f);
    // The floor moves from 0.95 at zero bias toward the mode's target; mode 1 at bias 0.5 gives
    // 0.95 - 0.15 × 0.5 = 0.875.
    k.strongHitFloor = 0.95f + (strongHitTarget - 0.95f) * k.debleedBias;
    k.gStrength = gainFromDb (-k.strengthDb);
    k.holdSamples = std::max (0, samplesFor (std::max (s.hold, 0.0f) * 0.001, fs));
    k.releaseSamples = std::max (1, samplesFor (limit (t.relMs, 1.0f, 300.0f) * 0.001, fs));
    k.hfAmount = limit (debleedAmount * 0.01f * limit (t.hfExp * 0.01f, 0.0f, 2.0f), 0.0f, 1.5f);
    k.relShape = clamp01 (t.relShape * 0.01f);
    k.retrigSamples = std::max (1, samplesFor (t.retrig * 0.001, fs));
    k.cymBias = limit (t.cymBias * 0.01f, 0.0f, 2.0f);

    k.e1 = e (0.001);
    k.e2 = e (0.002);
    k.e4 = e (0.004);
    k.e8 = e (0.008);
    k.e10 = e (0.010);
    k.e50 = e (0.050);
    k.e70 = e (0.070);
    k.e180 = e (0.180);
    // The hold count is floored at 1 here only, so a zero hold still gives a finite coefficient.
    k.holdCoefficient = static_cast<float> (std::exp (-1.0 / std::max (1, k.holdSamples)));
    k.debleedReleaseCoefficient = e (limit (t.debRel, 10.0f, 300.0f) * 0.001);
    k.decisionRise = e (0.003);
    k.decisionFall = e (0.010);

    // Scales with the sample rate: 0.02 at 48 kHz, 0.04 at 96 kHz.
    k.riseThreshold = static_cast<float> (0.02 * fs / 48000.0);
    k.gOnsetFloor = gainFromDb (mode == 1 ? -50.0f : -60.0f);
    k.gMinus2 = gainFromDb (-2.0f);
    k.gCapture = gainFromDb (s.thrDb - 10.0f);

    // These are the debleed group's formulas at over = 0, where hfNow equals hfAmount. The lane
    // code uses them as-is for at-rest lanes instead of recomputing them.
    k.hfGainAtRest = gainFromDb (-(1.0f - 0.0f) * k.strengthDb);
    k.thrHfAtRest = gainFromDb (s.thrDb - (7.0f * k.hfAmount + 4.0f));
    k.levelFloorAtRest = gainFromDb (-18.0f * k.hfAmount);
    k.levelPowerQuartersAtRest = exponentQuarters (3.5f * ((1.0f - 0.0f) * k.hfAmount));
    // Just below the gain of threshold + 6 dB.
    k.gLoudGuard = 0.999f * gainFromDb (s.thrDb + 6.0f);

    const auto outputGain = gainFromDb (s.outDb);
    k.outStart = lastOutputGain;
    k.outStep = numSamples < 2 ? 0.0f : (outputGain - lastOutputGain) / float (numSamples - 1);

    // Look-ahead.
    k.lookAhead = lookAhead;
    k.firPath = s.mixing && ! s.debleedLive;
    // On the FIR path the filter's own delay covers part of the look-ahead, so only the remainder
    // is kept, floored at 0.
    k.firLookAhead = k.firPath ? std::max (0, lookAhead - DebleedState::firDelay) : lookAhead;

    // Periodicity.
    static constexpr int periodicityBands[4][2] = { { 0, 0 }, { 50, 200 }, { 60, 250 }, { 80, 300 } };
    const auto periodicitySeconds = ! s.mixing ? 0.0018 : (mode == 3 ? 0.0008 : 0.001);
    // Outside mixing at 48 kHz the interval is 0.0018 × 48000 = 86.4, rounded to 86 samples. There
    // is never fewer than 16 samples, or 8 while mixing.
    k.periodicityInterval = std::max (s.mixing ? 8 : 16, samplesFor (periodicitySeconds, fs));
    k.periodicitySampleRate = static_cast<int> (fs);
    k.periodicityMinHz = periodicityBands[mode][0];
    k.periodicityMaxHz = periodicityBands[mode][1];

    // Detector tuning.
    k.retRej = clamp01 (t.retRej * 0.01f);
    k.scBias = clamp01 (t.scBias * 0.01f);
    k.factors.body = limit (t.snrBody * 0.01f, 0.0f, 2.0f);
    k.factors.crack = limit (t.snrCrk * 0.01f, 0.0f, 2.0f);
    k.factors.subVeto = limit (t.subVeto * 0.01f, 0.0f, 2.0f);
    k.factors.onsetReq = limit (t.onsetReq * 0.01f, 0.0f, 2.0f);
    k.factors.decayWt = limit (t.decayWt * 0.01f, 0.0f, 2.0f);
    k.scoreModel = makeScoreModel (mode, k.factors, s.mixing);
    // Unlike most counts here, this one may be 0, meaning no confirmation delay.
    k.confirmSamples = std::max (0, samplesFor (limit (t.evtConf, 0.0f, 8.0f) * 0.001, fs));
    k.learnEnabled = t.learnEnabled;
    k.influence = limit (t.influence * 0.01f, 0.0f, 2.0f);

    return k;
}

} // namespace tavo
