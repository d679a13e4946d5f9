/*
 * Asks typefaceForFont first, then montserratMediumTypeface, and falls back to LookAndFeel_V4 only
 * when both return null.
 */
#include "controls/look/ZorGlobalLNF.h"
#include "controls/look/EmbeddedTypefaces.h"

juce::Typeface::Ptr ZorGlobalLNF::getTypefaceForFont (const juce::Font& font)
{
    if (auto typeface = typefaceForFont (font))
        return typeface;

    if (auto typeface = montserratMediumTypeface())
        return typeface;

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}
