/*
 * Shared setup and layout helpers for dialog contents: fonts, text labels, a title row led by a
 * fixed bold prefix, and the filled buttons. Each setUp function styles a child, adds it to its
 * parent and makes it visible. Each layout function receives the content width and places the
 * children inside margin. Fixed texts use the NoFallback font options, while userTextFont, used
 * for text that callers pass in, uses montserratMediumOptions.
 */
#include "controls/dialogs/DialogContentParts.h"
#include "controls/look/EmbeddedTypefaces.h"
#include "controls/look/TextMeasure.h"

namespace ZorDialog::ContentParts
{

namespace
{

const juce::String titlePrefix ("zorvik  |");
const juce::Colour titleColour { 0xfff2f0e9 };

constexpr float textHeight = 16.0f;
constexpr float buttonCornerRadius = 12.0f;
constexpr int buttonSpacing = 148;
constexpr int titleRowTop = 6;

FontOptions titlePrefixFont()
{
    return montserratBoldOptionsNoFallback (textHeight);
}

} // namespace

FontOptions textFont()                  { return textFont (textHeight); }
FontOptions textFont (float height)     { return montserratMediumOptionsNoFallback (height); }
FontOptions userTextFont()              { return montserratMediumOptions (textHeight); }

// Clamped at zero, so a content narrower than two margins yields zero-width children instead of
// negative widths.
int innerWidth (int contentWidth)       { return std::max (0, contentWidth - 2 * margin); }

void setUpLabel (juce::Component& parent, juce::Label& label, const juce::String& text,
                 const juce::Font& font, juce::Colour colour, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
    parent.addAndMakeVisible (label);
}

void setUpTitleRow (juce::Component& parent, juce::Label& prefix, juce::Label& title, const juce::String& titleText)
{
    setUpLabel (parent, prefix, titlePrefix, titlePrefixFont(), titleColour, juce::Justification::centredLeft);
    setUpLabel (parent, title, titleText, textFont(), titleColour, juce::Justification::centredLeft);
}

void layoutTitleRow (juce::Label& prefix, juce::Label& title, int contentWidth, int rowHeight)
{
    const auto inner = innerWidth (contentWidth);
    // The labels sit titleRowTop below the row's top and keep the same gap at the bottom; a row of
    // 40 gives labels 28 tall.
    const auto labelHeight = std::max (0, rowHeight - 2 * titleRowTop);
    // The prefix's width comes from measuring its text and is capped at the inner width; the title
    // takes whatever is left.
    const auto prefixWidth = std::min (measureTextWidth (prefix.getText(), titlePrefixFont()), inner);

    prefix.setBounds (margin, titleRowTop, prefixWidth, labelHeight);
    title.setBounds (margin + prefixWidth, titleRowTop, inner - prefixWidth, labelHeight);
}

void setUpButton (juce::Component& parent, BarButton& button, const juce::String& text)
{
    button.setButtonText (text.toUpperCase());
    button.setFilledStyle (true);
    button.setAlwaysLightText (true);
    button.setAlwaysHoverTint (true);
    button.setCornerRadius (buttonCornerRadius);
    button.setCornerFlags (true, true, true, true);
    button.setFont (textFont());
    // Each button gets its size here, so it already has a size before layoutButtonRow places it.
    button.setSize (buttonWidth, buttonHeight);
    parent.addAndMakeVisible (button);
}

void layoutButtonRow (BarButton& confirm, BarButton& cancel, int contentWidth, int y)
{
    // The layout follows the cancel button's visibility, so that must be set before the first
    // layout.
    const auto both = cancel.isVisible();
    const auto rowWidth = both ? buttonSpacing + buttonWidth : buttonWidth;
    // The pair is centred as one block: the confirm button's left edge and the cancel button's
    // left edge are buttonSpacing apart.
    const auto x0 = (contentWidth - rowWidth) / 2;

    confirm.setBounds (x0, y, buttonWidth, buttonHeight);

    if (both)
        cancel.setBounds (x0 + buttonSpacing, y, buttonWidth, buttonHeight);
}

} // namespace ZorDialog::ContentParts
