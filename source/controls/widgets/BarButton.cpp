/*
 * Paints a self-drawn button in one of four looks and drives its hover fade and right-click
 * handling. On each paint, chooseLook() picks the mode, filled, bar or standard look from the role
 * property and the style flags. It also derives the fill and text colour from the enabled state,
 * the toggle or selected state and the HoverAnimator's progress. paintButton() fills the shape and
 * adds a white overlay for the mode look or an outline for the standard look. It then draws the
 * text inside textArea(). Mouse handlers move the hover fade and send right-button presses to
 * onRightClick, keeping the base class from clicking.
 */
#include "controls/widgets/BarButton.h"
#include "controls/look/HoverColourProperty.h"
#include "controls/look/TextMeasure.h"

namespace
{

const juce::Colour lightText { 0xfff2f0e9 };
const juce::Colour darkText { 0xff1c1c1c };

const juce::Colour modeOnFill { 0xffd368ac };
const juce::Colour modeOffFill { 0xff4f6c74 };
const juce::Colour filledFill { 0xff2d2d2d };
const juce::Colour filledHoverTint { 0xffd368ac };
const juce::Colour barFill { 0xff383838 };
const juce::Colour barHoverFill { 0xff4c4c4c };
const juce::Colour defaultFill { 0xff4c4c4c };

/** Hover amounts at or below this draw no hover at all. */
constexpr float visibleHover = 0.001f;

/** Share of white laid over a mode button at full hover. */
constexpr float modeHoverWhite = 0.3f;

/** Smallest text margin of a preset display whose text is wider than the button. */
constexpr int presetDisplayMargin = 8;

// The role "mode" selects the mode look. A true isPresetDisplay widens the text margin when the
// text is wider than the button.
const juce::Identifier roleProperty ("role");
const juce::Identifier presetDisplayProperty ("isPresetDisplay");

} // namespace

/** What one paint draws: which of the four looks, its fill and its text colour. */
struct BarButton::Look
{
    enum class Kind { mode, filled, bar, standard };

    Kind kind;
    juce::Colour fill;
    juce::Colour text;
};

BarButton::BarButton (const juce::String& name, const juce::Font& initialFont)
    : juce::Button (name), font (initialFont)
{
}

BarButton::~BarButton() = default;

// These setters do not repaint, so their change shows at the next paint.
void BarButton::setFont (const juce::Font& newFont)                      { font = newFont; }
void BarButton::setJustification (juce::Justification newJustification)  { justification = newJustification; }
void BarButton::setAlwaysLightText (bool shouldAlwaysBeLight)            { alwaysLightText = shouldAlwaysBeLight; }
void BarButton::setFilledStyle (bool shouldUseFilledStyle)               { filledStyle = shouldUseFilledStyle; }
void BarButton::setAlwaysHoverTint (bool shouldAlwaysTint)               { alwaysHoverTint = shouldAlwaysTint; }

// selected makes chooseLook() treat the button as on without changing its toggle state.
void BarButton::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void BarButton::setCornerRadius (float newRadius)
{
    cornerRadius = newRadius;
    repaint();
}

void BarButton::setCornerFlags (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomLeft = bottomLeft;
    roundBottomRight = bottomRight;
    repaint();
}

void BarButton::getCornerFlags (bool& topLeft, bool& topRight, bool& bottomLeft, bool& bottomRight) const
{
    topLeft = roundTopLeft;
    topRight = roundTopRight;
    bottomLeft = roundBottomLeft;
    bottomRight = roundBottomRight;
}

// Needs both a positive radius and at least one flagged corner; otherwise fillShape and
// drawHoverOutline use plain rectangles.
bool BarButton::hasRoundedCorners() const noexcept
{
    return cornerRadius > 0.0f && (roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight);
}

void BarButton::setBarStyle (bool shouldUseBarStyle)
{
    barStyle = shouldUseBarStyle;
    repaint();
}

// Only the filled look reads these colours, and nothing in this class clears hasCustomColours once
// it is set.
void BarButton::setCustomColours (juce::Colour fill, juce::Colour textColour)
{
    customFillColour = fill;
    customTextColour = textColour;
    hasCustomColours = true;
    repaint();
}

void BarButton::animateHoverTo (float target)
{
    hover.animateTo (target);
}

//==============================================================================
void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    animateHoverTo (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    // A locked hover stays at its level after the mouse leaves.
    if (! hoverLocked)
        animateHoverTo (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    animateHoverTo (1.0f);

    if (e.mods.isRightButtonDown())
    {
        // The right button never presses the button: its release must not click it either.
        rightClickPending = true;

        if (onRightClick != nullptr)
            onRightClick (e);

        return;
    }

    // Cleared on a left press so that a flag left over from an earlier right press cannot swallow
    // this click's release.
    rightClickPending = false;
    juce::Button::mouseDown (e);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    // The release of a right press stops here and never reaches juce::Button::mouseUp, so no click
    // fires.
    if (rightClickPending)
    {
        rightClickPending = false;
        return;
    }

    juce::Button::mouseUp (e);
}

bool BarButton::keyPressed (const juce::KeyPress&)
{
    return false;
}

//==============================================================================
BarButton::Look BarButton::chooseLook() const
{
    // Priority runs mode role, then filled style, then bar style, then the standard look. A
    // disabled button always gets dark text.
    const auto enabled = isEnabled();
    const auto on = getToggleState() || selected;
    const auto progress = hover.getProgress();
    // Text is light only when the button is enabled and either on or forced light; an enabled, off
    // button without alwaysLightText gets dark text.
    const auto standardText = enabled && (on || alwaysLightText) ? lightText : darkText;

    if (getProperties()[roleProperty].toString() == "mode")
        return { Look::Kind::mode, on ? modeOnFill : modeOffFill, standardText };

    if (filledStyle)
    {
        auto fill = hasCustomColours ? customFillColour : filledFill;
        // Tinting needs alwaysHoverTint or a hover colour property; without a stored colour the
        // blend uses filledHoverTint.
        const auto tints = alwaysHoverTint || getProperties().contains (hoverColourPropertyId());

        // At progress 0.5 the fill sits halfway between its base colour and the hover colour.
        if (enabled && tints && progress > visibleHover)
            fill = fill.interpolatedWith (getHoverColourProperty (*this).value_or (filledHoverTint),
                                          juce::jmin (progress, 1.0f));

        auto textColour = darkText;

        // The custom text colour applies only while alwaysLightText is off; otherwise an enabled
        // filled button gets white text.
        if (enabled)
            textColour = (hasCustomColours && ! alwaysLightText) ? customTextColour : juce::Colours::white;

        return { Look::Kind::filled, fill, textColour };
    }

    if (barStyle)
    {
        // A disabled bar button keeps barFill whatever the hover progress.
        const auto amount = enabled ? juce::jlimit (0.0f, 1.0f, progress) : 0.0f;
        return { Look::Kind::bar, barFill.interpolatedWith (barHoverFill, amount), standardText };
    }

    return { Look::Kind::standard, defaultFill, standardText };
}

// Fills with the graphics context's current colour, so callers must set it first.
void BarButton::fillShape (juce::Graphics& g, juce::Rectangle<float> shape) const
{
    if (! hasRoundedCorners())
    {
        g.fillRect (shape);
        return;
    }

    juce::Path path;
    path.addRoundedRectangle (shape.getX(), shape.getY(), shape.getWidth(), shape.getHeight(),
                              cornerRadius, cornerRadius,
                              roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
    g.fillPath (path);
}

void BarButton::drawHoverOutline (juce::Graphics& g) const
{
    g.setColour (juce::Colours::white.withAlpha (hover.getProgress()));

    // Inset by half a pixel so the 1-pixel stroke stays inside the bounds. jmax keeps width and
    // height from going negative on an empty button.
    const juce::Rectangle<float> outline (0.5f, 0.5f,
                                          (float) juce::jmax (0, getWidth() - 1),
                                          (float) juce::jmax (0, getHeight() - 1));

    if (! hasRoundedCorners())
    {
        g.drawRect (outline, 1.0f);
        return;
    }

    // The radius shrinks by the same half pixel so the outline follows the curve of the filled
    // shape.
    const auto corner = juce::jmax (0.0f, cornerRadius - 0.5f);
    juce::Path path;
    path.addRoundedRectangle (outline.getX(), outline.getY(), outline.getWidth(), outline.getHeight(),
                              corner, corner,
                              roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
    g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Rectangle<int> BarButton::textArea() const
{
    const auto width = getWidth();
    auto margin = textInset;

    if ((bool) getProperties()[presetDisplayProperty] && width < measureTextWidth (getButtonText(), font))
        margin = juce::jmax (textInset, presetDisplayMargin);

    // Both sides lose the margin: width 100 and margin 8 give x 8 and width 84. The width never
    // goes below 0.
    return { margin, 0, juce::jmax (0, juce::jmax (0, width - margin) - margin), getHeight() };
}

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Hover shows only through the animated progress; a press changes nothing.
    const auto look = chooseLook();
    const auto shape = getLocalBounds().toFloat();
    const auto progress = hover.getProgress();

    g.setColour (look.fill);
    fillShape (g, shape);

    // The white layer uses the same shape as the fill, so at full hover the mode button is covered
    // by modeHoverWhite of white.
    if (look.kind == Look::Kind::mode && isEnabled() && progress > visibleHover)
    {
        g.setColour (juce::Colours::white.withAlpha (progress * modeHoverWhite));
        fillShape (g, shape);
    }

    g.setColour (look.text);
    g.setFont (font);
    // The final true lets drawText end text that does not fit with an ellipsis.
    g.drawText (getButtonText(), textArea(), justification, true);

    // The standard look's outline appears whenever hover progress is visible, whether or not the
    // button is enabled.
    if (look.kind == Look::Kind::standard && progress > visibleHover)
        drawHoverOutline (g);
}

void applyToggleColourScheme (BarButton& button, const ToggleColourScheme& scheme)
{
    button.setCustomColours (scheme.fill, scheme.text);
    setHoverColourProperty (button, scheme.hover);
    // This extra repaint covers the hover property, which is set after setCustomColours has
    // already repainted.
    button.repaint();
}
