#pragma once

#include "HostedPlugin.h"

#include <memory>

namespace tavo::host
{

/** The plug-in's own state document inside the state a host keeps for it. The VST3 wrapper
    appends its private data to the document, and JUCE's VST3 host keeps that as the component
    state, as text, inside an XML document of its own; the LV2 wrapper stores the document as text
    (JUCE's size-prefixed encoding) in one string property of an LV2 state, which JUCE's LV2 host
    keeps as Turtle. A host can only save and restore these blobs whole: these functions reach
    into them the way a session file on disk could be edited.
*/
struct WrappedState
{
    /** The document's bytes (JUCE's binary XML form) inside a host state; empty when not found. */
    static juce::MemoryBlock getDocumentBytes (Format, const juce::MemoryBlock& hostState);

    /** The document inside a host state, parsed; null when not found. */
    static std::unique_ptr<juce::XmlElement> getDocument (Format, const juce::MemoryBlock& hostState);

    /** A host state like the given one, holding the given bytes in place of the document; whatever
        the wrapper added to the document is kept. Empty when the host state has no document. */
    static juce::MemoryBlock withDocumentBytes (Format, const juce::MemoryBlock& hostState,
                                                const juce::MemoryBlock& documentBytes);

    /** The same, with a document in JUCE's binary XML form. */
    static juce::MemoryBlock withDocument (Format, const juce::MemoryBlock& hostState, const juce::XmlElement& document);
};

} // namespace tavo::host
