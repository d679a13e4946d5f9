#pragma once

#include "controls/dialogs/ZorDialogTextEditor.h"
#include "controls/dialogs/ZorModalContent.h"
#include "controls/widgets/BarButton.h"

#include <functional>

namespace ZorDialog
{

/** Asks for one line of text: a title row, a prompt, a single-line text field with its text
    centred, and a confirm and a "CANCEL" button. 640 x 384 pixels. The entered text is read from
    textEditor. The dialog's owner connects the buttons and onSubmit. */
class TextInputContent : public ZorModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& prompt, const juce::String& initialText);
    ~TextInputContent() override;

    void resized() override;

    /** Called when Return is pressed in the text field. */
    std::function<void()> onSubmit;

    juce::Label prefixLabel;
    juce::Label titleLabel;
    juce::Label promptLabel;
    ZorDialogTextEditor textEditor;
    BarButton confirmButton;
    BarButton cancelButton;

protected:
    /** Height of the title row, and the top of the button row, for a content of this size. */
    int titleRowHeight() const;
    int buttonRowTop() const;

    /** Places the title row and the buttons; the prompt and the field are the caller's. */
    void layoutTitleAndButtons();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};

} // namespace ZorDialog
