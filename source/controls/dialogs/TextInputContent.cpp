/*
 * Builds a one-line text-input dialog panel. The constructor styles and wires the labels, the
 * field and the two buttons, and resized lays them out from top to bottom. Return pressed in the
 * field reaches onSubmit through the field's onConfirm hook. Subclasses such as PresetNameContent
 * reuse layoutTitleAndButtons, titleRowHeight and buttonRowTop, and then place the prompt and the
 * field themselves.
 */
#include "controls/dialogs/TextInputContent.h"
#include "controls/dialogs/DialogContentParts.h"

namespace ZorDialog
{

namespace
{

constexpr int contentWidth = 640;
constexpr int contentHeight = 384;
constexpr int maxTitleRowHeight = 48;
constexpr int promptAreaHeight = 40;
// The field area may reach no lower than this many pixels above the bottom edge; at the default
// height of 384 this caps it at 224.
constexpr int fieldAreaReserve = 160;   // below the field: the buttons and their margins
constexpr int gap = 6;

const juce::Colour fieldBackground { 0xff2d2d2d };
const juce::Colour accent { 0xffd368ac };

void styleTextField (ZorDialogTextEditor& field, const juce::String& initialText)
{
    // A single line without word wrap, and Return does not start a new line, so Return reaches
    // returnPressed instead of editing the text.
    field.setMultiLine (false, false);
    field.setReturnKeyStartsNewLine (false);
    field.setFont (ContentParts::userTextFont());
    field.setJustification (juce::Justification::centred);
    field.setText (initialText, true);

    field.setColour (juce::TextEditor::backgroundColourId, fieldBackground);
    field.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    field.setColour (juce::TextEditor::highlightColourId, accent.withAlpha ((juce::uint8) 0x42));
    field.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    field.setColour (juce::CaretComponent::caretColourId, accent);
    // Both outline colours are transparent because ZorDialogLookAndFeel strokes its own white
    // focus outline, which does not read these colours.
    field.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    field.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff383838));
}

} // namespace

TextInputContent::TextInputContent (const juce::String& title, const juce::String& prompt, const juce::String& initialText)
    : confirmButton ("OK", ContentParts::textFont()),
      cancelButton ("CANCEL", ContentParts::textFont())
{
    ContentParts::setUpTitleRow (*this, prefixLabel, titleLabel, title);
    ContentParts::setUpLabel (*this, promptLabel, prompt, ContentParts::textFont(), juce::Colours::white,
                              juce::Justification::centred);

    styleTextField (textEditor, initialText);
    addAndMakeVisible (textEditor);

    // Setting onConfirm means the field's standard return notification is never sent. Return in
    // the field only reaches onSubmit, and does nothing while onSubmit is unset.
    textEditor.onConfirm = [this]
    {
        if (onSubmit != nullptr)
            onSubmit();
    };

    ContentParts::setUpButton (*this, confirmButton, confirmButton.getName());
    ContentParts::setUpButton (*this, cancelButton, cancelButton.getName());

    // Sized last, so the resized call this triggers finds every child already added and styled.
    setSize (contentWidth, contentHeight);
}

TextInputContent::~TextInputContent() = default;

// Clamped to the content's height, so a content shorter than 48 pixels gives its whole height to
// the title row.
int TextInputContent::titleRowHeight() const    { return std::min (getHeight(), maxTitleRowHeight); }
int TextInputContent::buttonRowTop() const      { return getHeight() - ContentParts::buttonRowBottomOffset; }

void TextInputContent::layoutTitleAndButtons()
{
    ContentParts::layoutTitleRow (prefixLabel, titleLabel, getWidth(), titleRowHeight());
    ContentParts::layoutButtonRow (confirmButton, cancelButton, getWidth(), buttonRowTop());
}

void TextInputContent::resized()
{
    layoutTitleAndButtons();

    const auto w = getWidth();
    const auto h = getHeight();
    const auto rowHeight = titleRowHeight();
    const auto rest = h - rowHeight;
    const auto promptHeight = std::min (rest, promptAreaHeight);
    // At 640 x 384: rowHeight 48, rest 336, promptHeight 40, fieldAreaHeight min (296, 224) = 224.
    // The prompt then sits at y 54 with height 28, and the field at y 94 with height 212.
    const auto fieldAreaHeight = std::min (rest - promptHeight, h - fieldAreaReserve);

    // The gap trims each area top and bottom; std::max keeps heights at zero rather than negative
    // when the content is too small.
    promptLabel.setBounds (ContentParts::margin, rowHeight + gap, ContentParts::innerWidth (w), std::max (0, promptHeight - 2 * gap));
    textEditor.setBounds (ContentParts::fieldInset, rowHeight + gap + promptHeight, std::max (0, w - 2 * ContentParts::fieldInset),
                          std::max (0, fieldAreaHeight - 2 * gap));
}

} // namespace ZorDialog
