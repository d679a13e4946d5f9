#pragma once

#include <juce_graphics/juce_graphics.h>

/** A description of a font: family name, height, style flags, an optional typeface that carries
    the glyphs, and whether other fonts may stand in for missing glyphs.

    JUCE 7 has no such type of its own. Every font of the window is described by one of these and
    turned into a juce::Font by toFont() alone: restyling a juce::Font afterwards (setBold,
    setStyleFlags, withStyle) would drop the attached typeface, and JUCE would then look the font
    up by name through the default look-and-feel, which in a plug-in ends at a system font.
*/
class FontOptions
{
public:
    FontOptions() = default;
    FontOptions (juce::String familyName, float fontHeight, int fontStyleFlags);

    const juce::String& getName() const noexcept          { return name; }
    float getHeight() const noexcept                       { return height; }
    int getStyleFlags() const noexcept                     { return styleFlags; }
    juce::Typeface::Ptr getTypeface() const noexcept       { return typeface; }

    /** Whether characters the typeface lacks may be drawn from an installed font. JUCE 7 never
        substitutes another font by itself: toFont() does it through a FallbackTypeface. */
    bool getFallbackEnabled() const noexcept               { return fallbackEnabled; }

    FontOptions withName (juce::String newName) const;
    FontOptions withHeight (float newHeight) const;
    FontOptions withStyleFlags (int newStyleFlags) const;
    FontOptions withTypeface (juce::Typeface::Ptr newTypeface) const;
    FontOptions withFallbackEnabled (bool shouldFallBack) const;

    /** The font these options describe (see toFont). Implicit, like JUCE 8's Font constructor
        from its options, so that widgets taking a juce::Font accept the options directly. */
    operator juce::Font() const;

private:
    juce::String name;
    float height = 14.0f;
    int styleFlags = juce::Font::plain;
    juce::Typeface::Ptr typeface;
    bool fallbackEnabled = true;
};

/** The one way from font options to a juce::Font.

    With a typeface attached, the font is made from that typeface and only given its height (and
    underline); the style flags are left to the typeface, which already is the bold or light cut.
    With fallback enabled, the attached typeface is wrapped so that characters it lacks are drawn
    from installed fonts (withSystemFallback); text it covers measures and draws as without.
    Without a typeface, the font is looked up by name and style as JUCE does.
*/
juce::Font toFont (const FontOptions& options);
