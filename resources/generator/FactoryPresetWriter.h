#pragma once

#include <juce_core/juce_core.h>

namespace tavo::resources
{

/** Writes the ten factory preset files into folder; false when any of them could not be written. */
bool writeFactoryPresets (const juce::File& folder);

} // namespace tavo::resources
