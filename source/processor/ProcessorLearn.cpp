#include "TAVOAPAudioProcessor.h"

// The learned profile is handed between the threads here. Until the analyser exists there is no
// profile to publish, snapshot or store, and these only keep the status record at rest.

void TAVOAPAudioProcessor::publishLearnStatus()
{
    learnStatus = LearnStatus {};
}

void TAVOAPAudioProcessor::snapshotLearnStats()
{
    const juce::ScopedLock lock (profileLock);
}

void TAVOAPAudioProcessor::writeLearnProfile (juce::XmlElement&)
{
}

void TAVOAPAudioProcessor::readLearnProfile (const juce::XmlElement&)
{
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
