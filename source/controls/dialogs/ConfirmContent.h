#pragma once

#include "controls/dialogs/ZorModalContent.h"
#include "controls/widgets/BarButton.h"

namespace ZorDialog
{

/** A question with a confirm and a cancel button, or a message with a single button: a title
    row, the message centred below it and the buttons near the bottom. 480 x 180 pixels.

    Button texts appear in upper case. An empty confirm text shows "OK"; an empty cancel text hides
    the cancel button. The dialog's owner connects the buttons. */
class ConfirmContent : public ZorModalContent
{
public:
    ConfirmContent (const juce::String& title, const juce::String& message,
                    const juce::String& confirmText, const juce::String& cancelText);
    ~ConfirmContent() override;

    void resized() override;

    juce::Label prefixLabel;
    juce::Label titleLabel;
    juce::Label messageLabel;
    BarButton confirmButton;
    BarButton cancelButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};

} // namespace ZorDialog
