/*
 * Makes the four embedded typefaces from BinaryData, each only once, inside a function-local
 * holder that is never freed, and builds JUCE font options from them. typefaceForFont and every
 * options getter first call preloadEmbeddedTypefaces, so all four exist before any one is used.
 * makeOptions combines a row's family name, style flags, its typeface when one could be made, and
 * the fallback flag each getter passes.
 */
#include "controls/look/EmbeddedTypefaces.h"

#include <BinaryData.h>

namespace
{

/** Makes a typeface from embedded font data, into a handle that is allocated once and never
    released, so the typeface outlives every window and every static that might still draw with
    it. The handle holds null when the data is not a font JUCE can read (it then has no name). */
const juce::Typeface::Ptr* makeTypefaceHolder (const char* data, int size)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);

    // A typeface without a name counts as unreadable data and is stored as null, so callers only
    // need to test for null.
    if (typeface != nullptr && typeface->getName().isEmpty())
        typeface = nullptr;

    // The heap holder keeps one reference for good; because it is never deleted, the typeface is
    // not destroyed during static destruction.
    return new juce::Typeface::Ptr (std::move (typeface));
}

/** One row of the font-option getters. */
struct FontOptionsRow
{
    // The family and the typeface are getters, called only when options are made, not when the row
    // is built.
    const juce::String& (*family)();
    int styleFlags;
    juce::Typeface::Ptr (*typeface)();
    bool fallbackEnabled;
};

FontOptions makeOptions (const FontOptionsRow& row, float height)
{
    preloadEmbeddedTypefaces();

    auto options = FontOptions (row.family(), height, row.styleFlags);

    // When the typeface is null, the options carry only the family name and the style flags.
    if (auto typeface = row.typeface())
        options = options.withTypeface (std::move (typeface));

    return options.withFallbackEnabled (row.fallbackEnabled);
}

} // namespace

juce::Typeface::Ptr montserratMediumTypeface()
{
    // Function-local static initialisation runs once even when threads race, so only one holder is
    // made; each call returns a new reference to the same typeface.
    static const auto* const holder = makeTypefaceHolder (BinaryData::MontserratMedium_ttf,
                                                          BinaryData::MontserratMedium_ttfSize);
    return *holder;
}

juce::Typeface::Ptr montserratLightTypeface()
{
    static const auto* const holder = makeTypefaceHolder (BinaryData::MontserratLight_ttf,
                                                          BinaryData::MontserratLight_ttfSize);
    return *holder;
}

juce::Typeface::Ptr montserratBoldTypeface()
{
    static const auto* const holder = makeTypefaceHolder (BinaryData::MontserratBold_ttf,
                                                          BinaryData::MontserratBold_ttfSize);
    return *holder;
}

juce::Typeface::Ptr jostBlackTypeface()
{
    static const auto* const holder = makeTypefaceHolder (BinaryData::JostBlack_ttf,
                                                          BinaryData::JostBlack_ttfSize);
    return *holder;
}

void preloadEmbeddedTypefaces()
{
    montserratMediumTypeface();
    montserratLightTypeface();
    montserratBoldTypeface();
    jostBlackTypeface();
}

juce::Typeface::Ptr typefaceForFont (const juce::Font& font)
{
    preloadEmbeddedTypefaces();

    // Substring tests on the lower-cased name. "Montserrat Light" gives Light, a bold "Montserrat"
    // gives Bold, "Jost" gives Jost Black, and an unrelated name such as "Arial" gives Medium.
    const auto name = font.getTypefaceName().toLowerCase();

    if (name.indexOf ("montserrat") >= 0)
    {
        // Light is tested before boldness, so a bold font named "Montserrat Light" still gets the
        // Light typeface.
        if (name.indexOf ("light") >= 0)
            return montserratLightTypeface();

        return font.isBold() ? montserratBoldTypeface() : montserratMediumTypeface();
    }

    if (name.indexOf ("jost") >= 0)
        return jostBlackTypeface();

    return montserratMediumTypeface();
}

const juce::String& fontFamilyMontserrat()
{
    // A function-local static, so the returned reference stays valid for as long as callers keep
    // it.
    static const juce::String name ("Montserrat");
    return name;
}

const juce::String& fontFamilyMontserratLight()
{
    static const juce::String name ("Montserrat Light");
    return name;
}

const juce::String& fontFamilyJost()
{
    static const juce::String name ("Jost");
    return name;
}

FontOptions montserratBoldOptions (float height)
{
    return makeOptions ({ fontFamilyMontserrat, juce::Font::bold, montserratBoldTypeface, true }, height);
}

FontOptions montserratLightOptions (float height)
{
    return makeOptions ({ fontFamilyMontserratLight, juce::Font::plain, montserratLightTypeface, true }, height);
}

FontOptions montserratMediumOptions (float height)
{
    return makeOptions ({ fontFamilyMontserrat, juce::Font::plain, montserratMediumTypeface, true }, height);
}

FontOptions jostOptions (float height)
{
    // Jost is the only regular getter with fallback off.
    return makeOptions ({ fontFamilyJost, juce::Font::plain, jostBlackTypeface, false }, height);
}

// The NoFallback getters match their counterparts except for the fallback flag.
FontOptions montserratBoldOptionsNoFallback (float height)
{
    return makeOptions ({ fontFamilyMontserrat, juce::Font::bold, montserratBoldTypeface, false }, height);
}

FontOptions montserratMediumOptionsNoFallback (float height)
{
    return makeOptions ({ fontFamilyMontserrat, juce::Font::plain, montserratMediumTypeface, false }, height);
}
