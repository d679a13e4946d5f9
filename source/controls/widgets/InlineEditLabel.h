#pragma once

#include "controls/widgets/InteractiveSlider.h"

/** The label that a knob shows over itself for typed value entry: transparent, centred, in the
    knob's value font and text colour. Its editor reports Return through onConfirm instead of
    taking the text itself. */
class InteractiveSlider::InlineEditLabel : public juce::Label
{
public:
    class InlineConfirmTextEditor;

    InlineEditLabel (juce::Colour textColourToUse, FontOptions fontToUse);

    const juce::Colour textColour;
    const FontOptions fontOptions;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineEditLabel)
};

/** A text editor whose Return calls onConfirm when it is set. */
class InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor : public juce::TextEditor
{
public:
    InlineConfirmTextEditor();

    std::function<void()> onConfirm;

protected:
    void returnPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineConfirmTextEditor)
};
