// The dialog kit: where the host puts its content, which keys it answers, and the launcher's
// promise that a dialog closes exactly once and then disappears with its content.

#include "ControlTestSupport.h"
#include "DialogTestSupport.h"
#include "KeyboardFocus.h"
#include "MessagePump.h"
#include "Screenshot.h"

#include <gtest/gtest.h>

namespace
{

using ZorDialog::EmbeddedDialogHost;
using ZorDialog::ZorModalContent;
using tavo::test::DialogParent;

/** A content whose Return does not confirm. */
struct NoReturnContent : public ZorModalContent
{
    // Returning false for every key makes the host leave a plain Return unconsumed; Ctrl+Return
    // still confirms, as the key cases below show.
    bool confirmsOnReturn (const juce::KeyPress&) override  { return false; }
};

// Plain ZorModalContent is given its size here. Passing 0 by 0 lets the placement test check the
// host's default size.
std::unique_ptr<ZorModalContent> makeSizedContent (int width, int height)
{
    auto content = std::make_unique<ZorModalContent>();
    content->setSize (width, height);
    return content;
}

//==============================================================================
struct PlacementCase
{
    std::string name;
    int contentWidth, contentHeight;
    juce::Rectangle<int> expected;
};

void PrintTo (const PlacementCase& c, std::ostream* os)    { *os << c.name; }

class DialogPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Centring gives (880 - 480) / 2 = 200 and (416 - 180) / 2 = 118, so the expected origins imply an
// 880 by 416 parent, the size the registry-less test below sets by hand.
TEST_P (DialogPlacement, CentresTheContentInAWindowSizedParent)
{
    const auto& param = GetParam();
    DialogParent parent;

    const auto trace = tavo::test::showTracedDialog<ZorModalContent> (&parent, [&]
    {
        return makeSizedContent (param.contentWidth, param.contentHeight).release();
    });

    ASSERT_NE (trace->host, nullptr);
    // The host spans the whole parent, which lets it dim, and take clicks on, everything outside
    // the content.
    EXPECT_EQ (trace->host->getBounds(), parent.getLocalBounds());
    EXPECT_EQ (trace->content->getBounds(), param.expected);

    EXPECT_TRUE (tavo::test::closeDialog (*trace));
}

// Content left at 0 by 0 is given 640 by 384 and centred at (120, 16).
INSTANTIATE_TEST_SUITE_P (InEditor, DialogPlacement,
    ::testing::Values (
        PlacementCase { "confirm_480x180", 480, 180, { 200, 118, 480, 180 } },
        PlacementCase { "preset_name_640x224", 640, 224, { 120, 96, 640, 224 } },
        PlacementCase { "no_size_gets_640x384", 0, 0, { 120, 16, 640, 384 } }),
    tavo::test::CaseName());

//==============================================================================
struct KeyCase
{
    std::string name;
    bool contentConfirmsOnReturn;
    bool hasContent;
    bool hasCallback;
    juce::KeyPress key;
    bool consumed;
    std::vector<int> results;
};

void PrintTo (const KeyCase& c, std::ostream* os)    { *os << c.name; }

class DialogHostKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P (DialogHostKeys, AnswerEscapeAndReturnAndPassOtherKeysOn)
{
    const auto& param = GetParam();
    // Left null when hasContent is false, so the host is built without any content.
    std::unique_ptr<ZorModalContent> content;

    if (param.hasContent)
        content = param.contentConfirmsOnReturn ? std::make_unique<ZorModalContent>()
                                                : std::make_unique<NoReturnContent>();

    std::vector<int> results;
    // The host is made on its own, without a parent or the launcher, so keyPressed is tested
    // directly.
    EmbeddedDialogHost host (std::move (content), {});

    // Without a callback, Escape must still be consumed, but nothing is recorded.
    if (param.hasCallback)
        host.setResultCallback ([&] (int result) { results.push_back (result); });

    EXPECT_EQ (host.keyPressed (param.key), param.consumed);
    EXPECT_EQ (results, param.results);
}

// Ctrl+Return with no text character. With NoReturnContent it shows that the modifier bypasses
// confirmsOnReturn.
const auto ctrlReturn = juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);

// Escape reports 0 and Return reports 1. Return is consumed only when there is content that
// confirms on it or Ctrl is held, and plain letters are never consumed, so they reach the parent.
INSTANTIATE_TEST_SUITE_P (Keys, DialogHostKeys,
    ::testing::Values (
        KeyCase { "escape_cancels", true, true, true, juce::KeyPress (juce::KeyPress::escapeKey), true, { 0 } },
        KeyCase { "escape_without_callback_is_consumed", true, true, false, juce::KeyPress (juce::KeyPress::escapeKey), true, {} },
        KeyCase { "return_confirms", true, true, true, juce::KeyPress (juce::KeyPress::returnKey), true, { 1 } },
        KeyCase { "return_not_confirming_is_not_consumed", false, true, true, juce::KeyPress (juce::KeyPress::returnKey), false, {} },
        KeyCase { "ctrl_return_confirms_anyway", false, true, true, ctrlReturn, true, { 1 } },
        KeyCase { "return_without_content_is_not_consumed", true, false, true, juce::KeyPress (juce::KeyPress::returnKey), false, {} },
        KeyCase { "other_keys_go_to_the_parent", true, true, true, juce::KeyPress ('a', {}, 'a'), false, {} }),
    tavo::test::CaseName());

TEST (DialogHost, AResultCallbackMayDeleteTheHost)
{
    // The callback deletes the host, and with it the callback object itself, then still uses
    // what it captured: the host must run a copy of it.
    std::vector<int> results;
    // Allocated with new because the callback below deletes it.
    auto* host = new EmbeddedDialogHost (makeSizedContent (100, 50), {});
    host->setResultCallback ([&results, host] (int result)
    {
        delete host;
        results.push_back (result);
    });

    // The returned value is read after the callback has already deleted the host.
    EXPECT_TRUE (host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (results, std::vector<int> { 0 });
}

TEST (DialogHost, DimsThePartsOutsideTheContent)
{
    DialogParent parent;
    const auto trace = tavo::test::showTracedDialog<ZorModalContent> (&parent, [] { return makeSizedContent (480, 180).release(); });

    const auto image = tavo::test::renderComponent (parent);
    // The same parent colour as in the content tests, under 0x80000000 black.
    const auto expected = juce::Colour (0xff5a6e78).overlaidWith (juce::Colour (0x80000000));
    EXPECT_PRED3 (tavo::test::coloursNear, image.getPixelAt (10, 10), expected, 2);
    // (10, 10) and (870, 400) lie in opposite corners, both outside the content's span of (200,
    // 118) to (680, 298).
    EXPECT_PRED3 (tavo::test::coloursNear, image.getPixelAt (870, 400), expected, 2);

    EXPECT_TRUE (tavo::test::closeDialog (*trace));
}

//==============================================================================
struct RefusedCase
{
    std::string name;
    bool withEditor;
    std::function<ZorModalContent*()> makeContent;
};

void PrintTo (const RefusedCase& c, std::ostream* os)    { *os << c.name; }

class DialogLauncherRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P (DialogLauncherRefuses, ShowsNothingAndRunsNoCallback)
{
    const auto& param = GetParam();
    DialogParent parent;
    int attached = 0, results = 0;

    // A null editor, an empty std::function or a factory that returns null must each stop the
    // launch before the attach callback, so nothing is added and no result is ever reported.
    ZorDialog::showEmbeddedDialog<ZorModalContent> (param.withEditor ? &parent : nullptr, param.makeContent,
        [&] (ZorModalContent*, juce::Component*, std::function<void (int)>) { ++attached; },
        [&] (ZorModalContent*, int) { ++results; });

    // The parent has no children and openDialogs stays 0, so it was never told a dialog opened.
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    EXPECT_EQ (parent.openDialogs, 0);
    EXPECT_EQ (attached, 0);
    EXPECT_EQ (results, 0);
}

INSTANTIATE_TEST_SUITE_P (Launcher, DialogLauncherRefuses,
    ::testing::Values (
        RefusedCase { "null_editor", false, [] { return makeSizedContent (10, 10).release(); } },
        RefusedCase { "empty_factory", true, {} },
        RefusedCase { "factory_returns_null", true, [] { return (ZorModalContent*) nullptr; } }),
    tavo::test::CaseName());

//==============================================================================
using tavo::test::dialogIsGone;

TEST (DialogLauncher, RegistersTheHostWhileOpenAndClosesExactlyOnce)
{
    DialogParent parent;
    const auto trace = tavo::test::showTracedDialog<ZorDialog::ConfirmContent> (&parent, []
    {
        return new ZorDialog::ConfirmContent ("Delete Preset", "Delete it?", "delete", "cancel");
    });

    ASSERT_NE (trace->host, nullptr);
    EXPECT_EQ (parent.openDialogs, 1);
    // The registry saw exactly one component, the host, not the content.
    EXPECT_EQ (parent.registered, std::vector<juce::Component*> { trace->host.getComponent() });
    // The host is the parent's last child, so it paints and takes mouse hits above all the others.
    EXPECT_EQ (parent.getIndexOfChildComponent (trace->host), parent.getNumChildComponents() - 1);
    EXPECT_TRUE (trace->host->isVisible());

    auto& content = dynamic_cast<ZorDialog::ConfirmContent&> (*trace->content);
    // The click closes with the confirm result; delivering pending messages then runs any work the
    // close posted.
    content.confirmButton.triggerClick();
    tavo::test::deliverPendingMessages();

    // A second close, by Escape on the host that is still there until the message loop runs.
    if (auto* host = trace->host.getComponent())
    {
        // Closing hides the host at once, even while its deletion still waits on the message loop.
        EXPECT_FALSE (host->isVisible()) << "hidden at once";
        host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }

    // A third close through the trace. Together, all three closes must yield the single confirm
    // result.
    trace->close (ZorDialog::dialogCancelled);

    EXPECT_EQ (trace->results, std::vector<int> { 1 });
    EXPECT_EQ (parent.openDialogs, 0);
    // Unregistration mirrors registration exactly, so the parent is left with no dialog on record.
    EXPECT_EQ (parent.unregistered, parent.registered);

    ASSERT_TRUE (dialogIsGone (*trace));
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST (DialogLauncher, AParentWithoutARegistryStillGetsTheDialog)
{
    // A plain juce::Component has none of DialogParent's registry, yet the host must still become
    // its child.
    juce::Component parent;
    parent.setSize (880, 416);
    const auto trace = tavo::test::showTracedDialog<ZorModalContent> (&parent, [] { return makeSizedContent (480, 180).release(); });

    ASSERT_NE (trace->host, nullptr);
    EXPECT_EQ (trace->host->getParentComponent(), &parent);

    trace->close (ZorDialog::dialogConfirmed);
    EXPECT_EQ (trace->results, std::vector<int> { 1 });
    ASSERT_TRUE (dialogIsGone (*trace));
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST (DialogLauncher, ClosingAfterTheEditorHasGoneDeliversTheResultAndFreesTheDialog)
{
    auto parent = std::make_unique<DialogParent>();
    const auto trace = tavo::test::showTracedDialog<ZorDialog::PresetNameContent> (parent.get(), []
    {
        return new ZorDialog::PresetNameContent ("Save Preset", "Name", "Kick 1");
    });

    // The editor is destroyed while the dialog is still open. The later close must still deliver
    // the result and free the content.
    parent.reset();
    trace->close (ZorDialog::dialogConfirmed);

    EXPECT_EQ (trace->results, std::vector<int> { 1 });
    // The content was still readable when the result was reported: the field still held its
    // initial text.
    EXPECT_EQ (trace->textAtResult, "Kick 1");
    EXPECT_TRUE (dialogIsGone (*trace));
}

//==============================================================================
/** The preset-name dialog over a window-sized parent in a real window on the display. */
class PresetNameDialogInWindow : public ::testing::Test
{
protected:
    std::shared_ptr<tavo::test::DialogTrace> showNameDialog()
    {
        auto trace = tavo::test::showTracedDialog<ZorDialog::PresetNameContent> (&parent, []
        {
            return new ZorDialog::PresetNameContent ("Save Preset", "Enter a name for the preset", "Default");
        });

        // A SafePointer, so it turns null once the editor is deleted; the key test checks this to
        // show the dialog was freed.
        field = &dynamic_cast<ZorDialog::PresetNameContent&> (*trace->content).textEditor;
        return trace;
    }

    void press (const juce::KeyPress& key)
    {
        // Keys go through the window's peer, the route real key presses take, so they reach
        // whichever component holds focus.
        parent.getPeer()->handleKeyPress (key);
    }

    void type (const juce::String& text)
    {
        // Each character is sent as a key press carrying both its code and its text, as a typed
        // key would.
        for (const auto character : text)
            press (juce::KeyPress ((int) character, {}, character));
    }

    void click (juce::Point<float> position)
    {
        // Move, press with the left button, then release at one spot. The messages are then
        // delivered, so any close the click triggers has finished before the test checks.
        tavo::test::sendMouseEvent (parent, position);
        tavo::test::sendMouseEvent (parent, position, juce::ModifierKeys::leftButtonModifier);
        tavo::test::sendMouseEvent (parent, position);
        tavo::test::deliverPendingMessages();
    }

    DialogParent parent;
    // Declared after parent, so the window is destroyed first and the parent outlives it.
    tavo::test::ScopedTestWindow window { parent };
    juce::Component::SafePointer<juce::TextEditor> field;
};

struct NameKeyCase
{
    std::string name;
    juce::String typed;
    juce::KeyPress finalKey;
    int result;
    juce::String textAtResult;
};

void PrintTo (const NameKeyCase& c, std::ostream* os)    { *os << c.name; }

class PresetNameDialogKeys : public PresetNameDialogInWindow,
                             public ::testing::WithParamInterface<NameKeyCase> {};

TEST_P (PresetNameDialogKeys, ClosesOnceFromTheFocusedFieldAndFreesTheDialog)
{
    const auto& param = GetParam();
    const auto trace = showNameDialog();
    // Typing must wait until the field holds focus in its window, which takes the message loop
    // running after the dialog opens.
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return field != nullptr && tavo::test::focusedInItsWindow (*field, false); }));

    type (param.typed);
    tavo::test::saveScreenshot (tavo::test::renderComponent (parent, 2.0f), "dialog-preset-name-typing-" + param.name);
    // The initial "Default" is replaced, not appended to, so it must have been selected when the
    // field took focus.
    EXPECT_EQ (field->getText(), param.typed) << "typing replaces the selected proposal";

    press (param.finalKey);

    EXPECT_EQ (trace->results, std::vector<int> { param.result });
    // Escape still reports the typed text; cancelling does not clear the field before the result
    // callback runs.
    EXPECT_EQ (trace->textAtResult, param.textAtResult);
    EXPECT_EQ (parent.openDialogs, 0);

    ASSERT_TRUE (dialogIsGone (*trace));
    EXPECT_EQ (field, nullptr);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    // Exactly one result, even if the dying field sends notifications of its own afterwards.
    EXPECT_EQ (trace->results.size(), 1u) << "the field's own late notifications close nothing";
}

INSTANTIATE_TEST_SUITE_P (Window, PresetNameDialogKeys,
    ::testing::Values (
        NameKeyCase { "return_saves_the_typed_name", "My Kick", juce::KeyPress (juce::KeyPress::returnKey), 1, "My Kick" },
        NameKeyCase { "escape_cancels", "Snare", juce::KeyPress (juce::KeyPress::escapeKey), 0, "Snare" }),
    tavo::test::CaseName());

TEST_F (PresetNameDialogInWindow, TheDimmedAreaIgnoresClicksAndTheButtonsClose)
{
    const auto trace = showNameDialog();
    tavo::test::deliverPendingMessages();

    // (20, 20) lies outside the content at (120, 96), on the dimmed host.
    click ({ 20.0f, 20.0f });
    EXPECT_TRUE (trace->results.empty());
    ASSERT_NE (trace->host, nullptr);
    EXPECT_TRUE (trace->host->isVisible());

    // CANCEL at (330, 170) inside the content at (120, 96).
    click ({ 120.0f + 330.0f + 64.0f, 96.0f + 170.0f + 16.0f });
    // The previous click hit the CANCEL button's centre, (120 + 330 + 64, 96 + 170 + 16) = (514,
    // 282), which reports 0.
    EXPECT_EQ (trace->results, std::vector<int> { 0 });

    ASSERT_TRUE (dialogIsGone (*trace));
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

} // namespace
