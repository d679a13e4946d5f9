#pragma once

#include "controls/look/ZorGlobalLNF.h"

/*  Three small looks that serve single widgets of the editor window. */

/** Call-out boxes that show only their content: no background, no arrow, no border. */
class TransparentCalloutLaf_Global : public ZorGlobalLNF
{
public:
    TransparentCalloutLaf_Global() = default;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentCalloutLaf_Global)
};

/** Buttons that draw nothing at all but still take clicks. */
class TransparentButtonLNF : public juce::LookAndFeel_V4
{
public:
    TransparentButtonLNF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentButtonLNF)
};

/** The one shared TransparentButtonLNF. It is made on first use and lives until the library is
    unloaded, after every window that could still use it has gone. */
TransparentButtonLNF& transparentButtonLookAndFeel();

/** The panel-toggle hit box: a dark rounded highlight that follows the button's hover fade (or,
    on any other button, shows while it is hovered or pressed), and never a text. */
class ZorvikHitboxLNF : public juce::LookAndFeel_V4
{
public:
    ZorvikHitboxLNF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvikHitboxLNF)
};
