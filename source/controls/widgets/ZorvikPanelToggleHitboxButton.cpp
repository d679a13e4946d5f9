/*
 * Drives the hitbox button's hover fade. Entering or pressing fades the hover toward 1 and leaving
 * fades it toward 0, each after the base TextButton handler has run so clicks work as usual.
 * Releasing the mouse leaves the hover where it is.
 */
#include "controls/widgets/ZorvikPanelToggleHitboxButton.h"

ZorvikPanelToggleHitboxButton::ZorvikPanelToggleHitboxButton (const juce::String& name)
    : juce::TextButton (name)
{
}

ZorvikPanelToggleHitboxButton::~ZorvikPanelToggleHitboxButton() = default;

void ZorvikPanelToggleHitboxButton::animateHoverTo (float target)
{
    // Hands the target to the HoverAnimator, whose progress getHoverProgress reports to the
    // look-and-feel.
    hover.animateTo (target);
}

void ZorvikPanelToggleHitboxButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    animateHoverTo (1.0f);
}

void ZorvikPanelToggleHitboxButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    animateHoverTo (0.0f);
}

void ZorvikPanelToggleHitboxButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    animateHoverTo (1.0f);
}

void ZorvikPanelToggleHitboxButton::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
}
