#pragma once

#include "controls/widgets/HoverAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An invisible click area whose dark rounded highlight fades in while the mouse is over it. The
    highlight is drawn by ZorvikHitboxLNF from the hover progress. Message thread only. */
class ZorvikPanelToggleHitboxButton : public juce::TextButton
{
public:
    explicit ZorvikPanelToggleHitboxButton (const juce::String& name);
    ~ZorvikPanelToggleHitboxButton() override;

    void animateHoverTo (float target);
    float getHoverProgress() const noexcept         { return hover.getProgress(); }

    /** The hover fade itself, for tests that step it. */
    HoverAnimator& getHoverAnimator() noexcept      { return hover; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    HoverAnimator hover { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvikPanelToggleHitboxButton)
};
