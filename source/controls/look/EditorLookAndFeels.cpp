/*
 * Three look-and-feels for single editor widgets. One strips call-out boxes down to their content.
 * One draws nothing for buttons and is handed out as a single function-local static. One draws a
 * fading dark rounded highlight behind the panel-toggle hit box.
 */
#include "controls/look/EditorLookAndFeels.h"
#include "controls/widgets/ZorvikPanelToggleHitboxButton.h"

namespace
{

const juce::Colour hitboxFill { 0xff1c1c1c };
constexpr float hitboxOpacity = 0.8f;
constexpr float hitboxCorner = 12.0f;
constexpr float visibleHover = 0.001f;

} // namespace

void TransparentCalloutLaf_Global::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&)
{
}

int TransparentCalloutLaf_Global::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    // No border is reserved, so the content fills the whole box with no margin for an arrow.
    return 0;
}

//==============================================================================
void TransparentButtonLNF::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void TransparentButtonLNF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

TransparentButtonLNF& transparentButtonLookAndFeel()
{
    // Made on first use on the message thread rather than during the library's static
    // initialisation, and destroyed at unload, after the last component that used it.
    static TransparentButtonLNF lookAndFeel;
    return lookAndFeel;
}

//==============================================================================
void ZorvikHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool isHighlighted, bool isDown)
{
    auto progress = 0.0f;

    // The panel-toggle button supplies its own fade progress and ignores the highlighted and
    // pressed flags; any other button is either fully shown or hidden.
    if (const auto* hitbox = dynamic_cast<const ZorvikPanelToggleHitboxButton*> (&button))
        progress = hitbox->getHoverProgress();
    else if (isHighlighted || isDown)
        progress = 1.0f;

    // Near-zero progress paints nothing, which skips invisible fills at the tail of a fade.
    if (progress <= visibleHover)
        return;

    // Alpha scales with progress; half-way through a fade, 0.5 × 0.8 gives an alpha of 0.4.
    g.setColour (hitboxFill.withAlpha (progress * hitboxOpacity));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), hitboxCorner);
}

void ZorvikHitboxLNF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
