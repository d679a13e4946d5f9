/*
 * Builds this machine's family search order and finds, for each character and style, the first
 * family whose typeface draws it. typefaceFor answers from the found map when it can; otherwise it
 * runs search and stores the result even when it is null, so a missing character is looked for
 * only once. search walks the families in order, reuses typefaces held in kept, and loads the
 * others only to test them, keeping just those that have the glyph.
 */
#include "controls/look/SystemFallbackFonts.h"
#include "controls/look/GlyphCoverage.h"

namespace
{

/** Families with wide coverage, looked at before the rest, in this order, when installed. */
constexpr const char* wellCoveringFamilies[] = {
    "DejaVu Sans",
    "Noto Sans",
    "Noto Sans CJK SC",
    "Noto Sans CJK JP",
    "Noto Sans Symbols",
    "Noto Sans Symbols2",
    "Droid Sans Fallback",
    "WenQuanYi Zen Hei",
    "FreeSans",
};

// The order is the default sans-serif family if it is installed, then the installed families of
// the wide-coverage list, then every other installed family; addIfNotAlreadyThere keeps each
// family once, so each family stays at its earliest place.
juce::StringArray familiesOfThisMachine()
{
    const auto installed = juce::Font::findAllTypefaceNames();
    juce::StringArray order;

    if (auto defaultSans = juce::Font::getDefaultTypefaceForFont (juce::Font (juce::Font::getDefaultSansSerifFontName(),
                                                                              12.0f, juce::Font::plain)))
        if (installed.contains (defaultSans->getName()))
            order.add (defaultSans->getName());

    for (const auto* family : wellCoveringFamilies)
        if (installed.contains (family))
            order.addIfNotAlreadyThere (family);

    for (const auto& family : installed)
        order.addIfNotAlreadyThere (family);

    return order;
}

juce::Typeface::Ptr loadTypeface (const juce::String& family, const juce::String& style)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (juce::Font (family, style, 12.0f));

    // A family that cannot be opened comes back without a name.
    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;

    return typeface;
}

} // namespace

SystemFallbackFonts::SystemFallbackFonts (juce::StringArray familiesInSearchOrder)
    : families (std::move (familiesInSearchOrder))
{
}

SystemFallbackFonts& SystemFallbackFonts::ofThisMachine()
{
    // Never released: fonts that hold typefaces from here may be drawn until the very end.
    static auto* const fonts = new SystemFallbackFonts (familiesOfThisMachine());
    return *fonts;
}

juce::Typeface::Ptr SystemFallbackFonts::typefaceFor (juce::juce_wchar character, const juce::String& style)
{
    // The lock is held through the whole search, so a second caller asking for the same key waits
    // and then finds the stored answer.
    const std::lock_guard<std::mutex> guard (lock);
    const auto key = std::make_pair (character, style);

    if (const auto known = found.find (key); known != found.end())
        return known->second;

    auto typeface = search (character, style);
    found.emplace (key, typeface);
    return typeface;
}

juce::Typeface::Ptr SystemFallbackFonts::search (juce::juce_wchar character, const juce::String& style)
{
    for (const auto& family : families)
    {
        const auto styles = juce::Font::findAllTypefaceStyles (family);

        if (styles.isEmpty())
            continue;

        // A family without the text's style falls back to its first listed style; e.g. "Bold"
        // asked of a family listing only "Regular" and "Italic" loads "Regular".
        const auto key = std::make_pair (family, styles.contains (style) ? style : styles[0]);

        if (const auto loaded = kept.find (key); loaded != kept.end())
        {
            if (typefaceHasGlyph (*loaded->second, character))
                return loaded->second;

            // A typeface already held that lacks the character is not loaded again; the search
            // moves on to the next family.
            continue;
        }

        // A loaded typeface without the glyph is not kept, so the next character that reaches this
        // family loads it again.
        if (auto typeface = loadTypeface (key.first, key.second); typeface != nullptr && typefaceHasGlyph (*typeface, character))
        {
            kept.emplace (key, typeface);
            return typeface;
        }
    }

    return nullptr;
}
