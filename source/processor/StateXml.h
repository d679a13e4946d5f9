#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace tavo
{

/** Limits on the state documents a host or the state clipboard hands us. A real session is a few
    kilobytes and a slot state about one; these leave ample room without letting hostile input
    make us allocate or recurse without bound. */
inline constexpr size_t maxSessionStateBytes = (size_t) 1 << 20;
inline constexpr size_t maxSlotStateBytes    = (size_t) 1 << 18;
inline constexpr int maxStateXmlTags         = 512;

/** True when XML text is safe to hand to JUCE's parser: it declares no document type or entities
    (which the parser would expand, taking time and memory far beyond the text's size) and it holds
    at most maxStateXmlTags "<" characters. The parser recurses once per nested element and every
    level starts at a "<", so that count bounds its depth whatever the nesting. */
bool isSafeStateXmlText (const juce::String& text);

/** Reads JUCE's binary XML form (as written by juce::AudioProcessor::copyXmlToBinary) like
    juce::AudioProcessor::getXmlFromBinary does, but refuses data larger than maxBytes, text that is
    not valid UTF-8 and text that fails isSafeStateXmlText. Returns null for anything refused. */
std::unique_ptr<juce::XmlElement> parseBinaryStateXml (const void* data, size_t sizeInBytes, size_t maxBytes);

std::unique_ptr<juce::XmlElement> parseBinaryStateXml (const juce::MemoryBlock& block, size_t maxBytes);

/** Decodes JUCE's size-prefixed text encoding (juce::MemoryBlock::toBase64Encoding). The size
    before the "." must be plain decimal digits, no larger than the text after the "." can hold and
    no larger than maxBytes; anything else gives nothing. */
std::optional<juce::MemoryBlock> decodeSizedBase64 (const juce::String& text, size_t maxBytes);

} // namespace tavo
