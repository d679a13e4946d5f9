#pragma once

#include "controls/look/ToggleColourScheme.h"
#include "controls/widgets/HoverAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The window's text button, drawn entirely by itself in one of four looks:

    - mode look (component property "role" is "mode"): pink when on, slate when off, whitened on hover;
    - filled look: a flat fill that, when enabled, tints towards the "hoverARGB" colour on hover;
    - bar look: dark grey that lightens on hover;
    - default look: grey with a white outline that fades in on hover.

    Hover is a smooth 150 ms fade rather than a switch. A right-button press calls onRightClick and
    never clicks the button. The button ignores the keyboard. Message thread only.
*/
class BarButton : public juce::Button
{
public:
    /** The name is also the initial text. */
    BarButton (const juce::String& name, const juce::Font& font);
    ~BarButton() override;

    /** Called on a right-button press instead of the button's own press handling. */
    std::function<void (const juce::MouseEvent&)> onRightClick;

    /** When set, leaving the button with the mouse does not fade the hover out. */
    bool hoverLocked = false;

    /** In the filled look, tint on hover even without a "hoverARGB" property. */
    bool alwaysHoverTint = false;

    /** Left and right text margin in pixels. */
    int textInset = 0;

    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept                  { return font; }
    void setJustification (juce::Justification newJustification);
    void setAlwaysLightText (bool shouldAlwaysBeLight);

    /** Draws the button as on, whatever its toggle state; repaints only on a change. */
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept                            { return selected; }

    void setCornerRadius (float newRadius);
    void setCornerFlags (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    void getCornerFlags (bool& topLeft, bool& topRight, bool& bottomLeft, bool& bottomRight) const;
    bool hasRoundedCorners() const noexcept;

    void setBarStyle (bool shouldUseBarStyle);
    void setFilledStyle (bool shouldUseFilledStyle);
    void setAlwaysHoverTint (bool shouldAlwaysTint);

    /** Fill and text colour of the filled look. */
    void setCustomColours (juce::Colour fill, juce::Colour textColour);

    /** Starts a hover fade towards the target; owners call it to fade a locked button out. */
    void animateHoverTo (float target);
    float getHoverProgress() const noexcept                     { return hover.getProgress(); }

    /** The hover fade itself, for owners that need its state and for tests that step it. */
    HoverAnimator& getHoverAnimator() noexcept                  { return hover; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Never consumes a key, so Return or space reach the button's parents. */
    bool keyPressed (const juce::KeyPress&) override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    struct Look;

    Look chooseLook() const;
    void fillShape (juce::Graphics&, juce::Rectangle<float> shape) const;
    void drawHoverOutline (juce::Graphics&) const;
    juce::Rectangle<int> textArea() const;

    juce::Font font;
    bool selected = false;
    bool alwaysLightText = false;
    float cornerRadius = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    bool filledStyle = false;
    bool barStyle = false;
    bool hasCustomColours = false;
    juce::Colour customFillColour;
    juce::Colour customTextColour;
    bool rightClickPending = false;
    juce::Justification justification { juce::Justification::centred };
    HoverAnimator hover { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};

/** Gives a filled bar button the fill, text and hover colours of a toggle colour scheme (custom
    colours and "hoverARGB" property) and repaints it. */
void applyToggleColourScheme (BarButton& button, const ToggleColourScheme& scheme);
