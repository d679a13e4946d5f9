#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <mutex>
#include <utility>

/** Finds, among installed font families, a typeface that has a given character.

    The families are searched in the order given; in each, the style of the text's own typeface
    is taken when the family has it (a bold cut for bold text), its regular style otherwise. What
    a search finds, and what it does not, is kept for the life of the object, so every character
    is looked for once. Only the typefaces that were found stay loaded. Safe to call from any
    thread.
*/
class SystemFallbackFonts
{
public:
    explicit SystemFallbackFonts (juce::StringArray familiesInSearchOrder);

    /** The installed typeface that draws the character, or null when no family has it. */
    juce::Typeface::Ptr typefaceFor (juce::juce_wchar character, const juce::String& style);

    /** The families this finder searches, in order. */
    const juce::StringArray& getFamilies() const noexcept     { return families; }

    /** The process-wide finder over the families installed on this machine: the machine's
        default sans-serif family and a few families known for their wide coverage first, then
        every other family. Made on first use and kept until the process ends. */
    static SystemFallbackFonts& ofThisMachine();

private:
    juce::Typeface::Ptr search (juce::juce_wchar character, const juce::String& style);

    const juce::StringArray families;

    std::mutex lock;
    std::map<std::pair<juce::juce_wchar, juce::String>, juce::Typeface::Ptr> found;
    std::map<std::pair<juce::String, juce::String>, juce::Typeface::Ptr> kept;
};
