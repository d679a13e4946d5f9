#pragma once

#include "controls/look/FontOptions.h"

/*  The four typefaces compiled into the plug-in, and the font options the window draws with.

    Each typeface is made from its embedded font data on first use and kept until the process
    ends; the accessors hand out new references to it, or null when the data cannot be read as a
    font. Safe to call from any thread.
*/

juce::Typeface::Ptr montserratMediumTypeface();
juce::Typeface::Ptr montserratLightTypeface();
juce::Typeface::Ptr montserratBoldTypeface();
juce::Typeface::Ptr jostBlackTypeface();

/** Makes sure all four typefaces exist (Medium, Light, Bold, Jost Black, in this order). */
void preloadEmbeddedTypefaces();

/** The embedded typeface for a font looked up by name: the name, compared in lower case, picks
    Montserrat Light ("montserrat" and "light"), Bold ("montserrat" and a bold font), Medium
    ("montserrat"), or Jost Black ("jost"); any other name gets Montserrat Medium. */
juce::Typeface::Ptr typefaceForFont (const juce::Font& font);

/** The family names written into the font options. */
const juce::String& fontFamilyMontserrat();
const juce::String& fontFamilyMontserratLight();
const juce::String& fontFamilyJost();

/*  Font options of the given height, each with its embedded typeface attached (when it could be
    made) and font fallback on or off as listed:

        montserratBoldOptions               "Montserrat", bold     Montserrat Bold     fallback
        montserratLightOptions              "Montserrat Light"     Montserrat Light    fallback
        montserratMediumOptions             "Montserrat"           Montserrat Medium   fallback
        jostOptions                         "Jost"                 Jost Black          no fallback
        montserratBoldOptionsNoFallback     "Montserrat", bold     Montserrat Bold     no fallback
        montserratMediumOptionsNoFallback   "Montserrat"           Montserrat Medium   no fallback
*/
FontOptions montserratBoldOptions (float height);
FontOptions montserratLightOptions (float height);
FontOptions montserratMediumOptions (float height);
FontOptions jostOptions (float height);
FontOptions montserratBoldOptionsNoFallback (float height);
FontOptions montserratMediumOptionsNoFallback (float height);
