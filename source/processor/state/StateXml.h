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
    (which the parser would expand, taking time and memory far beyond the text's size), it holds
    none of the constructs hasXmlParserTrap finds, and it holds at most maxStateXmlTags "<"
    characters. The parser recurses once per nested element and every level starts at a "<", so
    that count bounds its depth whatever the nesting. */
bool isSafeStateXmlText (const juce::String& text);

/** True when text holds a construct JUCE's XML parser mishandles: a processing instruction ("<?")
    anywhere but in an XML declaration at the start, on which the parser loops for ever when text
    follows it inside an element, or a "&" that starts neither a character reference ("&#65;",
    "&#x41;") nor one of the five entities XML predefines ("&amp;", "&lt;", ...). The parser reads
    past the end of the text after an unterminated character reference, and parses the name of an
    entity it does not know as markup. Nothing the plug-in writes holds any of these. */
bool hasXmlParserTrap (const juce::String& text);

/** True when the bytes are well-formed UTF-8 (RFC 3629): no overlong forms, surrogates or values
    beyond U+10FFFF. JUCE's own check lets overlong forms through, and its strings count the bytes
    of a character by its value but copy them as they stand, so such text makes them write past
    the memory they hold. */
bool isWellFormedUtf8 (const char* text, size_t numBytes);

/** Reads JUCE's binary XML form (as written by juce::AudioProcessor::copyXmlToBinary) like
    juce::AudioProcessor::getXmlFromBinary does, but refuses data larger than maxBytes, text that is
    not well-formed UTF-8 and text that fails isSafeStateXmlText. Returns null for anything refused. */
std::unique_ptr<juce::XmlElement> parseBinaryStateXml (const void* data, size_t sizeInBytes, size_t maxBytes);

std::unique_ptr<juce::XmlElement> parseBinaryStateXml (const juce::MemoryBlock& block, size_t maxBytes);

/** The value of a number attribute of an untrusted document, as XmlElement::getDoubleAttribute
    reads it, or fallback when the attribute is missing or holds an exponent hasOversizedExponent
    finds: JUCE's reader accumulates the exponent in an int, which overflows (undefined behaviour;
    it wraps, so "2e4294967297" would read as 20). */
double readDoubleAttribute (const juce::XmlElement& element, const juce::String& name, double fallback);

/** True when text holds an "e" or "E", with or without a sign, followed by more than nine
    significant digits: an exponent JUCE's number reader cannot take without overflowing. */
bool hasOversizedExponent (const juce::String& text);

/** Decodes JUCE's size-prefixed text encoding (juce::MemoryBlock::toBase64Encoding). The size
    before the "." must be plain decimal digits, no larger than the text after the "." can hold and
    no larger than maxBytes; anything else gives nothing. */
std::optional<juce::MemoryBlock> decodeSizedBase64 (const juce::String& text, size_t maxBytes);

} // namespace tavo
