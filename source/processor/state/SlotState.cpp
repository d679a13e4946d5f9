/*
 * Edits and converts the parameter-tree form of a slot state, whose PARAM children carry an id and
 * a value in real units. stateTreeFromBlob parses binary XML within the slot size limit, builds a
 * ValueTree and strips isStateA and Bypass; blobFromTree writes a tree back. The helpers between
 * them remove, copy or reset PARAMs by id, swap unreadable values for live ones, and read one
 * tracked parameter normalised to 0..1. copyParamById always removes the destination's matches
 * first, so afterwards the destination holds at most one PARAM of that id.
 */
#include "processor/state/SlotState.h"
#include "processor/state/StateXml.h"

#include <cmath>

namespace tavo
{

namespace
{
    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };
    const juce::Identifier isStateAProperty { "isStateA" };

    bool isParamWithId (const juce::ValueTree& child, const juce::String& id)
    {
        return child.hasType (paramType) && child.getProperty (idProperty).toString() == id;
    }

    void resetParamsRecursively (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
    {
        // Descends into every child, PARAMs included, so nested PARAMs are reset too.
        for (auto child : tree)
        {
            if (child.hasType (paramType))
            {
                if (auto* param = parameters.getParameter (child.getProperty (idProperty).toString()))
                {
                    const auto& range = param->getNormalisableRange();
                    const auto normalised = juce::jlimit (0.0f, 1.0f, param->getDefaultValue());
                    // The default is clamped, converted to real units and snapped to a legal
                    // value, since the tree stores real-unit values, not normalised ones.
                    const auto value = range.snapToLegalValue (range.convertFrom0to1 (normalised));
                    child.setProperty (valueProperty, (double) value, nullptr);
                }
            }

            resetParamsRecursively (child, parameters);
        }
    }
} // namespace

void stripIsStateAAndBypass (juce::ValueTree& tree)
{
    tree.removeProperty (isStateAProperty, nullptr);
    removeParamById (tree, ParamIDs::bypass);
}

void removeParamById (juce::ValueTree& tree, const juce::String& id)
{
    // Walks backwards so that removing child i does not shift children still to be visited.
    for (auto i = tree.getNumChildren(); --i >= 0;)
        if (isParamWithId (tree.getChild (i), id))
            tree.removeChild (i, nullptr);
}

bool copyParamById (const juce::ValueTree& source, juce::ValueTree& destination, const juce::String& id)
{
    removeParamById (destination, id);

    // Only the first matching source PARAM is copied; later duplicates in the source are ignored.
    for (const auto& child : source)
    {
        if (isParamWithId (child, id))
        {
            destination.appendChild (child.createCopy(), nullptr);
            return true;
        }
    }

    return false;
}

void replaceNonFiniteParams (juce::ValueTree& tree, const juce::ValueTree& live)
{
    // Ids are collected first and replaced afterwards, so the tree is not changed while it is
    // iterated; duplicates collapse because copyParamById already removes every PARAM of an id.
    juce::StringArray ids;

    // The parameter tree reads a value exactly like this before handing it to the parameter; an
    // exponent too long for JUCE's reader counts as not finite, and is never read.
    for (const auto& child : tree)
        if (child.hasType (paramType) && child.hasProperty (valueProperty)
            && (hasOversizedExponent (child.getProperty (valueProperty).toString())
                || ! std::isfinite (static_cast<float> (child.getProperty (valueProperty)))))
            ids.addIfNotAlreadyThere (child.getProperty (idProperty).toString());

    // A PARAM that is simply missing would be set to its default; the live one keeps the value.
    for (const auto& id : ids)
        copyParamById (live, tree, id);
}

bool stateTreeFromBlob (const juce::MemoryBlock& blob, juce::ValueTree& out,
                        std::unique_ptr<juce::XmlElement>* xmlOut)
{
    auto xml = parseBinaryStateXml (blob, maxSlotStateBytes);

    if (xml == nullptr)
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);

    // A tree that cannot be built from the XML is rejected here, before anything is stripped or
    // handed out.
    if (! tree.isValid())
        return false;

    stripIsStateAAndBypass (tree);
    out = tree;

    // The parsed XML is handed out only on success, after the tree has been built from it.
    if (xmlOut != nullptr)
        *xmlOut = std::move (xml);

    return true;
}

juce::MemoryBlock blobFromTree (const juce::ValueTree& tree)
{
    juce::MemoryBlock blob;

    if (const auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);

    return blob;
}

void resetParamsToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    resetParamsRecursively (tree, parameters);
}

bool paramValueFromState (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters,
                          int index, float& out)
{
    if (! juce::isPositiveAndBelow (index, numTrackedParams))
        return false;

    const juce::String id (trackedParamOrder[(size_t) index]);

    for (const auto& child : tree)
    {
        if (! isParamWithId (child, id))
            continue;

        const auto value = parseValueWithUnit (child.getProperty (valueProperty).toString());

        // A known parameter converts the real-unit value to 0..1; for an unknown id the value is
        // taken as already normalised and only clamped, so 1.5 gives 1.0.
        if (auto* param = parameters.getParameter (id))
            out = juce::jlimit (0.0f, 1.0f, param->convertTo0to1 (value));
        else
            out = juce::jlimit (0.0f, 1.0f, value);

        // The first matching PARAM decides the value; later duplicates are not read.
        return true;
    }

    return false;
}

} // namespace tavo
