/*
 * Builds a confirm dialog's title row, message and buttons with the shared ContentParts helpers
 * and lays them out in a 480 x 180 area. The title row runs along the top, the message sits below
 * it and the buttons are placed a fixed offset above the bottom edge. The constructor decides
 * whether the cancel button is visible, and layoutButtonRow reads that choice during layout to
 * place either one centred button or two.
 */
#include "controls/dialogs/ConfirmContent.h"
#include "controls/dialogs/DialogContentParts.h"

namespace ZorDialog
{

namespace
{

constexpr int contentWidth = 480;
constexpr int contentHeight = 180;
constexpr int titleRowHeight = 40;
constexpr int messageAreaHeight = 80;
constexpr int messageInset = 14;
constexpr int messageGap = 6;

juce::String orDefault (const juce::String& text, const char* fallback)
{
    return text.isNotEmpty() ? text : juce::String (fallback);
}

} // namespace

ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message,
                                const juce::String& confirmText, const juce::String& cancelText)
    : confirmButton (orDefault (confirmText, "OK"), ContentParts::textFont()),
      cancelButton (orDefault (cancelText, "CANCEL"), ContentParts::textFont())
{
    ContentParts::setUpTitleRow (*this, prefixLabel, titleLabel, title);
    ContentParts::setUpLabel (*this, messageLabel, message, ContentParts::userTextFont(), juce::Colours::white,
                              juce::Justification::centred);

    // setUpButton sets each button's text again from the button's name, upper-cased.
    ContentParts::setUpButton (*this, confirmButton, confirmButton.getName());
    ContentParts::setUpButton (*this, cancelButton, cancelButton.getName());

    // The caller's original cancelText is tested, not the defaulted one, so an empty cancel text
    // hides the button and layoutButtonRow centres the confirm button alone.
    if (cancelText.isEmpty())
        cancelButton.setVisible (false);

    setSize (contentWidth, contentHeight);
}

ConfirmContent::~ConfirmContent() = default;

void ConfirmContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto rowHeight = std::min (h, titleRowHeight);

    ContentParts::layoutTitleRow (prefixLabel, titleLabel, w, rowHeight);

    // At the full 480 x 180 this gives a title row of 40 and a message area of 80; the label sits
    // at y 46 and is 452 x 68.
    const auto messageHeight = std::min (h - rowHeight, messageAreaHeight);
    messageLabel.setBounds (messageInset, rowHeight + messageGap, std::max (0, w - 2 * messageInset),
                            std::max (0, messageHeight - 2 * messageGap));

    // The button row is measured from the bottom edge, whatever the message's height.
    ContentParts::layoutButtonRow (confirmButton, cancelButton, w, h - ContentParts::buttonRowBottomOffset);
}

} // namespace ZorDialog
