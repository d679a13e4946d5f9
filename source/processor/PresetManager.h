#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Owns the preset folders and turns preset paths into files. */
class PresetManager
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& apvts, const juce::String& productName);

    void setCallbacks (std::function<void (juce::XmlElement&)> writeCallback,
                       std::function<void (const juce::XmlElement&)> readCallback);

    /** The file of a preset path such as "Factory/Default", or a File with an empty path. */
    juce::File resolvePresetFile (const juce::String& presetPath) const;

    /** Applies a preset file to the parameter tree; returns false and changes nothing when it cannot. */
    bool loadPresetFile (const juce::File& file);

    /** The folder that holds the user's application data, or an empty File when there is none. */
    static juce::File getApplicationDataFolder();

    juce::File presetRoot, factoryFolder, userFolder;

private:
    juce::AudioProcessorValueTreeState& apvts;
    std::function<void (juce::XmlElement&)> writeCallback;
    std::function<void (const juce::XmlElement&)> readCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
