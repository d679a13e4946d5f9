#pragma once

#include "controls/look/SystemFallbackFonts.h"

#include <mutex>
#include <unordered_map>

/** A typeface that draws with another typeface and takes the glyphs that one lacks from
    installed typefaces.

    JUCE 7 draws a character the font's typeface lacks as that typeface's missing-glyph box. This
    typeface answers for its primary typeface: text the primary covers is measured, laid out and
    drawn by the primary itself, unchanged to the bit; each character it lacks is drawn from the
    first installed typeface that has it (see SystemFallbackFonts), at the same height (every
    typeface here is normalised to a height of 1) and on the same baseline. A character no
    installed typeface has is left to the primary, which draws its box as before.

    Because the typeface sits in the font, every JUCE text path takes it: Graphics::drawText and
    drawFittedText, GlyphArrangement, Label and TextEditor. It carries the primary's name, so
    fonts made from it report the same family, and the primary's style with " with fallback"
    added, so they report the same boldness yet compare unequal to fonts of the primary alone:
    JUCE 7 caches laid-out text and rendered glyphs by a font's family, style and height, not by
    its typeface, and text drawn with and without fallback must never share those entries.

    Which characters need a stand-in, and which typeface stands in, is worked out once per
    character and kept; later paints only look it up.
*/
class FallbackTypeface final : public juce::Typeface
{
public:
    FallbackTypeface (juce::Typeface::Ptr primaryTypeface, SystemFallbackFonts& fallbackFonts);

    const juce::Typeface::Ptr& getPrimary() const noexcept     { return primary; }

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isHinted() const override;
    bool isSuitableForFont (const juce::Font& font) const override;

    /** The glyph number given to a character drawn by a stand-in: far above any glyph number of
        the primary, so that a glyph number alone tells which of the two draws it. */
    static int standInGlyphNumber (juce::juce_wchar character) noexcept;

private:
    struct StandIn
    {
        juce::Typeface::Ptr typeface;   // null: the primary draws the character
        int glyph = 0;
        float advance = 0.0f;
    };

    StandIn standInFor (juce::juce_wchar character);
    StandIn findStandIn (juce::juce_wchar character) const;
    StandIn standInForGlyph (int glyphNumber);
    bool primaryDrawsAll (const juce::String& text);

    const juce::Typeface::Ptr primary;
    SystemFallbackFonts& fallbacks;

    std::mutex lock;
    std::unordered_map<juce::juce_wchar, StandIn> standIns;
};

/** The typeface with system fallback for a primary typeface: one per primary, made on first
    request and kept (with the primary) until the process ends. Null stays null, and a typeface
    that already falls back is returned as it is. */
juce::Typeface::Ptr withSystemFallback (const juce::Typeface::Ptr& primary);
