#pragma once

#include <juce_graphics/juce_graphics.h>

/** Whether a typeface draws a character with a glyph of its own.

    JUCE 7 gives a character that a typeface lacks the typeface's missing-glyph shape (with
    FreeType, glyph 0, filed under the character's own code), so the glyph number alone cannot
    tell. A character counts as covered when its outline or its advance differs from those of a
    character that no font maps (U+FFFF). Whitespace and control characters always count as
    covered: they draw no ink, and the typeface's own advance for them is the one to keep.

    Loads the two glyphs into the typeface if it has not loaded them yet: meant for building
    caches, not for every paint.
*/
bool typefaceHasGlyph (juce::Typeface& typeface, juce::juce_wchar character);
