#pragma once

#include <juce_core/juce_core.h>

namespace tavo::resources
{

/** Writes the ten factory preset files into folder; false when any of them could not be written. */
bool writeFactoryPresets (const juce::File& folder);

/** The text of one factory preset file, or an empty string for a name that is not a factory preset. */
juce::String factoryPresetText (const juce::String& fileName);

} // namespace tavo::resources
