/*
 * Reads and replaces the plug-in's own binary XML document inside the state blob a host keeps. For
 * VST3 the blob is JUCE binary XML whose IComponent child holds the wrapper's bytes as base64
 * text; for LV2 it is Turtle text whose quoted string property holds them. getWrappedBytes pulls
 * the wrapper's bytes out of either container, and getBinaryXmlSize marks where the document ends
 * within them. The readers keep only that leading document. The writers put new bytes in its
 * place, keep the wrapper's tail, and re-encode into the same container.
 */
#include "WrappedState.h"

#include <cstdlib>

namespace tavo::host
{

namespace
{
    // The root tag of the host's VST3 state, and the child whose text is the component state, as
    // both reading and writing look them up.
    constexpr const char* vst3Root = "VST3PluginState";
    constexpr const char* vst3Component = "IComponent";

    /** The size of the binary XML document at the start of data: an eight-byte header whose second
        int counts the text and its terminating zero. Zero when data does not start with one. */
    size_t getBinaryXmlSize (const juce::MemoryBlock& data)
    {
        // The first four bytes, read little-endian, must equal this value or the data counts as
        // holding no document.
        constexpr int magic = 0x21324356;

        // Fewer than eight bytes cannot hold the header, so such data counts as holding no
        // document.
        if (data.getSize() < 8 || juce::ByteOrder::littleEndianInt (data.getData()) != (juce::uint32) magic)
            return 0;

        const auto textSize = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data.getData()) + 4);
        // getSize() is at least 8 here, so the subtraction cannot wrap. For example, with 150
        // bytes and a text size of 100 the document takes 108 bytes and the wrapper's tail the
        // other 42; a text size of 145 exceeds the 142 available and gives 0.
        return textSize <= data.getSize() - 8 ? 8 + textSize : 0;
    }

    /** Where the LV2 state's string property holds the document's text: the range between its quotes. */
    juce::Range<int> findLv2StateText (const juce::String& turtle)
    {
        // The property is matched by its prefixed name up to the closing angle bracket, with the
        // prefix taken from TAVO_LV2_URI.
        const auto property = juce::String (std::getenv ("TAVO_LV2_URI")) + ":StateString>";
        const auto at = turtle.indexOf (property);

        if (at < 0)
            return {};

        const auto open = turtle.indexOfChar (at + property.length(), '"');
        // The value runs to the next quote; base64 text never contains one.
        const auto close = open < 0 ? -1 : turtle.indexOfChar (open + 1, '"');

        // The start is just past the opening quote and the end is at the closing one, so the range
        // holds only the encoded text; an opening quote at 10 and a closing one at 15 give 11 to
        // 15.
        return close < 0 ? juce::Range<int>() : juce::Range<int> (open + 1, close);
    }

    juce::MemoryBlock decode (const juce::String& text)
    {
        juce::MemoryBlock bytes;
        // Text that is not valid base64 gives an empty block, which the callers treat as no
        // document.
        return bytes.fromBase64Encoding (text) ? bytes : juce::MemoryBlock();
    }

    juce::MemoryBlock getWrappedBytes (Format format, const juce::MemoryBlock& hostState)
    {
        if (format == Format::vst3)
        {
            const auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
            // Only an IComponent child of a VST3PluginState root counts; any other outer document
            // gives nothing.
            const auto* component = outer != nullptr && outer->hasTagName (vst3Root) ? outer->getChildByName (vst3Component)
                                                                                     : nullptr;
            return component != nullptr ? decode (component->getAllSubText()) : juce::MemoryBlock();
        }

        const auto turtle = hostState.toString();
        const auto range = findLv2StateText (turtle);
        // An LV2 state without the property, or with an empty value, yields no bytes.
        return range.isEmpty() ? juce::MemoryBlock() : decode (turtle.substring (range.getStart(), range.getEnd()));
    }
} // namespace

juce::MemoryBlock WrappedState::getDocumentBytes (Format format, const juce::MemoryBlock& hostState)
{
    const auto wrapped = getWrappedBytes (format, hostState);
    const auto size = getBinaryXmlSize (wrapped);
    // A size of 0, whether from no header or a text size too large, gives an empty block;
    // otherwise only the document's prefix is kept and the wrapper's tail is dropped.
    return juce::MemoryBlock (wrapped.getData(), size);
}

std::unique_ptr<juce::XmlElement> WrappedState::getDocument (Format format, const juce::MemoryBlock& hostState)
{
    const auto bytes = getDocumentBytes (format, hostState);
    return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
}

juce::MemoryBlock WrappedState::withDocumentBytes (Format format, const juce::MemoryBlock& hostState,
                                                   const juce::MemoryBlock& documentBytes)
{
    const auto wrapped = getWrappedBytes (format, hostState);
    const auto documentSize = getBinaryXmlSize (wrapped);

    // A state holding no document is not given one, so the caller gets an empty block instead.
    if (documentSize == 0)
        return {};

    // The wrapper's own data after the document stays as it was.
    auto replaced = documentBytes;
    // For example, with 150 wrapped bytes and a 108-byte document, the 42 tail bytes follow the
    // new document whatever its length.
    replaced.append (static_cast<const char*> (wrapped.getData()) + documentSize, wrapped.getSize() - documentSize);

    if (format == Format::vst3)
    {
        auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        auto* component = outer->getChildByName (vst3Component);
        // The old text is removed first so the new base64 replaces it rather than joining it;
        // other children and attributes are left as they were.
        component->deleteAllTextElements();
        component->addTextElement (replaced.toBase64Encoding());

        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*outer, result);
        return result;
    }

    const auto turtle = hostState.toString();
    const auto range = findLv2StateText (turtle);
    // Only the quoted value is swapped, so the rest of the Turtle stays byte for byte the same;
    // getNumBytesAsUTF8 leaves out the terminating zero.
    const auto result = turtle.replaceSection (range.getStart(), range.getLength(), replaced.toBase64Encoding());
    return juce::MemoryBlock (result.toRawUTF8(), result.getNumBytesAsUTF8());
}

juce::MemoryBlock WrappedState::withDocument (Format format, const juce::MemoryBlock& hostState,
                                              const juce::XmlElement& document)
{
    juce::MemoryBlock bytes;
    // The document is serialised to JUCE's binary XML form first, so it takes the same path as raw
    // bytes.
    juce::AudioProcessor::copyXmlToBinary (document, bytes);
    return withDocumentBytes (format, hostState, bytes);
}

} // namespace tavo::host
