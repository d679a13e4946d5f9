/*
 * Checks the editor's command paths by clicking its controls or calling its methods, then reading
 * both the editor's and the processor's state. Each test runs on an `EditorFixture` that supplies
 * `editor` and `processor`. `EditorTestProbe` reaches the editor's internal buttons, slot arrays
 * and timer fields. Clicks usually go through `clickAt`, and because the editor updates
 * asynchronously, messages are pumped before the tests assert. The A/B slot tests also depend on
 * the processor's 200 ms window after a switch or baseline capture, during which it ignores
 * parameter changes.
 */
#include "EditorTestSupport.h"

#include "ControlTestSupport.h"

#include <vector>

using tavo::test::EditorFixture;

namespace
{
    using Probe = EditorTestProbe;

    // Reads a parameter in its real range by converting the normalised 0..1 host value back, so a
    // Mode of index 2 reads as 2.0.
    float parameterValue (TAVOAPAudioProcessor& processor, const juce::String& id)
    {
        auto& p = tavo::test::parameter (processor, id);
        return p.convertFrom0to1 (p.getValue());
    }
} // namespace

//==============================================================================
class SlotButtons : public EditorFixture
{
protected:
    // Pumps 20 rounds after the click because the slot switch reaches the knobs, buttons and
    // preset display through queued messages.
    void clickSlot (BarButton& button)
    {
        clickAt (centreOf (button));
        tavo::test::pumpMessages (20);
    }

    /** Loads a factory preset on A the way a preset load does: values, then path and baseline. */
    void loadPresetOnA (const juce::String& path)
    {
        auto* presets = processor->getPresetManager();
        ASSERT_NE (presets, nullptr);

        // Suppresses both the editor's modified marker and the processor's dirty tracking before
        // loading, so the values the preset writes are not counted as user edits of slot A.
        editor->suppressModifiedMarker();
        processor->suppressDirtyTracking();
        ASSERT_TRUE (presets->loadPresetFile (presets->resolvePresetFile (path)));

        // The baseline holds the normalised values after the load, in the order of
        // `watchedParameterIDs`. That makes the stored baseline equal to the preset, so a later
        // comparison finds the slot unmodified.
        std::vector<float> baseline;

        for (const auto& id : Probe::watchedParameterIDs (*editor))
            baseline.push_back (tavo::test::parameter (*processor, id).getValue());

        // Slot index 0 is A; the path and the just-captured baseline are stored together.
        processor->setSlotPresetAndBaseline (0, path, false, true, baseline);
    }

    juce::String presetDisplay()    { return Probe::presetDisplayButton (*editor).getButtonText(); }
};

// A is set to -30 dB while B keeps its default, so each switch must visibly move the knob.
TEST_F (SlotButtons, TheKnobsFollowTheSlotTheButtonsSwitchTo)
{
    auto& knob = Probe::reductionKnob (*editor);
    tavo::test::setParameter (*processor, "Reduction", -30.0f);
    tavo::test::deliverPendingMessages();
    // Asserts before the first switch so a failed set is not mistaken for a failed switch.
    ASSERT_DOUBLE_EQ (knob.getValue(), -30.0);

    clickSlot (Probe::stateBButton (*editor));

    EXPECT_FALSE (processor->isStateA.load());
    EXPECT_TRUE (Probe::stateBButton (*editor).isSelected());
    EXPECT_FALSE (Probe::stateAButton (*editor).isSelected());
    EXPECT_DOUBLE_EQ (knob.getValue(), -120.0);     // B still holds the default

    clickSlot (Probe::stateAButton (*editor));

    EXPECT_TRUE (processor->isStateA.load());
    EXPECT_TRUE (Probe::stateAButton (*editor).isSelected());
    EXPECT_FALSE (Probe::stateBButton (*editor).isSelected());
    EXPECT_DOUBLE_EQ (knob.getValue(), -30.0);
}

TEST_F (SlotButtons, ALoadedPresetIsNotMarkedModifiedAfterARoundTripThroughB)
{
    loadPresetOnA ("Factory/Kick Super Tight");
    // The display changes on the message thread, so the test waits for it instead of reading it
    // straight away.
    ASSERT_TRUE (tavo::test::pumpUntil ([this] { return presetDisplay() == "Kick Super Tight"; }));

    clickSlot (Probe::stateBButton (*editor));
    // B holds no preset path, so its display falls back to "Default".
    EXPECT_EQ (presetDisplay(), "Default");

    // Longer than the processor's 200 ms window in which it ignores the changes of a switch.
    tavo::test::pumpMessages (250);
    clickSlot (Probe::stateAButton (*editor));
    // Gives the switch back to A time to restore the values and refresh the display before
    // checking it.
    tavo::test::pumpMessages (100);

    EXPECT_EQ (presetDisplay(), "Kick Super Tight");
    // Checks the processor's dirty flag and the editor's marker separately because they are two
    // different pieces of state and either could wrongly flag A.
    EXPECT_FALSE (processor->isSlotDirty (0));
    EXPECT_FALSE (Probe::slotModified (*editor)[0].load());
}

TEST_F (SlotButtons, AChangedKnobMarksTheActiveSlotModified)
{
    // Past the 200 ms in which the processor ignores the changes after a baseline capture.
    tavo::test::pumpMessages (250);
    tavo::test::setParameter (*processor, "Reduction", -30.0f);

    // " *" after the name is the modified marker, here on the default preset of slot A.
    EXPECT_TRUE (tavo::test::pumpUntil ([this] { return presetDisplay() == "Default *"; }));
    EXPECT_TRUE (Probe::slotModified (*editor)[0].load());
    // Only the active slot is marked; B is untouched.
    EXPECT_FALSE (Probe::slotModified (*editor)[1].load());
}

//==============================================================================
namespace
{
    // One display case: `path` and `modified` go into slot B, and `expected` is the text the
    // preset button must then show.
    struct DisplayCase
    {
        std::string name;
        juce::String path;
        bool modified;
        juce::String expected;
    };

    // Surrounding whitespace is trimmed and the folder prefix is dropped, so "  User/Snare  "
    // shows "Snare". An empty or blank path shows "Default", a path ending in a slash is shown
    // whole, and a modified slot gets " *".
    const DisplayCase displayCases[] {
        { "FactoryDefault", "Factory/Default", false, "Default" },
        { "UserPreset", "User/Kick 2", false, "Kick 2" },
        { "ModifiedUserPreset", "User/Kick 2", true, "Kick 2 *" },
        { "Empty", "", false, "Default" },
        { "EmptyModified", "   ", true, "Default *" },
        { "PaddedPath", "  User/Snare  ", false, "Snare" },
        { "TrailingSlashKept", "User/", false, "User/" },
        { "NoFolder", "Loose", false, "Loose" },
    };
} // namespace

class PresetDisplayText : public EditorFixture,
                          public ::testing::WithParamInterface<DisplayCase>
{
};

TEST_P (PresetDisplayText, ShowsTheBareNameOfTheActiveSlot)
{
    const auto& c = GetParam();

    // Slot B is active; A holds something else that must not show.
    processor->switchToStateB();
    // A gets the opposite modified flag, so a display that wrongly read slot A would show or drop
    // the star.
    Probe::slotPresetPath (*editor)[0] = "User/Other";
    Probe::slotModified (*editor)[0] = ! c.modified;
    Probe::slotPresetPath (*editor)[1] = c.path;
    Probe::slotModified (*editor)[1] = c.modified;

    // The probe writes the slot arrays without any notification, so the display has to be
    // refreshed explicitly.
    editor->updatePresetDisplay();

    EXPECT_EQ (Probe::presetDisplayButton (*editor).getButtonText(), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Paths, PresetDisplayText, ::testing::ValuesIn (displayCases), tavo::test::CaseName());

//==============================================================================
class InfoButtons : public EditorFixture
{
protected:
    // Clears the static URL opener before the fixture's own teardown, so the lambda that captures
    // a test-local vector cannot outlive that test or catch URLs in later tests.
    void TearDown() override
    {
        TAVOAPAudioProcessorEditor::setUrlOpener (nullptr);
        EditorFixture::TearDown();
    }
};

TEST_F (InfoButtons, ManualAndWebsiteOpenTheirAddresses)
{
    std::vector<juce::String> opened;
    // Records each URL instead of opening it; `toString (true)` keeps any parameters in the
    // recorded text.
    TAVOAPAudioProcessorEditor::setUrlOpener ([&opened] (const juce::URL& url) { opened.push_back (url.toString (true)); });

    clickAt ({ 96, 32 });                           // the hit box opens the info panel
    clickAt (centreOf (Probe::manualButton (*editor)));
    clickAt (centreOf (Probe::websiteButton (*editor)));

    // Asserts the count first so the two indexed reads below stay in bounds.
    ASSERT_EQ (opened.size(), 2u);
    EXPECT_EQ (opened[0], "https://tavo.audio/manual");
    EXPECT_EQ (opened[1], "https://tavo.audio/");
    // Opening a link leaves the info panel open.
    EXPECT_TRUE (Probe::infoPanel (*editor).isVisible());
}

//==============================================================================
TEST_F (EditorFixture, ModeButtonsSelectTheModeAndOnlyItsButtonIsSelected)
{
    // Each button's index is the Mode value it selects, and these are the captions expected in
    // that order.
    const juce::String names[] { "BASIC", "KICK", "SNARE", "TOMS" };

    // The clicks go in an order other than the buttons' own, so every step moves the selection
    // from one button to another.
    for (const int index : { 2, 3, 1, 0 })
    {
        SCOPED_TRACE (names[index]);
        auto& button = Probe::modeButtons (*editor)[index];
        ASSERT_EQ (button.getButtonText(), names[index]);

        clickAt (centreOf (button));

        EXPECT_FLOAT_EQ (parameterValue (*processor, "Mode"), (float) index);

        // Exactly one of the four mode buttons is selected: the one just clicked.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (Probe::modeButtons (*editor)[i].isSelected(), i == index) << i;
    }
}

TEST_F (EditorFixture, SelectModeClampsItsIndex)
{
    // `selectMode` clamps to 0..3: 7 gives 3, -2 gives 0, and 4 (one past the last mode) gives 3.
    const std::pair<int, float> cases[] { { 7, 3.0f }, { -2, 0.0f }, { 4, 3.0f } };

    for (const auto& [index, expected] : cases)
    {
        editor->selectMode (index);
        EXPECT_FLOAT_EQ (parameterValue (*processor, "Mode"), expected) << index;
        // The clamped mode doubles as the index of the button that must be selected.
        EXPECT_TRUE (Probe::modeButtons (*editor)[(int) expected].isSelected()) << index;
    }
}

//==============================================================================
TEST_F (EditorFixture, TheModifiedMarkerWindowLasts60MsAndIsNeverShortened)
{
    // Holds a reference to the editor's deadline so the test can read it and also overwrite it
    // below.
    auto& until = Probe::modifiedMarkerSuppressedUntilMs (*editor);
    EXPECT_FALSE (editor->isModifiedMarkerSuppressed());

    // The deadline is taken from the clock during the call, so it must fall between before + 60
    // and after + 60.
    const auto before = juce::Time::getMillisecondCounter();
    editor->suppressModifiedMarker();
    const auto after = juce::Time::getMillisecondCounter();

    EXPECT_GE (until.load(), before + 60);
    EXPECT_LE (until.load(), after + 60);
    EXPECT_TRUE (editor->isModifiedMarkerSuppressed());

    // Pushes the deadline 10 s ahead; a second suppress must keep it there rather than pull it
    // back to now + 60.
    const auto later = after + 10000;
    until = later;
    editor->suppressModifiedMarker();
    EXPECT_EQ (until.load(), later);
}

TEST_F (EditorFixture, TheMenuHoverLockLasts220Ms)
{
    EXPECT_FALSE (editor->isMenuHoverLocked());

    const auto before = juce::Time::getMillisecondCounter();
    editor->startMenuHoverLock();
    const auto after = juce::Time::getMillisecondCounter();

    // Like the marker window, the hover-lock deadline is bracketed by the counter readings taken
    // around the call.
    EXPECT_GE (Probe::menuHoverLockUntilMs (*editor), before + 220);
    EXPECT_LE (Probe::menuHoverLockUntilMs (*editor), after + 220);
    EXPECT_TRUE (editor->isMenuHoverLocked());
}
