#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The embedded typefaces for fonts looked up by name; otherwise JUCE's own look. */
class ZorGlobalLNF : public juce::LookAndFeel_V4
{
public:
    ZorGlobalLNF() = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorGlobalLNF)
};
