/*
 * Prepares and runs the audio engine. prepareToPlay sizes the buffers, resets every filter,
 * smoother and detector field from one parameter snapshot, and reports latency. processBlock cuts
 * host blocks into chunks of at most preparedBlockSize. processChunk takes each chunk through
 * input gain, the sidechain filters, the per-chunk constants and the crossover, then one of three
 * sample-loop forms. The dry delay is shared by processChunk and processBlockBypassed;
 * dryDelayHoldsRawInput records whether it holds samples before or after input gain, so that each
 * switch rescales it once.
 */
#include "processor/TAVOAPAudioProcessor.h"
#include "processor/engine/EngineMath.h"
#include "processor/filters/DotKernels.h"

#include <cmath>

namespace
{
    // prepareToPlay raises preparedBlockSize to at least this, so most host blocks reach
    // processChunk whole.
    constexpr int minimumChunkSize = 32768;
    // At 48 kHz the mixing look-ahead is roundToInt (0.012 * 48000) = 576 samples.
    constexpr double lookAheadSeconds = 0.012;
    constexpr double smootherSeconds = 0.03;
    constexpr double bypassSeconds = 0.01;

    using tavo::roundToInt;

    int lookAheadSamples (bool mixing, double fs) noexcept
    {
        // Without mixing there is no look-ahead and no latency.
        return mixing ? roundToInt (lookAheadSeconds * fs) : 0;
    }

    /** A host may hand in NaN or infinite samples; they would poison every filter and envelope
        for good, so they count as silence. Finite input is left exactly as it is. */
    void replaceNonFiniteSamples (juce::AudioBuffer<float>& chunk, int channels, int numSamples) noexcept
    {
        for (int c = 0; c < channels; ++c)
        {
            auto* samples = chunk.getWritePointer (c);

            for (int i = 0; i < numSamples; ++i)
                if (! std::isfinite (samples[i]))
                    samples[i] = 0.0f;
        }
    }
} // namespace

//==============================================================================
void TAVOAPAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    seedInactiveSlotOnFirstPrepare();

    engineSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;
    // A host maximum of 512 still gives chunks of up to 32768 samples.
    preparedBlockSize = std::max (maximumExpectedSamplesPerBlock, minimumChunkSize);

    const auto fs = engineSampleRate;
    // One snapshot seeds the smoothers and gains below, so the first chunk starts at the current
    // parameter values with no ramp.
    const auto snapshot = takeSnapshot();

    // Sidechain chain, sidechain cut filters, analysis bands, debleed filters and kernel bank.
    prepareSidechainFilters();

    crossoverSmoother.reset (fs, smootherSeconds);
    crossoverSmoother.setCurrentAndTargetValue (tavo::crossoverFrequencyHz (snapshot.debleed, getCutHz()));

    gates.fill (tavo::GateState::restingClosed());
    // Detector envelope: 1 ms attack and 60 ms release. Fast envelope: 0.25 ms and 10 ms.
    detectorAttack = tavo::onePoleCoefficient (0.001, fs);
    detectorRelease = tavo::onePoleCoefficient (0.060, fs);
    fastAttack = tavo::onePoleCoefficient (0.00025, fs);
    fastRelease = tavo::onePoleCoefficient (0.010, fs);
    // The whole detector is cleared first, and the periodicity and decision fields are set after
    // it, because the cleared values are not the resting ones.
    detector = {};

    // Two channels of a full chunk, so filterSidechain can copy any chunk in without reallocating.
    sidechainBuffer.setSize (2, preparedBlockSize, false, false, false);
    sidechainBuffer.clear();
    displayStaging.assign ((size_t) preparedBlockSize, DisplayRecord {});

    for (auto* smoother : { &hpfSmoother, &lpfSmoother, &transientSmoother })
        smoother->reset (fs, smootherSeconds);

    // These are the same clamps filterSidechain applies to its targets, so the first chunk's
    // targets equal the current values.
    hpfSmoother.setCurrentAndTargetValue (juce::jlimit (10.0f, 2000.0f, snapshot.scHpf));
    lpfSmoother.setCurrentAndTargetValue (juce::jlimit (20.0f, 20000.0f, snapshot.scLpf));
    transientSmoother.setCurrentAndTargetValue (juce::jlimit (0.0f, 100.0f, snapshot.scTransient));
    transientLow.fill (0.0f);

    debleed.rest();
    debleed.clearFirRings();
    lowBand.clear();
    detector.periodicityMode = -1;
    detector.periodicity = 0.0f;
    detector.decisionSmoothed = 1.0f;
    // No mode is -1, so the first chunk's resetOnChange always sets decisionSmoothed for its mode.
    markedMode = -1;
    markedMixingA = false;

    resetLearnRun();

    markedDebleedLive = snapshot.debleedLive;
    updateModeFilters (snapshot.mode, fs, snapshot.mixing);
    // Marking mixing and debleedLive here keeps resetOnChange from running its full reset on the
    // first chunk unless they change.
    markedMixingB = snapshot.mixing;

    // One second plus a chunk plus 64 samples, and at least 64. At 48 kHz with 32768-sample chunks
    // that is 80832, far beyond the 576-sample look-ahead.
    dryDelayLength = std::max (64, roundToInt (fs) + preparedBlockSize + 64);
    dryDelay.setSize (2, dryDelayLength, false, false, false);
    dryDelay.clear();
    dryDelayWrite = 0;
    // The delay holds samples after input gain, as processChunk writes them.
    dryDelayHoldsRawInput = false;

    // The host hears the latency of this rate before prepareToPlay returns, and the engine starts
    // with it as its look-ahead.
    preparedMixingLatency.store (lookAheadSamples (true, fs));
    reportLatencyNow();
    engineRequestedLatency = lastRequestedLatency.load();
    lookAheadScan = {};

    // Switching bypass fades the engine's mix between 1 and 0 over 10 ms.
    bypassMix.reset (fs, bypassSeconds);
    bypassMix.setCurrentAndTargetValue (snapshot.bypassed ? 0.0f : 1.0f);

    // The last gains start at the current values, so the first chunk's gain ramps are flat.
    lastInputGain = tavo::gainFromDb (snapshot.inDb);
    lastOutputGain = tavo::gainFromDb (snapshot.outDb);
    lastFloorGain = tavo::gainFromDb (snapshot.reductionDb);
}

void TAVOAPAudioProcessor::reportLatencyNow()
{
    // A negative stored latency makes this return without touching the host or the pending flags.
    const auto mixingLatency = preparedMixingLatency.load();

    if (mixingLatency < 0)
        return;

    const auto latency = takeSnapshot().mixing ? mixingLatency : 0;

    lastRequestedLatency.store (latency);
    pendingLatency.store (latency);
    // The latency goes to the host right here, so no asynchronous update for it is left pending.
    latencyUpdatePending.store (false);
    setLatencySamples (latency);
}

void TAVOAPAudioProcessor::releaseResources()
{
    // The queued update and the editor-refresh flag are dropped first; the check below may queue
    // the update again.
    cancelPendingUpdate();
    uiChangePending.store (false);

    // Only editor refreshes are dropped: a latency the host has not been told about yet, or a
    // modification check that is due, is still delivered. Otherwise the host would keep the old
    // latency after the next prepare at the same rate.
    if (latencyUpdatePending.load() || dirtyRecheckPending.load())
        triggerAsyncUpdate();
}

//==============================================================================
void TAVOAPAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    // Before prepareToPlay, or with an empty buffer, the block passes through untouched.
    if (preparedBlockSize <= 0 || numSamples <= 0 || buffer.getNumChannels() <= 0)
        return;

    if (numSamples <= preparedBlockSize)
    {
        processChunk (buffer, midi);
        return;
    }

    // For example, 70000 samples with 32768-sample chunks go through as 32768, 32768 and 4464.
    // Every chunk gets the whole MIDI buffer.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const auto length = std::min (preparedBlockSize, numSamples - start);
        // This buffer refers to the host's channel memory at offset start, so processChunk writes
        // its output in place.
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processChunk (chunk, midi);
    }
}

void TAVOAPAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The host's own bypass: the dry signal, delayed by the latency the host compensates for,
    // so that a bypassed track stays in time with the others.
    const juce::ScopedNoDenormals noDenormals;

    if (preparedBlockSize <= 0 || buffer.getNumSamples() <= 0 || buffer.getNumChannels() <= 0)
        return;

    // Only the first two channels carry audio; the rest are silenced.
    for (int c = 2; c < buffer.getNumChannels(); ++c)
        buffer.clear (c, 0, buffer.getNumSamples());

    if (! dryDelayHoldsRawInput)
    {
        // After engine processing the delay holds input-gained samples. Dividing by the last input
        // gain turns them back into raw input before raw samples are appended.
        rescaleDryDelay (1.0f / lastInputGain);
        dryDelayHoldsRawInput = true;
    }

    writeDelayedDry (buffer);
}

void TAVOAPAudioProcessor::rescaleDryDelay (float gain) noexcept
{
    // Only the samples that can still be read: the longest look-ahead.
    const auto count = std::min (dryDelayLength, lookAheadSamples (true, engineSampleRate) + 1);

    for (int c = 0; c < dryDelay.getNumChannels(); ++c)
    {
        auto* delay = dryDelay.getWritePointer (c);

        for (int back = 1; back <= count; ++back)
            delay[(dryDelayWrite - back + dryDelayLength) % dryDelayLength] *= gain;
    }
}

void TAVOAPAudioProcessor::writeDelayedDry (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto channels = std::min (buffer.getNumChannels(), 2);
    // The delay follows the latency the host was last told about, clamped so the read index stays
    // inside the ring.
    const auto lookAhead = juce::jlimit (0, dryDelayLength - 1, lastRequestedLatency.load());
    replaceNonFiniteSamples (buffer, channels, buffer.getNumSamples());

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // read trails the write position by lookAhead. With lookAhead 0 it equals the write
        // position, and since the write comes first the sample is returned undelayed.
        const auto read = (dryDelayWrite - lookAhead + dryDelayLength) % dryDelayLength;

        for (int c = 0; c < 2; ++c)
        {
            auto* delay = dryDelay.getWritePointer (c);
            // With a mono buffer the second delay channel is fed zeros, so it never replays stale
            // audio.
            delay[dryDelayWrite] = c < channels ? buffer.getSample (c, i) : 0.0f;

            if (c < channels)
                buffer.setSample (c, i, delay[read]);
        }

        if (++dryDelayWrite == dryDelayLength)
            dryDelayWrite = 0;
    }
}

//==============================================================================
tavo::ChunkSnapshot TAVOAPAudioProcessor::takeSnapshot() const noexcept
{
    using tavo::RawParam;

    // The processor's parameters are read once, so the whole chunk sees one consistent set.
    tavo::ChunkSnapshot s;
    s.feed = displayFeedEnabled.load (std::memory_order_acquire);
    s.bypassed = readRaw (RawParam::bypass) > 0.5f;
    s.inDb = readRaw (RawParam::in);
    s.outDb = readRaw (RawParam::out);
    s.thrDb = readRaw (RawParam::threshold);
    s.tail = readRaw (RawParam::tail);
    s.reductionDb = readRaw (RawParam::reduction);
    s.debleed = readRaw (RawParam::debleed);
    s.hold = readRaw (RawParam::hold);
    // The stored mode value is rounded, then clamped into 0..3.
    s.mode = juce::jlimit (0, 3, roundToInt (readRaw (RawParam::mode)));
    s.mixing = readRaw (RawParam::mixing) > 0.5f;
    s.debleedLive = debleedLiveMode.load (std::memory_order_relaxed);
    s.scHpf = readRaw (RawParam::scHpfFreq);
    s.scLpf = readRaw (RawParam::scLpfFreq);
    s.scTransient = readRaw (RawParam::scTransientDesigner);
    return s;
}

tavo::EngineTuning TAVOAPAudioProcessor::readEngineTuning() const noexcept
{
    tavo::EngineTuning t;
    t.relMs = getRelMs();
    t.relShape = getRelShape();
    t.cutHz = getCutHz();
    t.debRel = getDebRel();
    t.retrig = getRetrig();
    t.strTrim = getStrTrim();
    t.cymBias = getCymBias();
    t.hfExp = getHfExp();
    t.retRej = getRetRej();
    t.scBias = getScBias();
    t.snrBody = getSnrBody();
    t.snrCrk = getSnrCrk();
    t.subVeto = getSubVeto();
    t.onsetReq = getOnsetReq();
    t.evtConf = getEvtConf();
    t.decayWt = getDecayWt();
    t.influence = getInfluence();
    t.learnEnabled = isLearnEnabled();
    return t;
}

void TAVOAPAudioProcessor::resetOnChange (const tavo::ChunkSnapshot& s) noexcept
{
    // A change of mode or mixing restarts the decision smoothing: at 1 for mode 0, at 0 otherwise.
    if (s.mode != markedMode || s.mixing != markedMixingA)
    {
        detector.decisionSmoothed = s.mode == 0 ? 1.0f : 0.0f;
        markedMode = s.mode;
        markedMixingA = s.mixing;
    }

    // A change of mixing or live debleed restarts everything that carries state across samples.
    // Periodicity mode -1 with countdown 0 makes the next span measure on its first sample.
    if (s.mixing != markedMixingB || s.debleedLive != markedDebleedLive)
    {
        lookAheadScan = {};
        debleed.rest();
        detector.cymbalEnvelope = 0.0f;
        debleed.clearFirRings();
        detector.periodicityCountdown = 0;
        detector.periodicityMode = -1;
        detector.periodicity = 0.0f;
        detector.lowPeak = 0.0f;
        detector.decayMeasure = 0.0f;
        detector.decisionSmoothed = s.mode == 0 ? 1.0f : 0.0f;
        firKernels.resetFilters();
        debleedFilters.resetSenseAndShelf();

        markedMixingB = s.mixing;
        markedDebleedLive = s.debleedLive;
    }
}

void TAVOAPAudioProcessor::filterSidechain (juce::AudioBuffer<float>& chunk, const tavo::ChunkSnapshot& s,
                                            int channels, bool fast) noexcept
{
    const auto n = chunk.getNumSamples();

    hpfSmoother.setTargetValue (juce::jlimit (10.0f, 2000.0f, s.scHpf));
    lpfSmoother.setTargetValue (juce::jlimit (20.0f, 20000.0f, s.scLpf));
    transientSmoother.setTargetValue (juce::jlimit (0.0f, 100.0f, s.scTransient));

    // In mode 0 the sidechain is not filtered, but the smoothers still advance by the chunk's
    // length so they stay in step with the stream.
    if (s.mode == 0)
    {
        hpfSmoother.skip (n);
        lpfSmoother.skip (n);
        transientSmoother.skip (n);
        return;
    }

    // Filtering happens on a copy; the chunk itself stays the audio path.
    for (int c = 0; c < channels; ++c)
        sidechainBuffer.copyFrom (c, 0, chunk, c, 0, n);

    updateModeFilters (s.mode, engineSampleRate, s.mixing);
    modeFilters.process (juce::dsp::AudioBlock<float> (sidechainBuffer).getSubBlock (0, (size_t) n)
                                                                     .getSubsetChannelBlock (0, (size_t) channels),
                         fast, ! baselineInstructions.load (std::memory_order_relaxed));

    // A one-pole low-pass with a 1/(2π·180) s time constant splits the sidechain near 180 Hz. The
    // coefficient is kept below 1.
    const auto a = juce::jlimit (0.0f, 0.9999f, tavo::onePoleCoefficient (1.0 / (2.0 * juce::MathConstants<double>::pi * 180.0),
                                                                            engineSampleRate));

    auto lastTransientAmount = -1.0f;
    auto transientBoost = 1.0f;

    // The next sample's smoothed cut-offs and transient boost.
    struct Smoothed { float hpf, lpf, boost; };
    const auto nextSmoothed = [&]
    {
        const auto h = hpfSmoother.getNextValue();
        const auto l = lpfSmoother.getNextValue();
        const auto t = transientSmoother.getNextValue();

        if (t != lastTransientAmount)
        {
            lastTransientAmount = t;
            // Maps the transient amount to ±12 dB on the part above the split: 0 gives -12 dB, 50
            // gives 0 dB, 100 gives +12 dB. It is recomputed only when the amount changes.
            transientBoost = tavo::gainFromDb ((t - 50.0f) * 0.02f * 12.0f);
        }

        return Smoothed { h, l, transientBoost };
    };

    // The cut-offs follow their smoothers every eighth sample and on the last one.
    const auto movesCutoffs = [n] (int i) { return (i & 7) == 0 || i == n - 1; };

    if (fast && channels == 2)
    {
        // With AVX2 and FMA the stage runs with fused multiply-adds, within float rounding of the
        // lanes' results.
        const auto fused = ! baselineInstructions.load (std::memory_order_relaxed);
        // boostStep 0 applies the single boost at boosts to every sample; 1 steps through one
        // boost per sample.
        const auto runCutFilters = [&] (float* first, float* second, int count, const float* boosts, int boostStep)
        {
            if (fused)
                sidechainCutFilters.processTwoChannelsFused (first, second, count, boosts, a, transientLow, boostStep);
            else
                sidechainCutFilters.processTwoChannelsAsLanes (first, second, count, boosts, a, transientLow, boostStep);
        };

        // With the three smoothers settled the cut-offs and the boost stay where they are for the
        // whole chunk, so it goes through in one run.
        if (! hpfSmoother.isSmoothing() && ! lpfSmoother.isSmoothing() && ! transientSmoother.isSmoothing())
        {
            const auto next = nextSmoothed();
            sidechainCutFilters.updateCutoffs (next.hpf, next.lpf);
            runCutFilters (sidechainBuffer.getWritePointer (0), sidechainBuffer.getWritePointer (1), n, &next.boost, 0);
            return;
        }

        // Runs of samples between two cut-off moves go through both channels at once.
        for (int start = 0; start < n;)
        {
            auto end = start + 1;

            while (end < n && ! movesCutoffs (end))
                ++end;

            float boosts[8];

            for (int i = start; i < end; ++i)
            {
                const auto next = nextSmoothed();
                boosts[i - start] = next.boost;

                // Each run's cut-offs come from its first sample's smoothed values, as in the
                // per-sample path below.
                if (i == start)
                    sidechainCutFilters.updateCutoffs (next.hpf, next.lpf);
            }

            runCutFilters (sidechainBuffer.getWritePointer (0) + start, sidechainBuffer.getWritePointer (1) + start,
                           end - start, boosts, 1);
            start = end;
        }

        return;
    }

    // Mono, or the plain form: one sample at a time, both channels with the same cut-offs.
    for (int i = 0; i < n; ++i)
    {
        const auto next = nextSmoothed();
        const auto boost = next.boost;

        if (movesCutoffs (i))
            sidechainCutFilters.updateCutoffs (next.hpf, next.lpf);

        for (int c = 0; c < channels; ++c)
        {
            auto* sc = sidechainBuffer.getWritePointer (c);
            const auto x = sc[i];
            // transientLow keeps each channel's low-passed state across chunks; the part above it
            // is scaled by the boost.
            transientLow[(size_t) c] = a * transientLow[(size_t) c] + (1.0f - a) * x;
            const auto low = transientLow[(size_t) c];
            sc[i] = sidechainCutFilters.processSample (c, (x - low) * boost + low);
        }
    }
}

void TAVOAPAudioProcessor::updateCrossover (float crossoverHz, int numSamples) noexcept
{
    crossoverSmoother.setTargetValue (crossoverHz);
    // Advancing by the whole chunk gives the crossover value at the chunk's end, and that value
    // holds for the whole chunk.
    crossoverSmoother.skip (numSamples);

    // Clamped to the FIR kernel bank's range, so selectFirKernel gets a value the bank covers.
    const auto v = juce::jlimit (firKernels.firMinHz, firKernels.firMaxHz, crossoverSmoother.getCurrentValue());
    debleedFilters.setCrossoverFrequency (v);
    selectFirKernel (v);
}

//==============================================================================
void TAVOAPAudioProcessor::processChunk (juce::AudioBuffer<float>& chunk, juce::MidiBuffer&)
{
    const auto n = chunk.getNumSamples();
    const auto numChannels = chunk.getNumChannels();

    if (preparedBlockSize < 1 || n < 1 || numChannels < 1)
        return;

    // A chunk longer than the buffers prepared for it is output as silence.
    if (n > preparedBlockSize)
    {
        chunk.clear();
        return;
    }

    for (int c = 2; c < numChannels; ++c)
        chunk.clear (c, 0, n);

    const auto channels = std::min (numChannels, 2);
    replaceNonFiniteSamples (chunk, channels, n);

    const auto snapshot = takeSnapshot();
    const auto fast = ! plainEngineForm.load (std::memory_order_relaxed);

    takePendingLearnStats();
    takeLearnCommand (snapshot.mode);

    // Resets run before the constants are computed, so the constants see the restarted state.
    resetOnChange (snapshot);

    const auto latency = lookAheadSamples (snapshot.mixing, engineSampleRate);

    // Checked against the latency last asked for or reported by anyone, not only by the engine: a
    // state restore on a host thread reports its own latency, and should it race a change of
    // "Mixing" here, the next chunk puts the host right.
    requestLatency (latency);
    // The look-ahead processing uses latency, but the dry delay below follows
    // lastRequestedLatency, the value the host was last given.
    engineRequestedLatency = latency;

    const auto lookAhead = juce::jlimit (0, dryDelayLength - 1, lastRequestedLatency.load());

    bypassMix.setTargetValue (snapshot.bypassed ? 0.0f : 1.0f);
    // While bypass is fading out the engine keeps running, so the fade to dry is heard.
    const auto engineActive = ! snapshot.bypassed || bypassMix.isSmoothing();

    if (dryDelayHoldsRawInput)
    {
        // Back from host bypass, the delay's raw samples are scaled by the input gain again.
        rescaleDryDelay (lastInputGain);
        dryDelayHoldsRawInput = false;
    }

    const auto inputGain = tavo::gainFromDb (snapshot.inDb);
    // The input gain ramps from its previous value to the new one across the chunk, with no step.
    chunk.applyGainRamp (0, n, lastInputGain, inputGain);
    lastInputGain = inputGain;

    // The display feed is staged after input gain and before the sidechain is filtered.
    const auto displayStaged = snapshot.feed && stageDisplayFeed (chunk, n, snapshot.mode);

    // By default the detector reads the gained input. Only an active engine in modes 1 to 3
    // switches it to the filtered copy.
    const float* sidechain0 = chunk.getReadPointer (0);
    const float* sidechain1 = channels > 1 ? chunk.getReadPointer (1) : nullptr;

    if (engineActive)
    {
        filterSidechain (chunk, snapshot, channels, fast);

        if (snapshot.mode != 0)
        {
            sidechain0 = sidechainBuffer.getReadPointer (0);
            sidechain1 = channels > 1 ? sidechainBuffer.getReadPointer (1) : nullptr;
        }
    }

    // The constants take the previous floor and output gains before these are updated, so a chunk
    // can ramp from the old values to the new.
    const auto constants = tavo::computeChunkConstants (snapshot, readEngineTuning(), engineSampleRate, n, channels,
                                                        lookAhead, lastFloorGain, lastOutputGain);
    lastFloorGain = tavo::gainFromDb (snapshot.reductionDb);
    lastOutputGain = tavo::gainFromDb (snapshot.outDb);

    updateCrossover (constants.crossoverHz, n);

    // The AVX2 loop needs the fast form, CPU support and no request for baseline instructions.
    // Otherwise the fast or plain template runs.
    if (fast && tavo::hasAvx2AndFma() && ! baselineInstructions.load (std::memory_order_relaxed))
        runFastSampleLoopWithAvx2 (chunk, constants, sidechain0, sidechain1, engineActive, displayStaged);
    else if (fast)
        runSampleLoop<true> (chunk, constants, sidechain0, sidechain1, engineActive, displayStaged);
    else
        runSampleLoop<false> (chunk, constants, sidechain0, sidechain1, engineActive, displayStaged);

    // The feed is pushed only when it was staged for this chunk.
    if (displayStaged)
        pushDisplayFeed (n);
}
