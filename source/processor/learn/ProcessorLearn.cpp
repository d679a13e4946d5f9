/*
 * Connects the learn code to the processor. The audio thread takes learn commands and a profile
 * read from a file, advances the run each sample, scores hits against liveProfile and publishes
 * status. The state and preset code writes profileSnapshot as XML and hands a read profile over
 * through pendingProfile and the pendingProfileReady flag, so liveProfile is replaced only when
 * the audio thread calls takePendingLearnStats.
 */
#include "processor/TAVOAPAudioProcessor.h"

// The learned profile and its hand-over between the audio thread and the other threads. The
// audio thread owns liveProfile and learnRun; profileSnapshot and pendingProfile are shared and
// only ever copied whole under profileLock, which is the only lock the audio thread takes.

void TAVOAPAudioProcessor::publishLearnStatus()
{
    learnStatus.store (describeLearnState (learnRun, liveProfile));
}

void TAVOAPAudioProcessor::snapshotLearnStats()
{
    const juce::ScopedLock lock (profileLock);
    profileSnapshot = liveProfile;
}

void TAVOAPAudioProcessor::takePendingLearnStats()
{
    // The exchange clears the flag, so each read profile is taken once.
    if (! pendingProfileReady.exchange (false))
        return;

    LearnProfile pending;
    {
        const juce::ScopedLock lock (profileLock);
        pending = pendingProfile;
    }

    // The run is dropped so it does not keep learning into the profile that replaced it.
    learnRun = {};
    liveProfile = pending;
    publishLearnStatus();
}

void TAVOAPAudioProcessor::takeLearnCommand (int mode)
{
    // Emptying the mailbox in the same step applies each command once.
    applyLearnCommand (learnCommand.exchange (learnCommandNone), mode);
}

void TAVOAPAudioProcessor::applyLearnCommand (int command, int mode)
{
    switch (command)
    {
        case learnCommandClear:
            learnRun = {};
            liveProfile.reset();
            // Refreshed at once so a save after clearing writes the empty profile.
            snapshotLearnStats();
            publishLearnStatus();
            break;

        case learnCommandStop:
            // The profile learned so far stays; the snapshot already holds it from the last added
            // hit.
            learnRun.end();
            publishLearnStatus();
            break;

        case learnCommandStart:
            // A new run starts from an empty profile; in "Basic" nothing is learned and the
            // profile stays as it is.
            if (learnRun.start (mode, getEngineSampleRate()))
            {
                liveProfile.reset();
                snapshotLearnStats();
            }

            publishLearnStatus();
            break;

        default:
            break;
    }
}

void TAVOAPAudioProcessor::resetLearnRun()
{
    learnRun = {};
    publishLearnStatus();
}

void TAVOAPAudioProcessor::advanceLearnRun (int mode, bool hitCandidate, const LearnFrame& frame)
{
    if (! learnRun.active)
        return;

    const auto step = learnRun.advance (mode, hitCandidate, frame, getEngineSampleRate(), liveProfile);

    // liveProfile only changes when a hit is added, so only then is the lock taken.
    if (step.hitAdded)
        snapshotLearnStats();

    if (step.hitAdded || step.ended)
    {
        publishLearnStatus();
        requestUiUpdateFromAudioThread();
    }
}

float TAVOAPAudioProcessor::scoreHitAgainstProfile (int mode, float low, float mid, float centroid,
                                                    float onset, float subdecay, float hitomid) const noexcept
{
    return scoreHitAgainst (liveProfile, mode, { low, mid, centroid, onset, subdecay, hitomid });
}

//==============================================================================
void TAVOAPAudioProcessor::writeLearnProfile (juce::XmlElement& parent)
{
    // Removes any earlier element so the parent holds a single profile.
    parent.deleteAllChildElementsWithTagName (learnProfileTag);

    LearnProfile snapshot;
    {
        const juce::ScopedLock lock (profileLock);
        snapshot = profileSnapshot;
    }

    // release hands the element's ownership to the parent.
    parent.addChildElement (createLearnProfileXml (snapshot).release());
}

void TAVOAPAudioProcessor::readLearnProfile (const juce::XmlElement& parent)
{
    const auto profile = learnProfileFromXml (parent.getChildByName (learnProfileTag));

    // Published right away, so the panel shows the read profile before the audio thread takes it.
    learnStatus.store (describeReadProfile (profile));

    const juce::ScopedLock lock (profileLock);
    pendingProfile = profile;
    // Also stored as the snapshot, so a save before the audio thread takes the profile still
    // writes it.
    profileSnapshot = profile;
    pendingProfileReady.store (true);
}

void TAVOAPAudioProcessor::writeProfileToPreset (juce::XmlElement& presetXml)
{
    writeLearnProfile (presetXml);
}

void TAVOAPAudioProcessor::readProfileFromPreset (const juce::XmlElement& presetXml)
{
    readLearnProfile (presetXml);
    requestUiUpdate();
}
