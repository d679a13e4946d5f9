// The engine's per-sample loop, in spans of a chunk: first the detector, the hit decision and the
// gate, then the crossover, the debleed stage and the output.

#include "processor/TAVOAPAudioProcessor.h"
#include "processor/engine/EngineMath.h"
#include "processor/engine/PastHoldGains.h"
#include "processor/engine/PeriodicityClock.h"
#include "processor/engine/SampleLoopLanes.h"
#include "processor/engine/SpanFeatures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace
{
    using namespace tavo;

    inline void follow (float& envelope, float value, float attack, float release) noexcept
    {
        const auto c = value > envelope ? attack : release;
        envelope = (1.0f - c) * value + c * envelope;
    }

    /** a where which is true, otherwise b, without a branch. */
    inline float selectBits (bool which, float a, float b) noexcept
    {
        const auto mask = 0u - static_cast<std::uint32_t> (which);
        return std::bit_cast<float> ((std::bit_cast<std::uint32_t> (a) & mask) | (std::bit_cast<std::uint32_t> (b) & ~mask));
    }

    inline float levelDb (float gain) noexcept
    {
        if (gain <= 1.0e-9f)
            return -100.0f;

        // 20 log10 (gain) by way of the natural logarithm, which the maths library works out
        // faster; the two agree within float rounding.
        constexpr auto decibelsPerNeper = float (20.0 / 2.302585092994045684);
        const auto db = decibelsPerNeper * std::log (gain);
        return db <= -100.0f ? -100.0f : db;
    }

    /** What the detector decided about one sample. */
    struct Decision
    {
        float detEnv = 0.0f, fastEnv = 0.0f, inLevel = 0.0f;
        bool onsetCandidate = false;
        bool trigger = false;
        float value = 1.0f;
        bool aboveOpen = true;
        bool learned = false, accepted = true;
    };

    constexpr float periodicityWeight[4] = { 0.0f, 0.08f, 0.1f, 0.12f };

    /** Stands in a span's trace for an "over" above 0 that the debleed pass works out from the
        detector's level when it needs it. */
    constexpr float overWorkedOutLater = -1.0f;

    /** What the decision pass hands the debleed pass about each sample of a span: the gate's
        gain, whether the debleed stage fires, how far the detector is over its loud level (or
        overWorkedOutLater) and the detector's level, whether the hit is strong, the cymbal
        envelope, and the sidechain's envelope above 2 kHz. */
    struct SpanTrace
    {
        static constexpr int length = SpanFeatures::length;

        float gain[length], over[length], detector[length], cymbal[length], hfEnvelope[length];
        bool fire[length], strongHit[length];
    };

    /** The crossover's gated input and low band of both channels over a span, and the FIR's
        working room. */
    struct FirSpan
    {
        static constexpr int length = SpanFeatures::length;

        float gated[2][length], low[2][length];
        float work[FirKernelBank::numTaps - 1 + length];
    };
} // namespace

template <bool fast>
void TAVOAPAudioProcessor::runSampleLoop (juce::AudioBuffer<float>& chunk, const ChunkConstants& k,
                                          const float* sc0, const float* sc1,
                                          bool engineActive, bool displayStaged, bool withAvx2) noexcept
{
    const auto n = k.n;
    const auto mode = k.mode;
    const auto mixing = k.mixing;
    const auto mono = k.mono;
    auto* ch0 = chunk.getWritePointer (0);
    auto* ch1 = mono ? nullptr : chunk.getWritePointer (1);
    auto* delay0 = dryDelay.getWritePointer (0);
    auto* delay1 = dryDelay.getWritePointer (1);

    auto readA = (dryDelayLength - k.lookAhead + dryDelayWrite) % dryDelayLength;
    auto readB = (dryDelayLength - k.firLookAhead + dryDelayWrite) % dryDelayLength;

    const SidechainView sidechain { sc0, sc1, n };

    const LookAheadScanSettings scanSettings { fastAttack, fastRelease, k.gThr, k.gThrM2, k.confirmSamples };

    const GateSettings gateSettings { k.gClose, k.holdStageSamples, k.releaseBlendSamples, k.releaseCoefficient,
                                      k.tailFactor, k.sustainRatio, k.sustainSamples, k.attackSamples };

    const auto debleedActive = k.gStrength < 0.9999f;
    const auto dotPair = fast ? tavo::fastestDotPair() : tavo::dotPairInOrder;
    const auto allowedValue = mixing ? 0.35f : 0.25f;

    // Above threshold + 18 dB "over" is 1 and a hit strong, whatever the exact level: the fast form
    // takes no logarithm there. The margin lies far beyond the logarithm's rounding.
    const auto fullOverLevel = fast ? 1.001f * gainFromDb (k.thrDb + 18.0f) : std::numeric_limits<float>::max();
    // Likewise above threshold + 6 dB with the same margin "over" is above 0 and a hit strong.
    const auto strongOverLevel = fast ? 1.001f * gainFromDb (k.thrDb + 6.0f) : std::numeric_limits<float>::max();

    // The fast form runs the per-sample filters in vector lanes.
    std::optional<SampleLoopLanes> lanes;

    if (fast && SampleLoopLanes::available && engineActive)
        lanes.emplace (analysisBands, debleedFilters);

    const auto bandLanes = lanes.has_value();
    const auto stereoLanes = bandLanes && ! mono;

    // Each span of the chunk goes through two passes: the first runs the detector, the hit
    // decisions and the gate, the second the crossover, the debleed stage and the output. Nothing
    // of the second pass feeds back into the first.
    SpanTrace trace;
    SpanFeatures features;
    FirSpan firSpan;
    PastHoldGains pastHold;
    const auto firRunKernel = tavo::fastestFirRun();
    const auto spanLanes = fast ? (withAvx2 ? SpanLanes::eight : SpanLanes::four) : SpanLanes::none;
    const SpanFeatureSettings featureSettings { k.scBias, std::max (k.gThrM2, 1.0e-6f), &k.scoreModel,
                                                mode, mixing, k.retRej, k.e10 };

    // The input level, the detector's two envelopes and whether the sample is an onset.
    const auto measureLevels = [&] (int i, int j)
    {
        const auto x0 = ch0[i];
        const auto x1 = ch1 != nullptr ? ch1[i] : 0.0f;
        const auto s0 = sc0[i];
        const auto s1 = sc1 != nullptr ? sc1[i] : 0.0f;
        float inLevel;

        if (mono)
        {
            inLevel = std::abs (x0);
            follow (detector.detectorEnvelope[0], std::abs (s0), detectorAttack, detectorRelease);
            follow (detector.fastEnvelope[0], std::abs (s0), fastAttack, fastRelease);
        }
        else
        {
            inLevel = std::abs ((x0 + x1) * 0.5f);
            const auto v = std::abs ((s0 + s1) * 0.5f);
            follow (detector.detectorEnvelope[0], v, detectorAttack, detectorRelease);
            follow (detector.fastEnvelope[0], v, fastAttack, fastRelease);
            detector.detectorEnvelope[1] = detector.detectorEnvelope[0];
            detector.fastEnvelope[1] = detector.fastEnvelope[0];
        }

        features.detEnv[j] = detector.detectorEnvelope[0];
        features.fastEnv[j] = detector.fastEnvelope[0];
        features.inLevel[j] = inLevel;

        if (displayStaged && mode != 0)
            displayStaging[(size_t) i].detector = features.detEnv[j];

        const auto inDelta = inLevel - detector.prevInputLevel;
        detector.prevInputLevel = inLevel;
        features.onset[j] = inDelta > k.riseThreshold && inLevel + 1.0e-20f > k.gOnsetFloor;
    };

    // The debleed stage's envelope of the sidechain above 2 kHz depends on nothing else, so it
    // runs in the decision pass, where its chain of steps overlaps the detector's.
    auto sidechainHf = debleed.hfEnvelope;

    const auto followHighFrequencies = [&] (int i, int j)
    {
        const auto s0 = sc0[i];
        const auto s1 = sc1 != nullptr ? sc1[i] : 0.0f;
        float hf[2];

        if (bandLanes)
        {
            lanes->senseHighFrequencies (s0, mono ? s0 : s1, hf);
        }
        else
        {
            hf[0] = debleedFilters.hfSense[0].processSample (s0);
            hf[1] = debleedFilters.hfSense[1].processSample (mono ? s0 : s1);
        }

        const auto hf0 = std::abs (hf[0]);
        const auto hf1 = std::abs (hf[1]);
        const auto hfValue = mono ? std::max (hf0, hf1) : (hf0 + hf1) * 0.5f;
        follow (sidechainHf, hfValue, k.e2, k.holdCoefficient);
        trace.hfEnvelope[j] = sidechainHf;
    };

    // The factor the low band's periodicity gives the score of each sample of a span.
    float periodicityOfSample[SpanTrace::length];

    for (int start = 0; start < n; start += SpanTrace::length)
    {
        const auto end = std::min (n, start + SpanTrace::length);

        if (engineActive)
        {
            // Levels, envelopes and band filters, sample by sample. In mode 0 nothing else runs
            // ahead, and the levels are measured in the decision loop, where their chain of one-pole
            // steps overlaps the gate's. The low band's peak and decay measure stay in registers
            // for the span.
            auto lowPeak = detector.lowPeak;
            auto decayMeasure = detector.decayMeasure;

            for (int i = start; i < end && mode != 0; ++i)
            {
                const auto j = i - start;
                measureLevels (i, j);
                followHighFrequencies (i, j);

                const auto x0 = ch0[i];
                const auto x1 = ch1 != nullptr ? ch1[i] : 0.0f;
                const auto s0 = sc0[i];
                const auto s1 = sc1 != nullptr ? sc1[i] : 0.0f;
                const auto aIn = mono ? x0 : (x0 + x1) * 0.5f;
                const auto aSc = mono ? s0 : (s0 + s1) * 0.5f;
                AnalysisBandSample in, sc;

                if (bandLanes)
                {
                    lanes->analysisBands (aIn, aSc, in, sc);
                }
                else
                {
                    in = analysisBands.processInput (aIn);
                    sc = analysisBands.processSidechain (aSc);
                }

                lowBand.push (in.low);
                features.inLow[j] = in.low;
                features.inMid[j] = in.mid;
                features.inHigh[j] = in.high;
                features.scLow[j] = sc.low;
                features.scMid[j] = sc.mid;
                features.scHigh[j] = sc.high;

                // How far the low band has fallen below its peak.
                const auto absLow = std::abs (in.low);
                lowPeak = std::max (absLow, lowPeak * k.e180);
                const auto target = lowPeak > 1.0e-9f ? clamp01 (1.0f - absLow / lowPeak) : 0.0f;

                // Which way the measure moves changes from one sample to the next, too often for a
                // branch to guess: its coefficient is chosen by the bits.
                const auto c = selectBits (decayMeasure < target, k.e8, k.e50);
                decayMeasure = (decayMeasure - target) * c + target;
                features.decay[j] = decayMeasure;
            }

            detector.lowPeak = lowPeak;
            detector.decayMeasure = decayMeasure;

            // The periodicity, features, likeness scores and decision inputs of the whole span.
            if (mode != 0)
            {
                measurePeriodicityOverSpan (lowBand, features, detector, k, end - start, periodicityOfSample);
                computeSpanFeatures (features, end - start, featureSettings, spanLanes, detector.hiMidSmoothed);
            }

            // The decision loop's own running values stay in registers for the span.
            auto cymbalEnvelope = detector.cymbalEnvelope;
            auto decisionSmoothed = detector.decisionSmoothed;
            auto aboveThresholdLast = debleed.aboveThresholdLast;
            auto rearmLockout = debleed.rearmLockout;

            for (int i = start; i < end; ++i)
            {
                const auto j = i - start;

                if (mode == 0)
                {
                    measureLevels (i, j);
                    followHighFrequencies (i, j);
                }

                Decision d;
                d.inLevel = features.inLevel[j];
                d.detEnv = features.detEnv[j];
                d.fastEnv = features.fastEnv[j];
                d.onsetCandidate = features.onset[j];
                const auto detEnv = d.detEnv;
                const auto fastEnv = d.fastEnv;
                const auto envAbove = detEnv > k.gThr;
                const auto basicTrigger = d.inLevel > k.gThr || d.onsetCandidate;
                auto aboveClose = true;

                LearnFrame frame;

                if (mode == 0)
                {
                    cymbalEnvelope *= k.e70;
                }
                else
                {
                    const auto f = features.at (j);
                    const auto excess = f.excess;
                    const auto sum = features.sum[j];
                    follow (cymbalEnvelope, features.cymbal[j], k.e4, k.e70);

                    //==============================================================================
                    // Likeness score, periodicity and cymbal rejection.
                    auto score = features.score[j];

                    auto periodic = 1.0f;
                    if (scoreTakesPeriodicity (detEnv, fastEnv, d.onsetCandidate, k))
                        periodic = periodicityOfSample[j];

                    score = (1.0f - periodicityWeight[mode]) * score + periodicityWeight[mode] * periodic;

                    score = clamp01 (features.cymbalKeep[j] * score);

                    //==============================================================================
                    // Decision value and thresholds.
                    const auto cd = decisionSmoothed < score ? k.decisionRise : k.decisionFall;
                    decisionSmoothed = cd * (decisionSmoothed - score) + score;
                    d.value = mixing ? decisionSmoothed : score;

                    const auto open = features.openThreshold[j];
                    const auto close = features.closeThreshold[j];

                    if (k.learnEnabled && liveProfile.isUsableFor (mode))
                    {
                        const auto sim = scoreHitAgainstProfile (mode, f.lowFraction, f.midFraction, f.centroid,
                                                                 excess, f.decay, f.hiMid);
                        const auto w = clamp01 (learnStatus.confidencePercent.load (std::memory_order_relaxed) * 0.01f)
                                     * clamp01 (k.influence * 0.5f);
                        d.learned = w > 0.0001f;
                        d.accepted = ! (d.learned && sim < 0.6f * w);
                        d.value = clamp01 (d.value * (1.0f - 0.55f * w * (1.0f - sim)));
                    }

                    aboveClose = d.value >= close;
                    d.aboveOpen = aboveClose && d.value >= open;

                    // What a learning run measures of this sample.
                    if (learnRun.active)
                    {
                        const auto captureOk = d.value >= std::min (open + 0.1f, 0.95f)
                                            && d.inLevel + 1.0e-20f > k.gCapture
                                            && d.inLevel + 1.0e-20f < 0.98f
                                            && cymbalEnvelope < 0.35f;

                        frame = { f.low, f.mid, f.high, excess, sum, f.centroid, f.decay };
                        const auto learnHit = captureOk && (fastEnv > k.gThrM2 || envAbove || d.onsetCandidate);
                        advanceLearnRun (mode, learnHit, frame);
                    }
                }

                if (mode == 0 && learnRun.active)
                    advanceLearnRun (mode, false, frame);

                //==============================================================================
                // Trigger decision.
                if (! mixing)
                {
                    const auto activity = envAbove || ((fastEnv > k.gThr || (d.onsetCandidate && detEnv > k.gThrM6)) && detEnv > k.gThrM2);
                    d.trigger = mode == 0 ? basicTrigger : (activity && d.aboveOpen && d.accepted);
                }
                else
                {
                    // The scan reads the sidechain one sample at a time, as the samples come, so
                    // that where a host's block ends cannot change what it finds. The look-ahead
                    // lies in the delay of the dry signal: an onset found now triggers at once,
                    // and so does the end of the look-ahead without one.
                    auto& scan = lookAheadScan;

                    if (! scan.open)
                    {
                        const auto armedByOnset = d.onsetCandidate && detEnv > k.gThrM6 && aboveClose && ! (d.learned && ! d.accepted);
                        const auto arm = mode == 0 ? (envAbove || armedByOnset)
                                                   : ((envAbove && aboveClose && (! d.learned || d.accepted)) || armedByOnset);

                        if (arm)
                            scan = { true, { fastEnv, 0, 0 } };
                    }

                    auto fires = false;

                    if (scan.open)
                    {
                        const auto found = advanceLookAheadScan (scan.progress, sidechain.levelAt (i), scanSettings);
                        fires = found || scan.progress.read > k.lookAhead;
                        scan.open = ! fires;
                    }

                    d.trigger = fires && (mode == 0 || ! d.learned || (d.aboveOpen && d.accepted));
                }

                //==============================================================================
                // Gate.
                auto& gate = gates[0];
                const auto wasClosed = gate.closed;
                const auto loudHit = detEnv > 2.0f * k.gThr || d.inLevel + 1.0e-20f > 2.0f * k.gThr;
                const GateInput gateInput { d.trigger, detEnv, k.floorStart + float (i) * k.floorStep,
                                            loudHit ? k.minOpenLong : k.minOpenShort };
                const auto newOpening = stepGate (gate, gateInput, gateSettings);

                //==============================================================================
                // Debleed stage: when to hold the high band open.
                const auto edge = detEnv > k.gThr && ! aboveThresholdLast;
                aboveThresholdLast = detEnv > k.gThr;

                if (rearmLockout > 0)
                    --rearmLockout;

                const auto allowed = mode == 0 || ((d.aboveOpen || d.value >= allowedValue) && ! (d.learned && ! d.accepted));
                const auto onsetRearm = ! wasClosed && rearmLockout < 1 && d.onsetCandidate
                                     && (fastEnv > k.gThrM2 || detEnv > k.gThrM6 || d.inLevel > k.gThr) && allowed;
                const auto fire = newOpening || (edge && allowed) || onsetRearm;

                if (debleedActive && fire)
                    rearmLockout = k.retrigSamples;

                // Below the guard the level is under threshold + 6 dB: "over" is 0 and no hit is strong.
                // Outside a hit "over" is 0 whatever the level. So the logarithm is only taken for loud
                // moments within a hit.
                const auto hitContext = allowed && (d.trigger || newOpening || ! gate.closed);
                const auto loud = hitContext && detEnv > k.gLoudGuard;
                const auto full = loud && detEnv >= fullOverLevel;

                // Clearly above threshold + 6 dB the hit is strong and "over" lies above 0 whatever its
                // exact value, which the debleed pass needs only once the hold has run out: the fast
                // form leaves its logarithm to that pass.
                const auto overLater = loud && ! full && detEnv >= strongOverLevel;
                const auto level = loud && ! full && ! overLater ? levelDb (detEnv) : -100.0f;
                const auto over = full ? 1.0f
                                : (overLater ? overWorkedOutLater
                                             : (loud ? clamp01 ((level - k.thrDb - 6.0f) / 12.0f) : 0.0f));
                const auto strongHit = loud && (full || overLater || level > k.thrDb + 6.0f) && gate.gain > 0.98f;

                trace.gain[j] = gate.gain;
                trace.fire[j] = fire;
                trace.over[j] = over;
                trace.detector[j] = detEnv;
                trace.strongHit[j] = strongHit;
                trace.cymbal[j] = cymbalEnvelope;
            }

            detector.cymbalEnvelope = cymbalEnvelope;
            detector.decisionSmoothed = decisionSmoothed;
            debleed.aboveThresholdLast = aboveThresholdLast;
            debleed.rearmLockout = rearmLockout;
        }

        // The span into the delay line first: the line is longer than a chunk and its look-ahead
        // together, so no sample is overwritten before it is read.
        // It goes in as two runs, up to the end of the line and from its start.
        const auto count = end - start;
        const auto beforeWrap = std::min (count, dryDelayLength - dryDelayWrite);
        const auto intoDelay = [&] (const float* source, float* line)
        {
            if (source == nullptr)
            {
                std::fill (line + dryDelayWrite, line + dryDelayWrite + beforeWrap, 0.0f);
                std::fill (line, line + (count - beforeWrap), 0.0f);
                return;
            }

            std::copy (source + start, source + start + beforeWrap, line + dryDelayWrite);
            std::copy (source + start + beforeWrap, source + end, line);
        };

        intoDelay (ch0, delay0);
        intoDelay (ch1, delay1);

        // The fast form runs the linear-phase crossover over the whole span at once.
        const auto firRun = fast && engineActive && k.firPath;

        if (firRun)
        {
            const auto readBeforeWrap = std::min (count, dryDelayLength - readB);

            for (int c = 0; c < (mono ? 1 : 2); ++c)
            {
                const auto* delay = c == 0 ? delay0 : delay1;

                for (int j = 0; j < readBeforeWrap; ++j)
                    firSpan.gated[c][j] = delay[readB + j] * trace.gain[j];

                for (int j = readBeforeWrap; j < count; ++j)
                    firSpan.gated[c][j] = delay[j - readBeforeWrap] * trace.gain[j];

                firKernels.firFilters[(size_t) c].processRun (firSpan.gated[c], count, firSpan.low[c], firSpan.work, firRunKernel);
            }
        }

        // In stereo the debleed stage's filters run in lanes made for this span alone, whose states
        // the compiler keeps in registers.
        std::optional<DebleedLanes> debleedLanes;

        if (stereoLanes)
            debleedLanes.emplace (debleedFilters);

        // The debleed stage's running values stay in registers for the span: the output stores
        // would otherwise make the loop read them back from memory after every sample.
        auto debleedHold = debleed.debleedHold;
        auto debleedReleaseCount = debleed.debleedReleaseCount;
        auto debleedReleaseLength = debleed.debleedReleaseLength;
        auto levelGain = debleed.levelGain;
        auto debleedReleaseGain = debleed.debleedReleaseGain;
        auto debleedEnvelope = debleed.debleedEnvelope;
        auto firRingIndex = debleed.firRingIndex;

        // The fast form works out what the stage needs past its hold for the whole span ahead.
        if (fast && engineActive)
            pastHold.workOut ({ trace.over, trace.detector, trace.hfEnvelope, debleedActive ? trace.fire : nullptr, count,
                                overWorkedOutLater, debleedActive ? debleedHold : 0, k.firLookAhead + k.holdSamples },
                              k, withAvx2);

        for (int i = start; i < end; ++i)
        {
            //==============================================================================
            // Input and delay line.
            const auto dryA0 = delay0[readA];
            const auto dryA1 = delay1[readA];

            float processed0 = dryA0, processed1 = dryA1;

            if (engineActive)
            {
                const auto j = i - start;

                if (debleedActive)
                {
                    if (trace.fire[j])
                    {
                        debleedHold = k.firLookAhead + k.holdSamples;
                        debleedReleaseLength = k.releaseSamples;
                        debleedReleaseCount = 0;
                        levelGain = 1.0f;
                        debleedReleaseGain = 1.0f;
                    }
                }
                else
                {
                    debleedReleaseGain = 1.0f;
                    levelGain = 1.0f;
                    debleedHold = debleedReleaseCount = debleedReleaseLength = 0;
                }

                auto over = trace.over[j];
                const auto atRest = over == 0.0f;

                // "Over", the high band's gain and its amount are needed only once the hold has run
                // out: most loud samples lie within the hold. At 1 the gain is 10^0, exactly 1. Away
                // from rest the fast form has worked them out for the span, with the level gain's
                // target.
                const auto overNow = [&]
                {
                    if (over == overWorkedOutLater)
                        over = clamp01 ((levelDb (trace.detector[j]) - k.thrDb - 6.0f) / 12.0f);

                    return over;
                };
                const auto hfGainNow = [&]
                {
                    if (atRest)
                        return k.hfGainAtRest;

                    if (fast)
                        return pastHold.hfGain[j];

                    const auto o = overNow();
                    return o == 1.0f ? 1.0f : gainFromDb (-(1.0f - o) * k.strengthDb);
                };
                const auto hfAmountNow = [&]
                {
                    if (fast)
                        return atRest ? k.hfAmount : pastHold.hfAmount[j];

                    return (1.0f - overNow()) * k.hfAmount;
                };

                //==============================================================================
                // Split into low and high band.
                float low[2] = {}, high[2] = {};
                const auto ringIndex = firRingIndex;
                const auto ringRead = (ringIndex - DebleedState::firDelay + DebleedState::firRingSize) % DebleedState::firRingSize;

                if (firRun)
                {
                    for (int c = 0; c < (mono ? 1 : 2); ++c)
                    {
                        auto& ring = debleed.firDelayRing[(size_t) c];
                        ring[(size_t) ringIndex] = firSpan.gated[c][j];
                        high[c] = ring[(size_t) ringRead] - firSpan.low[c][j];
                        low[c] = firSpan.low[c][j];
                    }
                }
                else if (k.firPath)
                {
                    const float xg[2] = { delay0[readB] * trace.gain[j], mono ? 0.0f : delay1[readB] * trace.gain[j] };

                    if (mono)
                        low[0] = firKernels.firFilters[0].processSample (xg[0]);
                    else
                        tavo::FixedFir<FirKernelBank::numTaps>::processPair (firKernels.firFilters[0], firKernels.firFilters[1],
                                                                            xg[0], xg[1], low, dotPair);

                    for (int c = 0; c < (mono ? 1 : 2); ++c)
                    {
                        auto& ring = debleed.firDelayRing[(size_t) c];
                        ring[(size_t) ringIndex] = xg[c];
                        high[c] = ring[(size_t) ringRead] - low[c];
                    }
                }
                else if (stereoLanes)
                {
                    // The live crossover's two channels stay in their lanes through to the shelf, below.
                }
                else
                {
                    for (int c = 0; c < (mono ? 1 : 2); ++c)
                    {
                        const auto xg = (c == 0 ? dryA0 : dryA1) * trace.gain[j];
                        high[c] = debleedFilters.crossoverHighPass[(size_t) c].processSample (0, xg);
                        low[c] = xg - high[c];
                    }
                }

                //==============================================================================
                // Release of the high band.
                float rg = 1.0f;

                if (debleedActive)
                {
                    if (debleedHold >= 1)
                    {
                        --debleedHold;
                    }
                    else if (debleedReleaseCount < debleedReleaseLength)
                    {
                        const auto t = clamp01 (float (debleedReleaseCount) / float (std::max (1, debleedReleaseLength - 1)));
                        const auto s = smootherStep (t);
                        ++debleedReleaseCount;
                        rg = 1.0f - (s + (t - s) * k.relShape) * (1.0f - clamp01 (hfGainNow()));
                    }
                    else
                    {
                        rg = clamp01 (hfGainNow());
                    }
                }
                else
                {
                    debleedReleaseCount = debleedReleaseLength = 0;
                }

                debleedReleaseGain = rg;

                //==============================================================================
                // The level-dependent gain, from the high-frequency envelope of the sidechain.
                const auto hfEnvelope = trace.hfEnvelope[j];

                const auto hfNow = debleedHold >= 1 ? 0.0f : hfAmountNow();

                if (debleedHold >= 1)
                {
                    levelGain = 1.0f;
                }
                else if (hfNow <= 1.0e-5f)
                {
                    const auto c = levelGain < 1.0f ? k.e2 : k.holdCoefficient;
                    levelGain = (levelGain - 1.0f) * c + 1.0f;
                }
                else
                {
                    auto target = 1.0f;

                    if (fast && ! atRest)
                    {
                        target = pastHold.levelTarget[j];
                    }
                    else
                    {
                        const auto thrHf = atRest ? k.thrHfAtRest : gainFromDb (k.thrDb - (7.0f * hfNow + 4.0f));

                        if (hfEnvelope < thrHf)
                        {
                            const auto r = juce::jlimit (1.0e-6f, 1.0f, hfEnvelope / std::max (thrHf, 1.0e-6f));
                            const auto levelFloor = [&] { return atRest ? k.levelFloorAtRest : gainFromDb (-18.0f * hfNow); };
                            const auto curve = [&]
                            {
                                const auto quarters = atRest ? k.levelPowerQuartersAtRest : -1;
                                return fast && quarters >= 0 ? quarterPower (r, quarters) : std::pow (r, 3.5f * hfNow);
                            };

                            // The curve r^(3.5 h) and the floor -18 h dB cross at r = 10^(-18/70), about
                            // 0.5532, for every h. Away from there the fast form works out only the one
                            // the maximum takes: from 0.545 and 0.561 the two lie at least eight rounding
                            // steps apart for the smallest h that gets here (1e-5), more for larger ones.
                            if (fast && r <= 0.545f)
                                target = levelFloor();
                            else if (fast && r >= 0.561f)
                                target = curve();
                            else
                                target = std::max (curve(), levelFloor());
                        }
                    }

                    const auto c = target <= levelGain ? k.holdCoefficient : k.e2;
                    levelGain = (levelGain - target) * c + target;
                }

                if (trace.strongHit[j])
                {
                    levelGain = std::max (levelGain, k.strongHitFloor);
                    debleedReleaseGain = std::max (debleedReleaseGain, k.strongHitFloor);
                }

                const auto cymbalCut = debleedHold < 1
                                     ? clamp01 (k.hfAmount * trace.cymbal[j] * 0.45f * k.cymBias)
                                     : 0.0f;

                //==============================================================================
                // Shelf above 350 Hz, from the envelope of the dry signal above 1 kHz.
                float senseValue;

                if (stereoLanes)
                {
                    const float dry[2] = { dryA0, dryA1 };
                    float sense[2];
                    debleedLanes->senseAbove1kHz (dry, sense);
                    senseValue = (std::abs (sense[0]) + std::abs (sense[1])) * 0.5f;
                }
                else
                {
                    const auto sense0 = std::abs (debleedFilters.debleedSense[0].processSample (0, dryA0));
                    senseValue = mono ? sense0
                                      : (sense0 + std::abs (debleedFilters.debleedSense[1].processSample (0, dryA1))) * 0.5f;
                }
                follow (debleedEnvelope, senseValue, k.e1, k.debleedReleaseCoefficient);

                auto shelfGain = 1.0f;

                // Under the reference the shelf's depth is 0 dB: the fast form skips the logarithm and
                // the power for the 1.0 they give.
                if (k.debleedBias > 1.0e-5f && ! (fast && debleedEnvelope < k.shelfQuietEnvelope))
                {
                    const auto lv = levelDb (std::max (debleedEnvelope, 1.0e-9f));
                    const auto y = clamp01 (k.shelfModeFactor * clamp01 ((lv - k.shelfReferenceDb) / 18.0f));
                    shelfGain = gainFromDb (-k.shelfDepthDb * y);
                }

                const auto debleedGain = clamp01 (levelGain * debleedReleaseGain
                                                  * (1.0f - (1.0f - k.gMinus2) * cymbalCut));

                float processed[2] = {};

                if (stereoLanes)
                {
                    if (firRun)
                        debleedLanes->debleedBands (high, low, debleedGain, shelfGain, processed);
                    else
                        debleedLanes->debleedLive (dryA0, dryA1, trace.gain[j], debleedGain, shelfGain, processed);
                }
                else
                {
                    float shelf[2] = {};

                    for (int c = 0; c < (mono ? 1 : 2); ++c)
                    {
                        processed[c] = high[c] * debleedGain + low[c];
                        shelf[c] = debleedFilters.shelfHighPass[(size_t) c].processSample (0, processed[c]);
                    }

                    if (shelfGain < 0.9999f)
                    {
                        for (int c = 0; c < (mono ? 1 : 2); ++c)
                            processed[c] += (shelfGain - 1.0f) * shelf[c];
                    }
                }

                firRingIndex = (firRingIndex + 1) % DebleedState::firRingSize;
                processed0 = processed[0];
                processed1 = processed[1];
            }

            //==============================================================================
            // Output: the plug-in's own bypass crossfade and the output gain.
            const auto mix = bypassMix.isSmoothing() ? bypassMix.getNextValue() : bypassMix.getTargetValue();
            const auto out = k.outStart + float (i) * k.outStep;
            ch0[i] = (processed0 * mix + (1.0f - mix) * dryA0) * out;

            if (ch1 != nullptr)
                ch1[i] = (processed1 * mix + (1.0f - mix) * dryA1) * out;

            if (++dryDelayWrite == dryDelayLength) dryDelayWrite = 0;
            if (++readA == dryDelayLength) readA = 0;
            if (++readB == dryDelayLength) readB = 0;
        }

        debleed.debleedHold = debleedHold;
        debleed.debleedReleaseCount = debleedReleaseCount;
        debleed.debleedReleaseLength = debleedReleaseLength;
        debleed.levelGain = levelGain;
        debleed.debleedReleaseGain = debleedReleaseGain;
        debleed.debleedEnvelope = debleedEnvelope;
        debleed.firRingIndex = firRingIndex;
    }

    if (engineActive)
        debleed.hfEnvelope = sidechainHf;

    // While the engine rests, the periodicity's clock runs on without measuring.
    if (! engineActive && mode != 0)
        detector.periodicityCountdown = std::max (0, detector.periodicityCountdown - n);

    // In stereo the second channel's gate is the first one's; the loop reads only the first.
    if (engineActive && ! mono)
        gates[1] = gates[0];
}

// The fast form compiled once more for CPUs with AVX2 and FMA: the loop's running values are chains
// of multiplies and adds from one sample to the next, which fused multiply-adds make shorter.
// Everything the loop inlines is compiled here with those instructions; what it calls stays the
// baseline's.
#if defined (__x86_64__) && defined (__GNUC__)
 #define TAVO_WITH_AVX2_AND_FMA __attribute__ ((target ("avx2,fma"), flatten))
#else
 #define TAVO_WITH_AVX2_AND_FMA
#endif

TAVO_WITH_AVX2_AND_FMA
void TAVOAPAudioProcessor::runFastSampleLoopWithAvx2 (juce::AudioBuffer<float>& chunk, const ChunkConstants& k,
                                                      const float* sc0, const float* sc1,
                                                      bool engineActive, bool displayStaged) noexcept
{
    runSampleLoop<true> (chunk, k, sc0, sc1, engineActive, displayStaged, true);
}

template void TAVOAPAudioProcessor::runSampleLoop<true> (juce::AudioBuffer<float>&, const ChunkConstants&, const float*,
                                                         const float*, bool, bool, bool) noexcept;
template void TAVOAPAudioProcessor::runSampleLoop<false> (juce::AudioBuffer<float>&, const ChunkConstants&, const float*,
                                                          const float*, bool, bool, bool) noexcept;
