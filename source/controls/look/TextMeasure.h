#pragma once

#include <juce_graphics/juce_graphics.h>

/** The width in whole pixels of one line of text in the font: the glyphs' bounding box without
    whitespace, rounded up. An empty text measures 0. */
int measureTextWidth (const juce::String& text, const juce::Font& font);
