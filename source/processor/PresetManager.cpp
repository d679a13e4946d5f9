/*
 * Creates the preset folders under the user's application-data folder and maps preset paths onto
 * files there. When no usable folder exists, presetRoot and the two subfolders stay empty Files,
 * and resolvePresetFile then returns an empty File for every path.
 */
#include "PresetManager.h"

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state, const juce::String& productName)
    : apvts (state)
{
    const auto base = getApplicationDataFolder();

    // Without an application-data folder there is nowhere safe to put presets: do no file work.
    if (base == juce::File())
        return;

    presetRoot    = base.getChildFile ("Zorvik").getChildFile (productName).getChildFile ("Presets");
    factoryFolder = presetRoot.getChildFile ("Factory");
    userFolder    = presetRoot.getChildFile ("User");

    presetRoot.createDirectory();
    factoryFolder.createDirectory();
    userFolder.createDirectory();
}

juce::File PresetManager::getApplicationDataFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    // An empty path, a root folder, or a folder whose parent is not a directory counts as none, so
    // nothing is created at the top of a drive.
    if (folder.getFullPathName().isEmpty() || folder.isRoot() || ! folder.getParentDirectory().isDirectory())
        return {};

    return folder;
}

void PresetManager::setCallbacks (std::function<void (juce::XmlElement&)> newWriteCallback,
                                  std::function<void (const juce::XmlElement&)> newReadCallback)
{
    writeCallback = std::move (newWriteCallback);
    readCallback  = std::move (newReadCallback);
}

juce::File PresetManager::resolvePresetFile (const juce::String& presetPath) const
{
    if (presetRoot == juce::File() || presetPath.isEmpty())
        return {};

    // Joined as text with "/" and ".zor" added, so "Factory/Default" becomes
    // Presets/Factory/Default.zor under the product folder.
    return juce::File (presetRoot.getFullPathName() + "/" + presetPath + ".zor");
}

bool PresetManager::loadPresetFile (const juce::File&)
{
    // Preset files are not read yet.
    return false;
}
