// The dialog contents: where their parts sit, what their texts and fields show, and how a confirm
// dialog and the preset-name dialog look over the window.

#include "ControlTestSupport.h"
#include "DialogTestSupport.h"
#include "MessagePump.h"
#include "Screenshot.h"

#include "controls/look/EmbeddedTypefaces.h"
#include "controls/look/TextMeasure.h"

#include <gtest/gtest.h>

namespace
{

using ZorDialog::ConfirmContent;
using ZorDialog::PresetNameContent;

// Two-button confirm content for the layout and title-row cases. Its four strings are title,
// message, confirm text and cancel text, in the order the button-text cases below pass them.
std::unique_ptr<juce::Component> makeConfirmPair()   { return std::make_unique<ConfirmContent> ("Delete Preset", "Delete it?", "Delete", "Cancel"); }
// Empty confirm and cancel texts give a lone OK button, so the confirm button is centred on its
// own: (480 - 128) / 2 = 176.
std::unique_ptr<juce::Component> makeConfirmSingle() { return std::make_unique<ConfirmContent> ("Error", "It failed.", "", ""); }
// The three strings are title, prompt and initial field text, the order the fifteen-point test
// reads them back in.
std::unique_ptr<juce::Component> makePresetName()    { return std::make_unique<PresetNameContent> ("Save Preset", "Name", "Default"); }

// A dynamic_cast to a reference throws std::bad_cast on a mismatch, so a case that pairs the wrong
// factory with a part fails loudly instead of reading some other member.
ConfirmContent& asConfirm (juce::Component& c)        { return dynamic_cast<ConfirmContent&> (c); }
PresetNameContent& asPresetName (juce::Component& c)  { return dynamic_cast<PresetNameContent&> (c); }

//==============================================================================
struct LayoutCase
{
    std::string name;
    std::function<std::unique_ptr<juce::Component>()> make;
    // part picks the component to measure out of the freshly made content; the identity lambdas
    // measure the content itself.
    std::function<juce::Component& (juce::Component&)> part;
    juce::Rectangle<int> expected;
};

// PrintTo lets gtest name a failing parameter by its case name instead of dumping its bytes.
void PrintTo (const LayoutCase& c, std::ostream* os)    { *os << c.name; }

class DialogContentLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (DialogContentLayout, PlacesEachPartAtItsStandardSize)
{
    const auto& param = GetParam();
    // No setSize is called, so the expected bounds are the size and positions each content gives
    // itself on construction.
    const auto content = param.make();
    EXPECT_EQ (param.part (*content).getBounds(), param.expected);
}

// The expected layout is symmetric. Confirm buttons at 102 + 128 + a 20 gap + 128 leave 102 on the
// right of 480. Preset buttons at 182 + 128 + 20 + 128 leave 182 of 640. The message is inset 14 a
// side (480 - 28 = 452), the prompt 12 (640 - 24 = 616) and the field 24 (640 - 48 = 592).
INSTANTIATE_TEST_SUITE_P (Contents, DialogContentLayout,
    ::testing::Values (
        LayoutCase { "confirm_size", makeConfirmPair, [] (juce::Component& c) -> juce::Component& { return c; }, { 0, 0, 480, 180 } },
        LayoutCase { "confirm_message", makeConfirmPair, [] (juce::Component& c) -> juce::Component& { return asConfirm (c).messageLabel; }, { 14, 46, 452, 68 } },
        LayoutCase { "confirm_button_of_two", makeConfirmPair, [] (juce::Component& c) -> juce::Component& { return asConfirm (c).confirmButton; }, { 102, 126, 128, 32 } },
        LayoutCase { "cancel_button_of_two", makeConfirmPair, [] (juce::Component& c) -> juce::Component& { return asConfirm (c).cancelButton; }, { 250, 126, 128, 32 } },
        LayoutCase { "single_button_centred", makeConfirmSingle, [] (juce::Component& c) -> juce::Component& { return asConfirm (c).confirmButton; }, { 176, 126, 128, 32 } },
        LayoutCase { "preset_name_size", makePresetName, [] (juce::Component& c) -> juce::Component& { return c; }, { 0, 0, 640, 224 } },
        LayoutCase { "preset_name_prompt", makePresetName, [] (juce::Component& c) -> juce::Component& { return asPresetName (c).promptLabel; }, { 12, 65, 616, 16 } },
        LayoutCase { "preset_name_field", makePresetName, [] (juce::Component& c) -> juce::Component& { return asPresetName (c).textEditor; }, { 24, 95, 592, 32 } },
        LayoutCase { "preset_name_save", makePresetName, [] (juce::Component& c) -> juce::Component& { return asPresetName (c).confirmButton; }, { 182, 170, 128, 32 } },
        LayoutCase { "preset_name_cancel", makePresetName, [] (juce::Component& c) -> juce::Component& { return asPresetName (c).cancelButton; }, { 330, 170, 128, 32 } }),
    tavo::test::CaseName());

struct TitleRowCase
{
    std::string name;
    std::function<std::unique_ptr<juce::Component>()> make;
    // The height both title-row labels get, which differs between the contents: 28 for confirm, 36
    // for the preset name.
    int rowLabelHeight;
};

void PrintTo (const TitleRowCase& c, std::ostream* os)    { *os << c.name; }

class DialogTitleRow : public ::testing::TestWithParam<TitleRowCase> {};

TEST_P (DialogTitleRow, PrefixTakesItsMeasuredWidthAndTheTitleTheRest)
{
    const auto& param = GetParam();
    const auto content = param.make();
    // The test relies on the prefix and the title being the content's first two children, in that
    // order.
    auto& prefix = *dynamic_cast<juce::Label*> (content->getChildComponent (0));
    auto& title = *dynamic_cast<juce::Label*> (content->getChildComponent (1));

    // The expected width comes from measuring with the same bold 16 font, so the check follows
    // whatever width the embedded typeface gives instead of a fixed number.
    const auto prefixWidth = measureTextWidth ("zorvik  |", montserratBoldOptionsNoFallback (16.0f));
    // Stops here if measuring failed, since the bounds checks below would then compare against a
    // zero-width prefix.
    ASSERT_GT (prefixWidth, 0);

    EXPECT_EQ (prefix.getText(), "zorvik  |");
    EXPECT_EQ (prefix.getBounds(), juce::Rectangle<int> (12, 6, prefixWidth, param.rowLabelHeight));
    // The title starts where the prefix ends and takes what is left between the two 12-pixel
    // margins: width - 24 - prefixWidth.
    EXPECT_EQ (title.getBounds(), juce::Rectangle<int> (12 + prefixWidth, 6, content->getWidth() - 24 - prefixWidth, param.rowLabelHeight));
    EXPECT_EQ (title.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (prefix.findColour (juce::Label::textColourId), juce::Colour (0xfff2f0e9));
}

INSTANTIATE_TEST_SUITE_P (Contents, DialogTitleRow,
    ::testing::Values (
        TitleRowCase { "confirm", makeConfirmPair, 28 },
        TitleRowCase { "preset_name", makePresetName, 36 }),
    tavo::test::CaseName());

TEST (DialogContentLayout, ANarrowContentCapsThePrefixAndNoSizeGoesNegative)
{
    ConfirmContent content ("T", "M", "", "");
    content.setSize (40, 30);

    EXPECT_EQ (content.prefixLabel.getWidth(), 16);     // the inner width, 40 - 24
    // With the prefix taking all 16 inner pixels, the title's share, 40 - 24 - 16, comes out as 0
    // and not negative.
    EXPECT_EQ (content.titleLabel.getWidth(), 0);
    EXPECT_EQ (content.messageLabel.getHeight(), 0);
    // 40 - 28 = 12 keeps the 14-pixel side insets the message has at 480 wide. The test expects a
    // height of 0, not a negative one: in 480 by 180 the message already starts at y = 46, past
    // this 30-pixel height.
    EXPECT_EQ (content.messageLabel.getWidth(), 12);
}

//==============================================================================
struct ButtonTextCase
{
    std::string name;
    juce::String confirmText, cancelText;
    juce::String shownConfirm, shownCancel;     // an empty shownCancel: the cancel button is hidden
};

void PrintTo (const ButtonTextCase& c, std::ostream* os)    { *os << c.name; }

class ConfirmButtonTexts : public ::testing::TestWithParam<ButtonTextCase> {};

TEST_P (ConfirmButtonTexts, AreUpperCasedAndAnEmptyCancelHidesItsButton)
{
    const auto& param = GetParam();
    // Only the confirm and cancel texts vary. The expected texts are upper-cased, and an empty
    // confirm text still shows OK.
    ConfirmContent content ("Title", "Message", param.confirmText, param.cancelText);

    EXPECT_EQ (content.confirmButton.getButtonText(), param.shownConfirm);
    EXPECT_TRUE (content.confirmButton.isVisible());
    // Visibility is tied to whether a cancel label is expected, so one check covers both the pair
    // and the lone-button cases.
    EXPECT_EQ (content.cancelButton.isVisible(), param.shownCancel.isNotEmpty());

    // The cancel text is compared only when its button is shown.
    if (param.shownCancel.isNotEmpty())
    {
        EXPECT_EQ (content.cancelButton.getButtonText(), param.shownCancel);
    }
}

INSTANTIATE_TEST_SUITE_P (Confirm, ConfirmButtonTexts,
    ::testing::Values (
        ButtonTextCase { "lower_case_pair", "delete", "keep it", "DELETE", "KEEP IT" },
        ButtonTextCase { "ok_alone", "Ok", "", "OK", "" },
        ButtonTextCase { "nothing_given_shows_ok_alone", "", "", "OK", "" }),
    tavo::test::CaseName());

TEST (PresetNameContent, ShowsSaveCancelThePromptInFifteenAndTheInitialText)
{
    PresetNameContent content ("Save Preset", "Enter a name", "Kick 2");

    // The preset-name dialog always labels its buttons SAVE and CANCEL; none of its three
    // arguments sets them.
    EXPECT_EQ (content.confirmButton.getButtonText(), "SAVE");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");
    EXPECT_FLOAT_EQ (content.promptLabel.getFont().getHeight(), 15.0f);
    EXPECT_EQ (content.promptLabel.getText(), "Enter a name");
    EXPECT_EQ (content.titleLabel.getText(), "Save Preset");
    EXPECT_EQ (content.textEditor.getText(), "Kick 2");
    // The field is single-line and Return does not start a new line, which leaves Return free to
    // submit, as the TextInputContent test below checks.
    EXPECT_FALSE (content.textEditor.isMultiLine());
    EXPECT_FALSE (content.textEditor.getReturnKeyStartsNewLine());
    EXPECT_EQ (content.textEditor.getJustificationType(), juce::Justification::centred);
    // Non-opaque, so whatever lies behind the content shows wherever it does not paint.
    EXPECT_FALSE (content.isOpaque());
}

struct FieldColourCase
{
    std::string name;
    int colourId;
    juce::uint32 argb;
};

void PrintTo (const FieldColourCase& c, std::ostream* os)    { *os << c.name; }

class TextFieldColours : public ::testing::TestWithParam<FieldColourCase> {};

TEST_P (TextFieldColours, AreTheDialogPalette)
{
    // An empty initial text is enough, since only the editor's colours are read.
    PresetNameContent content ("Save Preset", "Name", "");
    EXPECT_EQ (content.textEditor.findColour (GetParam().colourId), juce::Colour (GetParam().argb));
}

// The highlight has the caret's RGB at alpha 0x42. Both outline colours are fully transparent, so
// the field draws no outline of its own.
INSTANTIATE_TEST_SUITE_P (Field, TextFieldColours,
    ::testing::Values (
        FieldColourCase { "background", juce::TextEditor::backgroundColourId, 0xff2d2d2d },
        FieldColourCase { "text", juce::TextEditor::textColourId, 0xffffffff },
        FieldColourCase { "highlight", juce::TextEditor::highlightColourId, 0x42d368ac },
        FieldColourCase { "highlighted_text", juce::TextEditor::highlightedTextColourId, 0xffffffff },
        FieldColourCase { "caret", juce::CaretComponent::caretColourId, 0xffd368ac },
        FieldColourCase { "outline", juce::TextEditor::outlineColourId, 0x00000000 },
        FieldColourCase { "focused_outline", juce::TextEditor::focusedOutlineColourId, 0x00000000 },
        FieldColourCase { "scroll_thumb", juce::ScrollBar::thumbColourId, 0x80ffffff },
        FieldColourCase { "scroll_track", juce::ScrollBar::trackColourId, 0xff383838 }),
    tavo::test::CaseName());

TEST (TextInputContent, ReturnInTheFieldSubmitsWithoutANewLine)
{
    ZorDialog::TextInputContent content ("Rename", "New name", "abc");
    int submits = 0;
    content.onSubmit = [&] { ++submits; };

    // keyPressed is called on the editor directly, with no window or focus, so only the editor's
    // own Return handling is tested.
    content.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_EQ (submits, 1);
    // Return neither inserts a newline nor changes the text.
    EXPECT_EQ (content.textEditor.getText(), "abc");
    // 640 by 384 is the size this content gives itself; nothing in the test sets it.
    EXPECT_EQ (content.getWidth(), 640);
    EXPECT_EQ (content.getHeight(), 384);
}

//==============================================================================
TEST (MeasureTextWidth, EmptyIsZeroAndTrailingSpacesDoNotCount)
{
    const auto font = montserratMediumOptionsNoFallback (16.0f);

    // Empty text measures 0, with no minimum width.
    EXPECT_EQ (measureTextWidth ({}, font), 0);
    EXPECT_GT (measureTextWidth ("Kick", font), 0);
    // Trailing spaces are left out of the width, so the spaced variant of the title prefix
    // measures the same as the prefix itself.
    EXPECT_EQ (measureTextWidth ("Kick   ", font), measureTextWidth ("Kick", font));
    EXPECT_EQ (measureTextWidth ("zorvik  |  ", montserratBoldOptionsNoFallback (16.0f)),
               measureTextWidth ("zorvik  |", montserratBoldOptionsNoFallback (16.0f)));
}

//==============================================================================
const juce::Colour buttonFill { 0xff2d2d2d };
// Dimmed pixels are expected to be this colour with 0x80000000 black laid over it.
const juce::Colour parentColour { 0xff5a6e78 };

/** Renders the parent with the dialog over it and saves the picture. */
juce::Image renderDialog (tavo::test::DialogParent& parent, const char* screenshotName)
{
    // The parent is rendered twice: at scale 1 for the pixel checks, whose coordinates are
    // component pixels, and at 2.0 only for the saved screenshot.
    const auto image = tavo::test::renderComponent (parent);
    tavo::test::saveScreenshot (tavo::test::renderComponent (parent, 2.0f), screenshotName);
    return image;
}

TEST (DialogPictures, ConfirmDialogOverTheWindow)
{
    tavo::test::DialogParent parent;
    // The factory hands back a pointer made with new, matching the launcher's factory type, which
    // returns a raw content pointer.
    const auto trace = tavo::test::showTracedDialog<ConfirmContent> (&parent, []
    {
        return new ConfirmContent ("Delete Preset", "Delete \"Kick Tight\"? This cannot be undone.", "Delete", "Cancel");
    });

    const auto image = renderDialog (parent, "dialog-confirm");

    // The dimmed window, the glass panel's inside, and the buttons' fill beside their texts
    // (the content sits at (200, 118); the buttons at (102, 126) and (250, 126) inside it).
    EXPECT_PRED3 (tavo::test::coloursNear, image.getPixelAt (100, 60), parentColour.overlaidWith (juce::Colour (0x80000000)), 2);
    // The sample sits 6 pixels in from the button's left edge, at half its 32-pixel height, beside
    // the centred text where only the fill shows.
    EXPECT_PRED3 (tavo::test::coloursNear, image.getPixelAt (200 + 102 + 6, 118 + 126 + 16), buttonFill, 2);
    EXPECT_PRED3 (tavo::test::coloursNear, image.getPixelAt (200 + 250 + 6, 118 + 126 + 16), buttonFill, 2);
    // A tolerance of 40 from white also counts anti-aliased text pixels. More than 20 of them
    // inside the 128 by 32 confirm button means its label was drawn light.
    EXPECT_GT (tavo::test::countPixelsNear (image.getClippedImage ({ 200 + 102, 118 + 126, 128, 32 }), juce::Colours::white, 40), 20)
        << "the button text is light";
    EXPECT_GT (tavo::test::countPixelsNear (image.getClippedImage ({ 200 + 14, 118 + 46, 452, 68 }), juce::Colours::white, 40), 50)
        << "the message is drawn";

    // Each picture test closes its dialog through the trace, which must report a successful close.
    EXPECT_TRUE (tavo::test::closeDialog (*trace));
}

TEST (DialogPictures, PresetNameDialogOverTheWindow)
{
    tavo::test::DialogParent parent;
    const auto trace = tavo::test::showTracedDialog<PresetNameContent> (&parent, []
    {
        return new PresetNameContent ("Save Preset", "Enter a name for the new preset", "Kick Tight");
    });

    const auto image = renderDialog (parent, "dialog-preset-name");

    // The field at (24, 95) inside the content at (120, 96): its rounded dark fill near its left end.
    EXPECT_PRED3 (tavo::test::coloursNear, image.getPixelAt (120 + 24 + 20, 96 + 95 + 16), buttonFill, 2);
    // The field's very top-left pixel must not match the fill even at the looser tolerance of 6,
    // which holds only when the corners are rounded.
    EXPECT_FALSE (tavo::test::coloursNear (image.getPixelAt (120 + 24, 96 + 95), buttonFill, 6)) << "rounded field corner";
    EXPECT_GT (tavo::test::countPixelsNear (image.getClippedImage ({ 120 + 24, 96 + 95, 592, 32 }), juce::Colours::white, 40), 30)
        << "the proposed name is drawn in the field";
    // The SAVE button at (182, 170) inside the content, sampled at the same offsets as the confirm
    // buttons.
    EXPECT_PRED3 (tavo::test::coloursNear, image.getPixelAt (120 + 182 + 6, 96 + 170 + 16), buttonFill, 2);

    EXPECT_TRUE (tavo::test::closeDialog (*trace));
}

} // namespace
