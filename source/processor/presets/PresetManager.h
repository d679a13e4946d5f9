#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <utility>
#include <vector>

/** The outcome of a preset-store operation: code 0 and no message on success. */
struct PresetStoreResult
{
    juce::int32 code = 0;
    juce::String message;

    bool wasOk() const noexcept     { return code == 0; }
};

/** Owns the preset folders: installs and keeps the factory presets current, turns preset paths
    such as "Factory/Default" into files, loads preset files into the parameter tree, lists the
    presets on disk and saves user presets. Message thread only, after construction. */
class PresetManager
{
public:
    /** Creates the folders under the user's application data and installs the factory presets.
        When there is no application-data folder nothing touches the disk and the folders stay empty. */
    PresetManager (juce::AudioProcessorValueTreeState& apvts, const juce::String& productName);

    void setCallbacks (std::function<void (juce::XmlElement&)> writeCallback,
                       std::function<void (const juce::XmlElement&)> readCallback);

    /** The file of a preset path such as "Factory/Default", or a File with an empty path. */
    juce::File resolvePresetFile (const juce::String& presetPath) const;

    /** Applies a preset file to the parameter tree and hands its learned profile to the read
        callback. Returns false, and changes nothing, for a missing, oversized, malformed or
        foreign file. */
    bool loadPresetFile (const juce::File& file);

    //==============================================================================
    /** The preset paths of all ".zor" files below the preset root, sorted case-insensitively. */
    juce::StringArray listPresetFiles() const;

    /** The cleaned-up form of a user-typed preset name, or an empty string when it is not usable. */
    static juce::String sanitisePresetName (const juce::String& name);

    /** Saves the current parameters as the user preset name; on success outPresetPath is its path. */
    PresetStoreResult saveUserPreset (const juce::String& name, juce::String& outPresetPath);

    /** Writes the user preset file of name, replacing one that exists. */
    PresetStoreResult writeUserPresetFile (const juce::String& name);

    /** Makes sure the folder of target exists and can be written. */
    PresetStoreResult prepareTargetFile (const juce::File& target) const;

    /** Writes the current parameter tree, with the learned profile, as a preset file to target. */
    PresetStoreResult writePresetFileAtomically (const juce::File& target);

    //==============================================================================
    /** The folder that holds the user's application data, or an empty File when there is none. */
    static juce::File getApplicationDataFolder();

    juce::File presetRoot, factoryFolder, userFolder;

private:
    juce::AudioProcessorValueTreeState& apvts;

    // The parameter tree's type, taken once: reading apvts.state itself would race with a host
    // thread's replaceState.
    const juce::Identifier stateType;

    std::function<void (juce::XmlElement&)> writeCallback;
    std::function<void (const juce::XmlElement&)> readCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

//==============================================================================
/** Preset paths and the installation of the presets that ship inside the plug-in. */
namespace tavo
{

/** One shipped preset: its embedded file name and its path below the preset root. */
struct ShippedPreset
{
    juce::String fileName;
    juce::String relativePath;
};

/** The marker in the preset root that lists the shipped presets the last installation wrote. */
inline constexpr const char* shippedPresetMarkerName = ".Zorvik-shipped-presets-v1.txt";

/** Trims, turns "\" into "/", drops leading "/" and collapses "//". */
juce::String normalisePresetPath (const juce::String& path);

/** normalisePresetPath, also without a ".zor" extension: "/Factory//Default.ZOR" gives "Factory/Default". */
juce::String canonicalPresetPath (const juce::String& path);

/** The embedded resource name of a file name: "Kick Natural Decay.zor" gives "Kick_Natural_Decay_zor". */
juce::String toResourceName (const juce::String& fileName);

/** The ten factory presets, "Default" first. */
std::vector<ShippedPreset> buildFactoryPresetTable();

/** Writes exactly size bytes to target through a temporary file; true when target then holds them. */
bool writeFileAtomically (const juce::File& target, const void* data, size_t size);

/** Writes the embedded resource of fileName to target, replacing whatever is there. */
bool installEmbeddedResourceFile (const juce::String& fileName, const juce::File& target);

/** Brings the shipped presets on disk up to date with table and removes the ones an earlier
    installation wrote that are no longer shipped. A failed installation deletes nothing and
    leaves the marker as it was. Returns true when everything was done. */
bool installShippedPresets (const juce::File& presetRoot, const std::vector<ShippedPreset>& table);

} // namespace tavo
