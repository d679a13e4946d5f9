#include "TAVOAPAudioProcessor.h"

#include <cmath>

namespace
{
    constexpr int minimumChunkSize = 32768;
    constexpr double lookAheadSeconds = 0.012;

    int roundHalfAway (double x) noexcept    { return static_cast<int> (std::round (x)); }
} // namespace

void TAVOAPAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    seedInactiveSlotOnFirstPrepare();

    engineSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;
    preparedBlockSize = std::max (maximumExpectedSamplesPerBlock, minimumChunkSize);
    prepareSidechainFilters();

    displayStaging.assign ((size_t) preparedBlockSize, DisplayRecord {});

    resetLearnRun();

    dryDelayLength = std::max (64, roundHalfAway (engineSampleRate) + preparedBlockSize + 64);
    dryDelay.setSize (2, dryDelayLength, false, false, false);
    dryDelay.clear();
    dryDelayWrite = 0;

    const auto mixing = readRaw (tavo::RawParam::mixing) > 0.5f;
    const auto latency = mixing ? roundHalfAway (lookAheadSeconds * engineSampleRate) : 0;

    if (latency != lastRequestedLatency.load())
    {
        lastRequestedLatency.store (latency);
        pendingLatency.store (latency);
        latencyUpdatePending.store (true);
        triggerAsyncUpdate();
    }
    else if (latencyUpdatePending.load())
    {
        // A latency change that has not reached the host yet must still get there.
        triggerAsyncUpdate();
    }

    engineRequestedLatency = latency;
}

void TAVOAPAudioProcessor::releaseResources()
{
    cancelPendingUpdate();
    uiChangePending.store (false);

    // Only editor refreshes are dropped: a latency the host has not been told about yet is still
    // delivered, or the host would keep the old latency after the next prepare at the same rate.
    if (latencyUpdatePending.load())
        triggerAsyncUpdate();
}

void TAVOAPAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    if (preparedBlockSize <= 0 || numSamples <= 0 || buffer.getNumChannels() <= 0)
        return;

    if (numSamples <= preparedBlockSize)
    {
        processChunk (buffer, midi);
        return;
    }

    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const auto length = std::min (preparedBlockSize, numSamples - start);
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processChunk (chunk, midi);
    }
}

void TAVOAPAudioProcessor::processChunk (juce::AudioBuffer<float>& chunk, juce::MidiBuffer&)
{
    const auto n = chunk.getNumSamples();
    const auto numChannels = chunk.getNumChannels();

    if (preparedBlockSize < 1 || n < 1 || numChannels < 1)
        return;

    if (n > preparedBlockSize)
    {
        chunk.clear();
        return;
    }

    for (int c = 2; c < numChannels; ++c)
        chunk.clear (c, 0, n);

    const auto channels = std::min (numChannels, 2);
    const auto mode = roundHalfAway (readRaw (tavo::RawParam::mode));
    const auto mixing = readRaw (tavo::RawParam::mixing) > 0.5f;

    takePendingLearnStats();
    takeLearnCommand (mode);

    const auto latency = mixing ? roundHalfAway (lookAheadSeconds * engineSampleRate) : 0;

    if (latency != engineRequestedLatency)
    {
        requestLatency (latency);
        engineRequestedLatency = latency;
    }

    const auto lookAhead = juce::jlimit (0, dryDelayLength - 1, lastRequestedLatency.load());

    const auto feedStaged = stageDisplayFeed (chunk, n, mode);

    // The gate itself is not in place yet: the signal passes through, delayed by the latency
    // the host was told about so that it stays aligned with the other tracks.
    for (int i = 0; i < n; ++i)
    {
        const auto read = (dryDelayWrite - lookAhead + dryDelayLength) % dryDelayLength;

        for (int c = 0; c < channels; ++c)
        {
            auto* samples = chunk.getWritePointer (c);
            dryDelay.setSample (c, dryDelayWrite, samples[i]);
            samples[i] = dryDelay.getSample (c, read);
        }

        if (++dryDelayWrite == dryDelayLength)
            dryDelayWrite = 0;
    }

    if (feedStaged)
        pushDisplayFeed (n);
}
