#pragma once

#include "controls/look/FontOptions.h"
#include "controls/widgets/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The pieces every dialog content shares: the title row ("zorvik  |" and the dialog's title), the
    texts, and the row of one or two buttons near the bottom.
*/
namespace ZorDialog::ContentParts
{

/** Left and right margin of the title row and the prompt; the text field sits further in. */
constexpr int margin = 12;
constexpr int fieldInset = 24;

constexpr int buttonWidth = 128;
constexpr int buttonHeight = 32;

/** Distance from the content's bottom edge to the top of its buttons. */
constexpr int buttonRowBottomOffset = 54;

/** The font of the dialogs' texts, fields and buttons. */
FontOptions textFont();
FontOptions textFont (float height);

/** The font of texts that carry what the user wrote (the name field, the message that quotes a
    preset name): the dialogs' font, drawing characters it lacks from an installed font. */
FontOptions userTextFont();

/** Shows a label with its text, font, text colour and justification. */
void setUpLabel (juce::Component& parent, juce::Label& label, const juce::String& text,
                 const juce::Font& font, juce::Colour colour, juce::Justification justification);

/** Shows the prefix and the title label of the title row. */
void setUpTitleRow (juce::Component& parent, juce::Label& prefix, juce::Label& title, const juce::String& titleText);

/** Places the title row of the given height across a content of the given width. */
void layoutTitleRow (juce::Label& prefix, juce::Label& title, int contentWidth, int rowHeight);

/** The inner width of a content: its width less the 12-pixel margins, never negative. */
int innerWidth (int contentWidth);

/** Shows a dialog button with its text in upper case: filled, light text, pink hover, 12-pixel
    corners. */
void setUpButton (juce::Component& parent, BarButton& button, const juce::String& text);

/** Places the confirm button and, when it is visible, the cancel button 148 pixels to its right,
    the pair centred across the width, the top at y. */
void layoutButtonRow (BarButton& confirm, BarButton& cancel, int contentWidth, int y);

} // namespace ZorDialog::ContentParts
