/*
 * Tests the editor's keyboard shortcuts by feeding key presses through the window's peer, as a
 * real keyboard would, and inspecting the window afterwards. Each `ShortcutCase` pairs a key with
 * a check function. The cases are crossed with the processor's `uiShortcutsEnabled` flag, so every
 * key must act and be consumed only while shortcuts are on. When they are off, or for a
 * non-shortcut key, `expectUntouched` confirms nothing changed. `KeyFixture` first sets Reduction
 * on slot A to -30 dB, so a switch to B, a copy of A onto B, or no action at all each leave a
 * different value.
 */
#include "EditorTestSupport.h"
#include "KeyboardFocus.h"

#include "ControlTestSupport.h"
#include "controls/look/HoverColourProperty.h"
#include "controls/widgets/InlineEditLabel.h"

using tavo::test::EditorFixture;

namespace
{
    using Editor = TAVOAPAudioProcessorEditor;
    using Probe = EditorTestProbe;

    /** Reduction on A before every key; B still holds the default of -120 dB. */
    constexpr float reductionOnA = -30.0f;
    // B's Reduction value, which `switchesToB` expects to see after the switch.
    constexpr float defaultReduction = -120.0f;

    float reductionValue (TAVOAPAudioProcessor& processor)
    {
        auto& p = tavo::test::parameter (processor, "Reduction");
        return p.convertFrom0to1 (p.getValue());
    }

    bool bypassIsOn (TAVOAPAudioProcessor& processor)
    {
        // Treats Bypass as on when its normalised value is above the midpoint.
        return tavo::test::parameter (processor, "Bypass").getValue() > 0.5f;
    }

    // Identifies the flashed button by the shared flash overlay: it must be visible and animating,
    // share the button's parent and match the button's bounds exactly.
    bool flashCovers (Editor& editor, BarButton& button)
    {
        auto& flash = Probe::buttonFlash (editor);
        return flash.isVisible() && flash.isTimerRunning()
            && flash.getParentComponent() == button.getParentComponent()
            && flash.getBounds() == button.getBounds();
    }

    /** What a window looks like when no shortcut has acted on it. */
    void expectUntouched (Editor& editor, TAVOAPAudioProcessor& processor)
    {
        EXPECT_FALSE (Probe::advancedPanel (editor).isVisible());
        EXPECT_FALSE (Probe::tuningPanel (editor).isVisible());
        EXPECT_EQ (Probe::advancedToggleButton (editor).getButtonText(), "+");
        EXPECT_TRUE (processor.isStateA.load());
        EXPECT_TRUE (Probe::stateAButton (editor).isSelected());
        EXPECT_FALSE (bypassIsOn (processor));
        EXPECT_NE (Probe::buttonFlash (editor).getParentComponent(), &editor);   // no top-bar button flashed
        EXPECT_FLOAT_EQ (reductionValue (processor), reductionOnA);
    }

    //==============================================================================
    void opensAdvancedPanel (Editor& editor, TAVOAPAudioProcessor&)
    {
        // Opening the advanced panel also switches its toggle on and changes the toggle's text
        // from "+" to "-".
        EXPECT_TRUE (Probe::advancedPanel (editor).isVisible());
        EXPECT_TRUE (Probe::advancedToggleButton (editor).getToggleState());
        EXPECT_EQ (Probe::advancedToggleButton (editor).getButtonText(), "-");
    }

    void switchesToB (Editor& editor, TAVOAPAudioProcessor& processor)
    {
        EXPECT_FALSE (processor.isStateA.load());
        EXPECT_TRUE (Probe::stateBButton (editor).isSelected());
        EXPECT_FALSE (Probe::stateAButton (editor).isSelected());
        // After the switch, Reduction reads B's default of -120 dB, not A's -30.
        EXPECT_FLOAT_EQ (reductionValue (processor), defaultReduction);
    }

    void togglesBypass (Editor& editor, TAVOAPAudioProcessor& processor)
    {
        EXPECT_TRUE (bypassIsOn (processor));
        // The overlay follows the Bypass parameter through a queued message, so pending messages
        // are delivered before checking it.
        tavo::test::deliverPendingMessages();
        EXPECT_TRUE (Probe::bypassOverlay (editor).isVisible());
    }

    void copiesAOntoB (Editor& editor, TAVOAPAudioProcessor& processor)
    {
        auto& flash = Probe::buttonFlash (editor);
        // A copy flashes the B button twice, peaking at 0.4 alpha.
        EXPECT_TRUE (flashCovers (editor, Probe::stateBButton (editor)));
        EXPECT_EQ (flash.repeatsLeft, 2);
        EXPECT_FLOAT_EQ (flash.peakAlpha, 0.4f);

        // Switching to B afterwards proves the copy: B now holds A's -30 dB.
        processor.switchToStateB();
        EXPECT_FLOAT_EQ (reductionValue (processor), reductionOnA);
    }

    void opensTuningPanel (Editor& editor, TAVOAPAudioProcessor&)
    {
        EXPECT_TRUE (Probe::tuningPanel (editor).isVisible());
    }

    // Used for 'p', which the test expects to be consumed while enabled yet to leave every state
    // that `expectUntouched` checks unchanged.
    void leavesTheWindowAlone (Editor& editor, TAVOAPAudioProcessor& processor)
    {
        tavo::test::deliverPendingMessages();
        expectUntouched (editor, processor);
    }

    void flashesNext (Editor& editor, TAVOAPAudioProcessor&)
    {
        EXPECT_TRUE (flashCovers (editor, Probe::nextPresetButton (editor)));
    }

    void flashesPrevious (Editor& editor, TAVOAPAudioProcessor&)
    {
        EXPECT_TRUE (flashCovers (editor, Probe::previousPresetButton (editor)));
    }

    //==============================================================================
    struct ShortcutCase
    {
        std::string name;
        juce::KeyPress key;
        void (*check) (Editor&, TAVOAPAudioProcessor&);
    };

    // The Shift modifier shared by the upper-case letter cases and the arrow cases.
    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };

    /** Every shortcut, each letter in lower case and, with Shift held, in upper case. */
    std::vector<ShortcutCase> shortcutCases()
    {
        // Pairs each shortcut letter with the check that proves its command ran.
        struct Letter { char lower; void (*check) (Editor&, TAVOAPAudioProcessor&); };
        const Letter letters[] { { 'i', opensAdvancedPanel }, { 'a', switchesToB }, { 'b', togglesBypass },
                                 { 'c', copiesAOntoB }, { 'g', opensTuningPanel }, { 'p', leavesTheWindowAlone } };

        std::vector<ShortcutCase> cases;

        for (const auto& l : letters)
        {
            // Each letter yields two cases, the bare lower-case key and the Shift-held upper-case
            // key, so 'i' gives "i_lower" and "I_upper".
            const auto upper = (char) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) l.lower);
            cases.push_back ({ std::string (1, l.lower) + "_lower", juce::KeyPress (l.lower, {}, (juce::juce_wchar) l.lower), l.check });
            cases.push_back ({ std::string (1, upper) + "_upper", juce::KeyPress (upper, shift, (juce::juce_wchar) upper), l.check });
        }

        // Only Shift plus an arrow is a shortcut; bare arrows appear among the ignored keys below.
        cases.push_back ({ "ShiftRight", juce::KeyPress (juce::KeyPress::rightKey, shift, 0), flashesNext });
        cases.push_back ({ "ShiftLeft", juce::KeyPress (juce::KeyPress::leftKey, shift, 0), flashesPrevious });
        return cases;
    }

    struct ShortcutName
    {
        // Builds test names such as "b_lower_enabled" or "B_upper_switchedOff" from the case name
        // and the enabled flag.
        std::string operator() (const ::testing::TestParamInfo<std::tuple<ShortcutCase, bool>>& info) const
        {
            return std::get<0> (info.param).name + (std::get<1> (info.param) ? "_enabled" : "_switchedOff");
        }
    };
} // namespace

//==============================================================================
class KeyFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();

        // A fatal failure in the base setup leaves no usable editor, so the Reduction setup is
        // skipped.
        if (HasFatalFailure())
            return;

        tavo::test::setParameter (*processor, "Reduction", reductionOnA);
        // Delivers the queued update so the knob shows -30 dB before any key is pressed.
        tavo::test::deliverPendingMessages();
    }

    /** A key through the window's peer, as the keyboard gives it; whether something used it. */
    bool press (const juce::KeyPress& key)
    {
        auto* peer = editor->getPeer();
        // Without a peer no key can be delivered, and that counts as an unused key.
        return peer != nullptr && peer->handleKeyPress (key);
    }
};

class ShortcutKeys : public KeyFixture,
                     public ::testing::WithParamInterface<std::tuple<ShortcutCase, bool>>
{
};

TEST_P (ShortcutKeys, RunItsCommandOnlyWhileShortcutsAreEnabled)
{
    const auto& [shortcut, enabled] = GetParam();
    // Shortcuts are switched on or off before the key arrives.
    processor->uiShortcutsEnabled = enabled;

    // The peer reports the key as consumed exactly when shortcuts are on, so a disabled shortcut
    // falls through to the window.
    EXPECT_EQ (press (shortcut.key), enabled);

    if (enabled)
        shortcut.check (*editor, *processor);
    else
        leavesTheWindowAlone (*editor, *processor);
}

// 14 key cases (six letters in two cases each, plus two Shift arrows) crossed with on and off give
// 28 tests.
INSTANTIATE_TEST_SUITE_P (Keys, ShortcutKeys,
                          ::testing::Combine (::testing::ValuesIn (shortcutCases()), ::testing::Bool()),
                          ShortcutName());

TEST_F (KeyFixture, OtherKeysAreLeftToTheWindow)
{
    // A non-shortcut letter, bare arrows and Shift with an arrow that has no command.
    const juce::KeyPress others[] { juce::KeyPress ('x', {}, 'x'),
                                    juce::KeyPress (juce::KeyPress::rightKey),
                                    juce::KeyPress (juce::KeyPress::leftKey),
                                    juce::KeyPress (juce::KeyPress::upKey, shift, 0) };

    for (const auto& key : others)
    {
        SCOPED_TRACE (key.getTextDescription());
        EXPECT_FALSE (press (key));
        leavesTheWindowAlone (*editor, *processor);
    }
}

TEST_F (KeyFixture, TheShortcutsButtonSwitchesThemOffAndShowsTheOffColours)
{
    auto& button = Probe::shortcutsButton (*editor);
    // The hover colour the shortcuts button shows while shortcuts are on.
    EXPECT_EQ (getHoverColourProperty (button), juce::Colour (0xffdc91c2));

    // The shortcuts button sits in the info panel, so the panel is opened first.
    clickAt ({ 96, 32 });                           // the info panel's hit box
    clickAt (centreOf (button));

    EXPECT_FALSE (processor->uiShortcutsEnabled.load());
    EXPECT_FALSE (button.getToggleState());
    // Switching shortcuts off also changes the button's hover colour.
    EXPECT_EQ (getHoverColourProperty (button), juce::Colour (0xff4c4c4c));

    clickAt ({ 96, 32 });                           // closes the info panel again
    // With shortcuts off, 'i' and 'b' are not consumed and change nothing.
    EXPECT_FALSE (press (juce::KeyPress ('i', {}, 'i')));
    EXPECT_FALSE (press (juce::KeyPress ('b', {}, 'b')));
    leavesTheWindowAlone (*editor, *processor);

    // Reopens the panel and clicks again to switch shortcuts back on and restore the on colour.
    clickAt ({ 96, 32 });
    clickAt (centreOf (button));
    EXPECT_TRUE (processor->uiShortcutsEnabled.load());
    EXPECT_EQ (getHoverColourProperty (button), juce::Colour (0xffdc91c2));
}

TEST_F (KeyFixture, LettersTypedIntoAKnobsValueFieldAreText)
{
    auto& knob = Probe::reductionKnob (*editor);
    auto* field = openValueField (knob);
    ASSERT_NE (field, nullptr);

    // Clears the field so its text is exactly the letters typed.
    field->clear();
    pressLetter ('b');
    pressLetter ('i');

    EXPECT_EQ (field->getText(), "bi");
    // Typing 'b' and 'i' into the field neither toggles Bypass nor opens the advanced panel.
    EXPECT_FALSE (bypassIsOn (*processor));
    EXPECT_FALSE (Probe::advancedPanel (*editor).isVisible());

    // Closes the inline editor before the test ends.
    knob.hideInlineEditor();
}

TEST_F (KeyFixture, KeysPassedOnByAFocusedReadOnlyTextFieldAreNotShortcuts)
{
    // A read-only field leaves letters to its parents; they still must not act as shortcuts.
    juce::TextEditor field;
    field.setReadOnly (true);
    field.setBounds (300, 200, 120, 24);
    editor->addAndMakeVisible (field);
    field.grabKeyboardFocus();
    // Asserts the focus so the presses below really start at the read-only field.
    ASSERT_TRUE (tavo::test::holdsKeyboardFocus (field));

    // The read-only field passes the letters up to its parents, yet the editor must still not
    // consume them as shortcuts.
    EXPECT_FALSE (press (juce::KeyPress ('b', {}, 'b')));
    EXPECT_FALSE (press (juce::KeyPress ('i', {}, 'i')));
    leavesTheWindowAlone (*editor, *processor);

    // Detaches the stack-local field before it is destroyed, so the editor keeps no pointer to a
    // dead child.
    editor->removeChildComponent (&field);
}
