/*
 * Checks and decodes state data that comes from outside before JUCE parses it. parseBinaryStateXml
 * checks the size limits, the marker word and the declared length, cuts the text at its first zero
 * byte, requires valid UTF-8 and passes the text through isSafeStateXmlText before juce::parseXML;
 * any failed step gives null. decodeSizedBase64 checks the decimal size prefix against the limit
 * and against what the payload can hold before it decodes anything.
 */
#include "StateXml.h"

namespace tavo
{

namespace
{
    constexpr juce::uint32 binaryXmlMagic = 0x21324356;   // juce::AudioProcessor's binary XML marker
    // The header is two little-endian 32-bit words: the marker, then the declared text length. The
    // text starts right after them.
    constexpr size_t binaryXmlHeaderBytes = 8;
} // namespace

bool isSafeStateXmlText (const juce::String& text)
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return false;

    int tags = 0;

    // Counts every "<" in the text, not only element starts, and stops as soon as the count passes
    // the limit: with 512, the 513th "<" refuses the text.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() == '<' && ++tags > maxStateXmlTags)
            return false;

    return true;
}

std::unique_ptr<juce::XmlElement> parseBinaryStateXml (const void* data, size_t sizeInBytes, size_t maxBytes)
{
    // The block must be larger than the header, so exactly 8 bytes, with no text at all, is
    // refused.
    if (data == nullptr || sizeInBytes <= binaryXmlHeaderBytes || sizeInBytes > maxBytes)
        return {};

    if (juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return {};

    const auto declaredLength = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declaredLength == 0)
        return {};

    const auto* textStart = static_cast<const char*> (data) + binaryXmlHeaderBytes;
    // Takes the smaller of the bytes present and the declared length, so a large declared length
    // cannot read past the block: a 100-byte block declaring 500 gives 92 bytes.
    auto textLength = std::min (sizeInBytes - binaryXmlHeaderBytes, declaredLength);

    // The writer ends the text with a zero byte; the text stops at the first one, as in JUCE's reader.
    for (size_t i = 0; i < textLength; ++i)
    {
        if (textStart[i] == 0)
        {
            textLength = i;
            break;
        }
    }

    // A zero byte at the very start leaves an empty text, which is refused here.
    if (textLength == 0 || ! juce::CharPointer_UTF8::isValidString (textStart, (int) textLength))
        return {};

    const auto text = juce::String::fromUTF8 (textStart, (int) textLength);

    if (! isSafeStateXmlText (text))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> parseBinaryStateXml (const juce::MemoryBlock& block, size_t maxBytes)
{
    return parseBinaryStateXml (block.getData(), block.getSize(), maxBytes);
}

std::optional<juce::MemoryBlock> decodeSizedBase64 (const juce::String& text, size_t maxBytes)
{
    const auto trimmed = text.trim();
    const auto dot = trimmed.indexOfChar ('.');

    // Needs between one and ten digits before the ".", so the prefix is never empty and always
    // fits in a 64-bit integer.
    if (dot < 1 || dot > 10)
        return {};

    const auto prefix = trimmed.substring (0, dot);

    if (! prefix.containsOnly ("0123456789"))
        return {};

    const auto declaredSize = (juce::uint64) prefix.getLargeIntValue();
    const auto payloadChars = (juce::uint64) (trimmed.length() - dot - 1);

    // Every character after the "." carries six bits; a size beyond that cannot be what was encoded.
    if (declaredSize > maxBytes || declaredSize > (payloadChars * 6) / 8)
        return {};

    juce::MemoryBlock block;

    // fromBase64Encoding reads the size prefix itself, so it gets the whole trimmed text and not
    // just the payload. With "12." followed by 16 characters, those hold at most 12 bytes, so 12
    // passes the check above and 13 would not.
    if (! block.fromBase64Encoding (trimmed))
        return {};

    return block;
}

} // namespace tavo
