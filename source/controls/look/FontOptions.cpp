/*
 * Builds font descriptions by value and turns them into juce::Font through toFont, which the
 * implicit conversion also calls. Each with-method copies the whole object and changes one field,
 * so options can be chained from a shared default without altering it; toFont then picks either
 * the name lookup or the attached typeface.
 */
#include "controls/look/FontOptions.h"
#include "controls/look/FallbackTypeface.h"

FontOptions::FontOptions (juce::String familyName, float fontHeight, int fontStyleFlags)
    : name (std::move (familyName)), height (fontHeight), styleFlags (fontStyleFlags)
{
}

FontOptions FontOptions::withName (juce::String newName) const
{
    auto copy = *this;
    copy.name = std::move (newName);
    return copy;
}

FontOptions FontOptions::withHeight (float newHeight) const
{
    auto copy = *this;
    copy.height = newHeight;
    return copy;
}

FontOptions FontOptions::withStyleFlags (int newStyleFlags) const
{
    auto copy = *this;
    copy.styleFlags = newStyleFlags;
    return copy;
}

FontOptions FontOptions::withTypeface (juce::Typeface::Ptr newTypeface) const
{
    auto copy = *this;
    copy.typeface = std::move (newTypeface);
    return copy;
}

FontOptions FontOptions::withFallbackEnabled (bool shouldFallBack) const
{
    auto copy = *this;
    copy.fallbackEnabled = shouldFallBack;
    return copy;
}

FontOptions::operator juce::Font() const
{
    return toFont (*this);
}

juce::Font toFont (const FontOptions& options)
{
    // Without a typeface, the name, height and all style flags, bold and italic included, go to
    // JUCE's name-and-style lookup.
    if (options.getTypeface() == nullptr)
        return juce::Font (options.getName(), options.getHeight(), options.getStyleFlags());

    // With fallback off, the attached typeface is used as it stands.
    const auto typeface = options.getFallbackEnabled() ? withSystemFallback (options.getTypeface())
                                                       : options.getTypeface();

    // Height and underline keep the attached typeface; bold and italic would not.
    auto font = juce::Font (typeface).withHeight (options.getHeight());
    // Only the underlined bit of the flags is read: flags bold | underlined give an underlined
    // font whose weight is the typeface's own.
    font.setUnderline ((options.getStyleFlags() & juce::Font::underlined) != 0);
    return font;
}
