#include "controls/look/FallbackTypeface.h"
#include "controls/look/GlyphCoverage.h"

#include <map>

namespace
{

constexpr int firstStandInGlyph = 0x40000000;

juce::String styleWithFallback (const juce::Typeface& primary)
{
    // For example, a primary styled "Bold" gives "Bold with fallback".
    return primary.getStyle() + " with fallback";
}

} // namespace

// The base is built by reading primaryTypeface before the member takes it by move. Base classes
// are always initialised before members, so this order holds. The primary must not be null;
// withSystemFallback filters null out.
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr primaryTypeface, SystemFallbackFonts& fallbackFonts)
    : juce::Typeface (primaryTypeface->getName(), styleWithFallback (*primaryTypeface)),
      primary (std::move (primaryTypeface)),
      fallbacks (fallbackFonts)
{
}

int FallbackTypeface::standInGlyphNumber (juce::juce_wchar character) noexcept
{
    return firstStandInGlyph + (int) character;
}

float FallbackTypeface::getAscent() const                  { return primary->getAscent(); }
float FallbackTypeface::getDescent() const                 { return primary->getDescent(); }
float FallbackTypeface::getHeightToPointsFactor() const    { return primary->getHeightToPointsFactor(); }
bool FallbackTypeface::isHinted() const                    { return primary->isHinted(); }

bool FallbackTypeface::isSuitableForFont (const juce::Font& font) const
{
    return primary->isSuitableForFont (font);
}

//==============================================================================
FallbackTypeface::StandIn FallbackTypeface::findStandIn (juce::juce_wchar character) const
{
    StandIn standIn;

    // An empty StandIn, with a null typeface, means the primary draws the character itself.
    if (typefaceHasGlyph (*primary, character))
        return standIn;

    auto typeface = fallbacks.typefaceFor (character, primary->getStyle());

    if (typeface == nullptr)
        return standIn;

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions (juce::String::charToString (character), glyphs, offsets);

    if (glyphs.size() != 1 || offsets.size() != 2)
        return standIn;

    standIn.typeface = std::move (typeface);
    standIn.glyph = glyphs.getFirst();
    // The advance is that glyph's width at height 1; offsets 0 and 0.6 give 0.6.
    standIn.advance = offsets[1] - offsets[0];
    return standIn;
}

FallbackTypeface::StandIn FallbackTypeface::standInFor (juce::juce_wchar character)
{
    // The lock guards standIns. findStandIn runs while it is held, so two threads never search for
    // the same character at once.
    const std::lock_guard<std::mutex> guard (lock);

    if (const auto known = standIns.find (character); known != standIns.end())
        return known->second;

    // Empty results are stored too, so a character the primary draws is never searched again.
    return standIns.emplace (character, findStandIn (character)).first->second;
}

FallbackTypeface::StandIn FallbackTypeface::standInForGlyph (int glyphNumber)
{
    // Numbers below the base are the primary's own glyphs.
    if (glyphNumber < firstStandInGlyph)
        return {};

    return standInFor ((juce::juce_wchar) (glyphNumber - firstStandInGlyph));
}

bool FallbackTypeface::primaryDrawsAll (const juce::String& text)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        if (standInFor (t.getAndAdvance()).typeface != nullptr)
            return false;

    return true;
}

//==============================================================================
float FallbackTypeface::getStringWidth (const juce::String& text)
{
    if (primaryDrawsAll (text))
        return primary->getStringWidth (text);

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    // The last offset is the right edge of the final glyph, which is the string's total width.
    return offsets.getLast();
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    if (primaryDrawsAll (text))
    {
        primary->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    // Runs of characters the primary draws go to the primary whole, so that they keep its
    // kerning; each character with a stand-in is placed after them with the stand-in's advance.
    xOffsets.add (0.0f);
    auto x = 0.0f;

    auto addPrimaryRun = [&] (juce::String::CharPointerType start, juce::String::CharPointerType end)
    {
        if (start == end)
            return;

        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        primary->getGlyphPositions (juce::String (start, end), runGlyphs, runOffsets);

        glyphs.addArray (runGlyphs);

        for (int i = 1; i < runOffsets.size(); ++i)
            xOffsets.add (x + runOffsets[i]);

        x += runOffsets.getLast();
    };

    auto runStart = text.getCharPointer();

    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto here = t;
        const auto character = t.getAndAdvance();
        const auto standIn = standInFor (character);

        if (standIn.typeface == nullptr)
            continue;

        addPrimaryRun (runStart, here);
        runStart = t;

        glyphs.add (standInGlyphNumber (character));
        x += standIn.advance;
        xOffsets.add (x);
    }

    // The trailing run reaches the end of the text; an empty run adds nothing.
    addPrimaryRun (runStart, text.getCharPointer().findTerminatingNull());
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    if (const auto standIn = standInForGlyph (glyphNumber); standIn.typeface != nullptr)
        return standIn.typeface->getOutlineForGlyph (standIn.glyph, path);

    return primary->getOutlineForGlyph (glyphNumber, path);
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    if (const auto standIn = standInForGlyph (glyphNumber); standIn.typeface != nullptr)
        return standIn.typeface->getEdgeTableForGlyph (standIn.glyph, transform, fontHeight);

    return primary->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
}

//==============================================================================
juce::Typeface::Ptr withSystemFallback (const juce::Typeface::Ptr& primary)
{
    // Null stays null, and a FallbackTypeface is not wrapped a second time.
    if (primary == nullptr || dynamic_cast<FallbackTypeface*> (primary.get()) != nullptr)
        return primary;

    // Never released, like the embedded typefaces the window's fonts are made from.
    static auto* const wrappers = new std::map<const juce::Typeface*, juce::Typeface::Ptr>();
    static std::mutex wrappersLock;

    const std::lock_guard<std::mutex> guard (wrappersLock);
    // operator[] inserts a null Ptr on first request, which the test below replaces with a new
    // wrapper.
    auto& wrapper = (*wrappers)[primary.get()];

    if (wrapper == nullptr)
        wrapper = new FallbackTypeface (primary, SystemFallbackFonts::ofThisMachine());

    return wrapper;
}
