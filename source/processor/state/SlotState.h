#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ParameterLayout.h"

namespace tavo
{

/** The type of the parameter tree, and so the root of every slot state and preset. */
inline const juce::Identifier stateTreeType { "TAVOParams" };

/** Removes the "isStateA" property and every "Bypass" PARAM: a slot state never carries either. */
void stripIsStateAAndBypass (juce::ValueTree& tree);

/** Removes every PARAM child with the given id, from the last child to the first. */
void removeParamById (juce::ValueTree& tree, const juce::String& id);

/** Replaces the destination's PARAMs with that id by a copy of the source's first one; false when
    the source has none (the destination's are removed all the same). */
bool copyParamById (const juce::ValueTree& source, juce::ValueTree& destination, const juce::String& id);

/** Replaces every PARAM child whose "value" does not read as a finite number ("nan", "inf", or a
    number too large for a float) by the live tree's PARAM of that id, so that no such value can
    reach a parameter and the parameter keeps its live value. */
void replaceNonFiniteParams (juce::ValueTree& tree, const juce::ValueTree& live);

/** Reads a slot state from its binary XML form: the tree, stripped of "isStateA" and "Bypass";
    false for an empty, unsafe or unreadable blob or an invalid tree. When xmlOut
    is given it receives the XML as read (with its "LEARN_PROFILE"). */
bool stateTreeFromBlob (const juce::MemoryBlock& blob, juce::ValueTree& out,
                        std::unique_ptr<juce::XmlElement>* xmlOut = nullptr);

/** The tree in binary XML form (empty when it cannot be written). */
juce::MemoryBlock blobFromTree (const juce::ValueTree& tree);

/** Sets the "value" of every PARAM, at any depth, that names a parameter to its default. */
void resetParamsToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters);

/** The value of tracked parameter `index` in a state, normalised to 0..1; false when the index is
    outside 0..12 or the state has no PARAM for it. */
bool paramValueFromState (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters,
                          int index, float& out);

} // namespace tavo
