#include "controls/dialogs/PresetNameContent.h"
#include "controls/dialogs/DialogContentParts.h"

namespace ZorDialog
{

namespace
{

constexpr int contentWidth = 640;
constexpr int contentHeight = 224;
constexpr float promptTextHeight = 15.0f;

/** The prompt (16 high) and the field (32 high) below it form one block of this height. */
constexpr int promptAndFieldHeight = 68;
constexpr int promptHeight = 16;
constexpr int fieldHeight = 32;
constexpr int promptOffset = -10;   // from the bottom of the title row to the prompt's top
constexpr int fieldOffset = 20;     // from the bottom of the title row to the field's top

} // namespace

PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& prompt, const juce::String& initialText)
    : TextInputContent (title, prompt, initialText)
{
    setSize (contentWidth, contentHeight);
    promptLabel.setFont (ContentParts::textFont (promptTextHeight));
    confirmButton.setButtonText ("SAVE");
}

void PresetNameContent::resized()
{
    layoutTitleAndButtons();

    const auto w = getWidth();
    const auto rowHeight = titleRowHeight();
    const auto gap = std::max (0, (buttonRowTop() - rowHeight - promptAndFieldHeight) / 2);

    promptLabel.setBounds (ContentParts::margin, rowHeight + promptOffset + gap, ContentParts::innerWidth (w), promptHeight);
    textEditor.setBounds (ContentParts::fieldInset, rowHeight + fieldOffset + gap, std::max (0, w - 2 * ContentParts::fieldInset), fieldHeight);
}

} // namespace ZorDialog
