/*
 * Checks and parses state data that comes from outside the plug-in. parseBinaryStateXml reads a
 * header (marker, then text length) and the text after it, and passes the text to juce::parseXML
 * only if it is well-formed UTF-8 and isSafeStateXmlText accepts it. isSafeStateXmlText relies on
 * hasXmlParserTrap, which in turn calls startsWithReference for each "&". readDoubleAttribute and
 * decodeSizedBase64 guard values read from a parsed document.
 */
#include "processor/state/StateXml.h"

#include <cstring>

namespace tavo
{

namespace
{
    constexpr juce::uint32 binaryXmlMagic = 0x21324356;   // juce::AudioProcessor's binary XML marker
    constexpr size_t binaryXmlHeaderBytes = 8;

    /** True when the text after a "&" is the rest of a character reference ("#65;", "#x41;") or of
        one of the five entities XML predefines ("amp;"), the only references the parser handles
        safely. */
    bool startsWithReference (juce::CharPointer_UTF8 p)
    {
        // p points just past the "&". The match ignores case, so "&AMP;" passes, and the ";" is
        // part of each name, so "&amp" without it does not.
        for (const auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), (int) std::strlen (name)) == 0)
                return true;

        if (*p != '#')
            return false;

        ++p;
        const auto hexadecimal = *p == 'x' || *p == 'X';

        if (hexadecimal)
            ++p;

        // first lets the final test refuse "&#;" and "&#x;", which hold no digits.
        const auto first = p;

        // At the end of the text *p is the terminating zero, so an unterminated "&#12" stops here
        // and returns false.
        while (hexadecimal ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : (*p >= '0' && *p <= '9'))
            ++p;

        return p != first && *p == ';';
    }
} // namespace

bool isSafeStateXmlText (const juce::String& text)
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY")
        || hasXmlParserTrap (text))
        return false;

    // Every "<" counts, closing tags and comments included: 300 elements with closing tags use 600
    // and are refused.
    int tags = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() == '<' && ++tags > maxStateXmlTags)
            return false;

    return true;
}

bool hasXmlParserTrap (const juce::String& text)
{
    auto rest = text.trimStart();

    if (rest.startsWith ("<?xml"))
    {
        const auto declarationEnd = rest.indexOf ("?>");

        if (declarationEnd < 0)
            return true;

        // Only the first declaration is skipped. startsWith is case-sensitive, so a leading
        // "<?XML" is not skipped and the "<?" test below catches it.
        rest = rest.substring (declarationEnd + 2);
    }

    if (rest.contains ("<?"))
        return true;

    for (auto p = rest.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() == '&' && ! startsWithReference (p))
            return true;

    return false;
}

bool isWellFormedUtf8 (const char* text, size_t numBytes)
{
    const auto* bytes = reinterpret_cast<const juce::uint8*> (text);
    size_t i = 0;

    while (i < numBytes)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The range of the second byte and the number of bytes, by lead byte.
        juce::uint8 low = 0x80, high = 0xbf;
        size_t length = 0;

        // Leads 0x80 to 0xc1 and above 0xf4 reach the final branch and are refused. The narrowed
        // second-byte ranges refuse overlong forms (0xe0, 0xf0), surrogates (0xed) and values
        // above U+10FFFF (0xf4).
        if (lead >= 0xc2 && lead <= 0xdf)         length = 2;
        else if (lead == 0xe0)                    { length = 3; low = 0xa0; }
        else if (lead == 0xed)                    { length = 3; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)    length = 3;
        else if (lead == 0xf0)                    { length = 4; low = 0x90; }
        else if (lead == 0xf4)                    { length = 4; high = 0x8f; }
        else if (lead >= 0xf1 && lead <= 0xf3)    length = 4;
        else                                      return false;

        // The length test comes first, so bytes[i + 1] is read only when the whole sequence lies
        // in the buffer. For example, lead 0xe2 with two bytes left fails here.
        if (numBytes - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;

        for (size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

        i += length;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseBinaryStateXml (const void* data, size_t sizeInBytes, size_t maxBytes)
{
    if (data == nullptr || sizeInBytes <= binaryXmlHeaderBytes || sizeInBytes > maxBytes)
        return {};

    if (juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return {};

    const auto declaredLength = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declaredLength == 0)
        return {};

    const auto* textStart = static_cast<const char*> (data) + binaryXmlHeaderBytes;
    // The shorter of the declared length and what the block holds is used: a 20-byte block
    // declaring 15 gives 12 bytes, one declaring 5 gives 5.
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

    if (textLength == 0 || ! isWellFormedUtf8 (textStart, textLength))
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

double readDoubleAttribute (const juce::XmlElement& element, const juce::String& name, double fallback)
{
    if (! element.hasAttribute (name))
        return fallback;

    const auto text = element.getStringAttribute (name);
    return hasOversizedExponent (text) ? fallback : text.getDoubleValue();
}

bool hasOversizedExponent (const juce::String& text)
{
    // Each "e" or "E" is tested, not only one inside a number, so any letter "e" followed by ten
    // digits also counts.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c != 'e' && c != 'E')
            continue;

        auto digits = p;

        if (*digits == '+' || *digits == '-')
            ++digits;

        // Leading zeros are not counted: "1e0000000001" passes, while "1e1234567890" has ten
        // significant digits and is caught.
        while (*digits == '0')
            ++digits;

        int count = 0;

        while (*digits >= '0' && *digits <= '9')
        {
            ++digits;

            if (++count > 9)
                return true;
        }
    }

    return false;
}

std::optional<juce::MemoryBlock> decodeSizedBase64 (const juce::String& text, size_t maxBytes)
{
    const auto trimmed = text.trim();
    const auto dot = trimmed.indexOfChar ('.');

    // One to ten decimal digits always fit in the 64-bit value getLargeIntValue returns.
    if (dot < 1 || dot > 10)
        return {};

    const auto prefix = trimmed.substring (0, dot);

    if (! prefix.containsOnly ("0123456789"))
        return {};

    const auto declaredSize = (juce::uint64) prefix.getLargeIntValue();
    // Example: "3.AAAA" has four payload characters, room for 4 x 6 / 8 = 3 bytes, so a declared
    // size of 3 passes and 4 is refused.
    const auto payloadChars = (juce::uint64) (trimmed.length() - dot - 1);

    // Every character after the "." carries six bits; a size beyond that cannot be what was encoded.
    if (declaredSize > maxBytes || declaredSize > (payloadChars * 6) / 8)
        return {};

    juce::MemoryBlock block;

    if (! block.fromBase64Encoding (trimmed))
        return {};

    return block;
}

} // namespace tavo
