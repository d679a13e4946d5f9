/*
 * Decides glyph coverage by comparing a character's outline and advance with those of the
 * typeface's missing-glyph shape.
 */
#include "controls/look/GlyphCoverage.h"

namespace
{

/** A noncharacter: no font maps it, so every typeface draws its missing-glyph shape for it. */
constexpr juce::juce_wchar unmappedCharacter = 0xffff;

struct GlyphShape
{
    juce::Path outline;
    float advance = 0.0f;
};

GlyphShape shapeOf (juce::Typeface& typeface, juce::juce_wchar character)
{
    const auto text = juce::String::charToString (character);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (text, glyphs, offsets);

    GlyphShape shape;

    // No glyph or no second offset leaves an empty outline and a zero advance. That result is then
    // compared like any other shape.
    if (glyphs.isEmpty() || offsets.size() < 2)
        return shape;

    typeface.getOutlineForGlyph (glyphs.getFirst(), shape.outline);
    shape.advance = offsets[1] - offsets[0];
    return shape;
}

} // namespace

bool typefaceHasGlyph (juce::Typeface& typeface, juce::juce_wchar character)
{
    // Besides whitespace, the controls below 0x20 and DEL with the controls up to 0x9f count as
    // covered without any glyph being loaded.
    if (juce::CharacterFunctions::isWhitespace (character) || character < 0x20 || (character >= 0x7f && character < 0xa0))
        return true;

    const auto shape = shapeOf (typeface, character);
    const auto missing = shapeOf (typeface, unmappedCharacter);

    return shape.outline != missing.outline || shape.advance != missing.advance;
}
