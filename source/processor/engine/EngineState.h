#pragma once

#include "processor/engine/DetectorScores.h"

#include <array>

namespace tavo
{

/** The detector's running values, touched only on the audio thread. */
struct DetectorState
{
    std::array<float, 2> detectorEnvelope {}, fastEnvelope {};
    float prevInputLevel = 0.0f;
    float lowPeak = 0.0f;
    float decayMeasure = 0.0f;
    float hiMidSmoothed = 0.0f;
    float cymbalEnvelope = 0.0f;
    float decisionSmoothed = 1.0f;
    float periodicity = 0.0f;
    int periodicityMode = -1;
    int periodicityCountdown = 0;
};

/** The debleed stage's running values, touched only on the audio thread. */
struct DebleedState
{
    static constexpr int firRingSize = 512;
    static constexpr int firDelay = 64;

    float debleedEnvelope = 0.0f;
    float debleedReleaseGain = 1.0f;
    int debleedHold = 0;
    int debleedReleaseCount = 0, debleedReleaseLength = 0;
    bool aboveThresholdLast = false;
    float hfEnvelope = 0.0f;
    float levelGain = 1.0f;
    int rearmLockout = 0;

    std::array<std::array<float, firRingSize>, 2> firDelayRing {};
    int firRingIndex = 0;

    /** Gains 1, envelopes 0, counters, hold, lock-out and edge flag 0. */
    void rest() noexcept
    {
        debleedEnvelope = 0.0f;
        debleedReleaseGain = 1.0f;
        debleedHold = debleedReleaseCount = debleedReleaseLength = 0;
        aboveThresholdLast = false;
        hfEnvelope = 0.0f;
        levelGain = 1.0f;
        rearmLockout = 0;
    }

    void clearFirRings() noexcept
    {
        for (auto& ring : firDelayRing)
            ring.fill (0.0f);

        firRingIndex = 0;
    }
};

/** The parameter values a chunk reads once at its start. */
struct ChunkSnapshot
{
    bool feed = false;
    bool bypassed = false;
    float inDb = 0.0f, outDb = 0.0f, thrDb = 0.0f, tail = 0.0f, reductionDb = 0.0f;
    float debleed = 0.0f, hold = 0.0f;
    int mode = 0;
    bool mixing = false;
    bool debleedLive = false;
    float scHpf = 0.0f, scLpf = 0.0f, scTransient = 0.0f;
};

/** The tuning fields the engine reads, as one chunk sees them. */
struct EngineTuning
{
    float relMs = 0.0f, relShape = 0.0f, cutHz = 0.0f, debRel = 0.0f, retrig = 0.0f, strTrim = 0.0f;
    float cymBias = 0.0f, hfExp = 0.0f, retRej = 0.0f, scBias = 0.0f, snrBody = 0.0f, snrCrk = 0.0f;
    float subVeto = 0.0f, onsetReq = 0.0f, evtConf = 0.0f, decayWt = 0.0f, influence = 0.0f;
    bool learnEnabled = false;
};

/** Everything the per-sample loop needs that stays fixed for one chunk. */
struct ChunkConstants
{
    int n = 0;
    int mode = 0;
    bool mixing = false;
    bool mono = false;
    float thrDb = 0.0f;

    // Gate.
    int holdStageSamples = 1;
    float releaseCoefficient = 0.0f;
    int releaseBlendSamples = 1;
    float tailFactor = 0.0f, sustainRatio = 0.0f;
    int sustainSamples = 1;
    int attackSamples = 1;
    int minOpenShort = 1, minOpenLong = 1;
    float gThr = 0.0f, gClose = 0.0f, gThrM2 = 0.0f, gThrM6 = 0.0f, gCloseM6 = 0.0f;
    float floorStart = 0.0f, floorStep = 0.0f;

    // Debleed stage.
    float debleedBias = 0.0f;
    float strengthDb = 0.0f;
    float crossoverHz = 0.0f;
    float shelfDepthDb = 0.0f, shelfReferenceDb = 0.0f, shelfModeFactor = 0.0f;
    float shelfQuietEnvelope = 0.0f;    // an envelope below this is surely under shelfReferenceDb
    float strongHitFloor = 1.0f;
    float gStrength = 1.0f;
    int holdSamples = 0, releaseSamples = 1;
    float hfAmount = 0.0f;
    float relShape = 0.0f;
    int retrigSamples = 1;
    float cymBias = 0.0f;

    // One-pole coefficients.
    float e1 = 0.0f, e2 = 0.0f, e4 = 0.0f, e8 = 0.0f, e10 = 0.0f, e50 = 0.0f, e70 = 0.0f, e180 = 0.0f;
    float holdCoefficient = 0.0f, debleedReleaseCoefficient = 0.0f;
    float decisionRise = 0.0f, decisionFall = 0.0f;

    float riseThreshold = 0.0f, gOnsetFloor = 0.0f, gMinus2 = 0.0f;
    float gCapture = 0.0f;              // the lowest input level a learning run captures

    // The high band's gains while the detector is not well above the threshold, which is most
    // of the time: the same values the per-sample formulas give for "over" = 0.
    float hfGainAtRest = 1.0f, thrHfAtRest = 0.0f, levelFloorAtRest = 1.0f;
    int levelPowerQuartersAtRest = -1;  // the level curve's exponent in quarters, -1 when not whole
    float gLoudGuard = 0.0f;            // below this detector level "over" is 0 for sure
    float outStart = 1.0f, outStep = 0.0f;

    // Look-ahead.
    int lookAhead = 0, firLookAhead = 0;
    bool firPath = false;

    // The low band's periodicity: measured every periodicityInterval samples, at a whole-number
    // sample rate, between periodicityMinHz and periodicityMaxHz.
    int periodicityInterval = 16;
    int periodicitySampleRate = 0;
    int periodicityMinHz = 0, periodicityMaxHz = 0;

    // Detector tuning.
    float retRej = 0.0f, scBias = 0.0f;
    ScoreFactors factors;
    ScoreModel scoreModel;
    int confirmSamples = 0;
    bool learnEnabled = false;
    float influence = 0.0f;
};

/** Derives the chunk's constants from its snapshot, the tuning and the previous chunk's gains. */
ChunkConstants computeChunkConstants (const ChunkSnapshot& snapshot, const EngineTuning& tuning, double fs,
                                      int numSamples, int numChannels, int lookAhead,
                                      float lastFloorGain, float lastOutputGain) noexcept;

} // namespace tavo
