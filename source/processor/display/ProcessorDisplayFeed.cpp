#include "processor/TAVOAPAudioProcessor.h"

// The engine's side of the display feed: one record per sample of the chunk, staged before the
// per-sample loop fills in the detector values and pushed once the chunk is done.

bool TAVOAPAudioProcessor::stageDisplayFeed (const juce::AudioBuffer<float>& chunk, int numSamples, int mode)
{
    // Before the first window has made the ring's storage there is nowhere to push to, and the
    // chunk is handled exactly as with the feed off.
    if (! displayFeedEnabled.load() || ! displayFifo.hasStorage() || chunk.getNumChannels() < 1)
        return false;

    // prepareToPlay sizes the staging for the largest chunk, so this never grows on the audio thread.
    if ((int) displayStaging.size() < numSamples)
        displayStaging.resize ((size_t) numSamples);

    stageDisplayRecords (displayStaging.data(), chunk.getReadPointer (0), numSamples, mode);
    return true;
}

void TAVOAPAudioProcessor::pushDisplayFeed (int numSamples) noexcept
{
    pushDisplayRecords (displayFifo, displayStaging.data(), numSamples);
}
