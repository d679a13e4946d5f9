/*
 * Builds the editor that a knob's inline entry label opens. It is a transparent, borderless,
 * centred text editor in the label's text colour and font, and its Return key can be sent to a
 * callback.
 */
#include "controls/widgets/InlineEditLabel.h"

InteractiveSlider::InlineEditLabel::InlineEditLabel (juce::Colour textColourToUse, FontOptions fontToUse)
    : juce::Label ({}, {}),
      textColour (textColourToUse),
      fontOptions (std::move (fontToUse))
{
}

juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    auto* editor = new InlineConfirmTextEditor();
    editor->setOpaque (false);

    // Background, outlines and highlight are made transparent so only the text and caret show over
    // the knob.
    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId })
        editor->setColour (id, juce::Colours::transparentBlack);

    // Highlighted text and the caret use the same colour as normal text.
    for (const auto id : { (int) juce::TextEditor::textColourId, (int) juce::TextEditor::highlightedTextColourId,
                           (int) juce::CaretComponent::caretColourId })
        editor->setColour (id, textColour);

    editor->setJustification (juce::Justification::centred);
    editor->setFont (toFont (fontOptions));
    // Return must not insert a newline, so that returnPressed() fires for confirmation.
    editor->setReturnKeyStartsNewLine (false);
    editor->setScrollbarsShown (false);
    editor->setBorder (juce::BorderSize<int> (0));
    editor->setCaretVisible (true);
    return editor;
}

InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::InlineConfirmTextEditor()
    : juce::TextEditor ({}, 0)
{
}

void InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::returnPressed()
{
    // Without a callback, Return falls back to the standard editor handling.
    if (onConfirm != nullptr)
        onConfirm();
    else
        juce::TextEditor::returnPressed();
}
