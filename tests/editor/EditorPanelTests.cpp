/*
 * Tests the editor window's overlay panels, dialog stacking and button flash, using the probe to
 * reach private members and the fixture's simulated clicks and key presses. Panels open by key or
 * by button, and their fades are checked both before and after pumping messages. The info panel
 * also brings up a full-window dismiss overlay that takes the next click outside it. The tests
 * check that restackOverlays keeps the overlays in a fixed order and that an open dialog host
 * stays in front of all of them. A parameterised suite clicks listed buttons and checks what the
 * shared flash component copies from each.
 */
#include "EditorTestSupport.h"
#include "KeyboardFocus.h"

#include "ControlTestSupport.h"
#include "DialogTestSupport.h"

using tavo::test::EditorFixture;

namespace
{
    using Editor = TAVOAPAudioProcessorEditor;
    using Probe = EditorTestProbe;

    // The box's centre: 32 + 128 / 2 = 96 across and 0 + 64 / 2 = 32 down, so a click here reaches
    // the hit box unless something covers it.
    const juce::Point<int> hitBoxCentre { 96, 32 };     // the hit box covers 32, 0, 128, 64

    // A higher index is drawn later, so comparing two indices tells which child is in front.
    int zIndex (Editor& editor, juce::Component& child)
    {
        return editor.getIndexOfChildComponent (&child);
    }

    float modeValue (TAVOAPAudioProcessor& processor)
    {
        // The parameter's value is normalised to 0..1, so it is mapped back to its real range
        // here, letting tests compare against a mode index such as 3.
        auto& p = tavo::test::parameter (processor, "Mode");
        return p.convertFrom0to1 (p.getValue());
    }
} // namespace

//==============================================================================
TEST_F (EditorFixture, KeyITwiceOpensAndClosesTheAdvancedPanel)
{
    auto& panel = Probe::advancedPanel (*editor);
    auto& plus = Probe::advancedToggleButton (*editor);

    // The panel must be visible at once, before any fade step runs.
    pressLetter ('i');
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (plus.getToggleState());
    EXPECT_EQ (plus.getButtonText(), "-");

    pressLetter ('i');                          // at once, while the fade-in still runs
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (plus.getToggleState());
    EXPECT_EQ (plus.getButtonText(), "+");

    // The button does the same. Its click is run directly here, so that no message (and no
    // animation step) runs before the fade is checked.
    plus.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (plus.getButtonText(), "-");
    // Alpha below 1 shows that a fade-in started and that no animation step has run yet.
    EXPECT_LT (panel.getAlpha(), 1.0f);         // fading in
    // Waits only on the editor's own animator, so the check ignores fades running on other
    // animators.
    tavo::test::pumpUntil ([&] { return ! Probe::panelAnimator (*editor).isAnimating (&panel); });
    EXPECT_TRUE (panel.isVisible());            // the earlier fade-out did not hide it at its end
    EXPECT_FLOAT_EQ (panel.getAlpha(), 1.0f);

    // A real click through the fixture, unlike the direct toggle above, also closes the panel at
    // once.
    clickAt (centreOf (plus));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (plus.getButtonText(), "+");
}

TEST_F (EditorFixture, TheHitBoxOpensTheInfoPanelAndAClickElsewhereClosesIt)
{
    auto& info = Probe::infoPanel (*editor);
    auto& dismiss = Probe::panelDismissOverlay (*editor);

    clickAt (hitBoxCentre);

    EXPECT_TRUE (info.isVisible());
    EXPECT_TRUE (dismiss.isVisible());
    // The overlay spans the whole window, so any click outside the panel lands on it.
    EXPECT_EQ (dismiss.getBounds(), editor->getLocalBounds());
    // The panel must sit above the overlay, or clicks inside the panel would close it.
    EXPECT_GT (zIndex (*editor, info), zIndex (*editor, dismiss));

    clickAt (info.getBounds().getTopLeft() + juce::Point<int> (20, 20));    // inside the panel
    EXPECT_TRUE (info.isVisible());

    // Index 3 of the mode buttons; its selection is checked through the Mode parameter's value.
    auto& toms = Probe::modeButtons (*editor)[3];
    clickAt (centreOf (toms));

    EXPECT_FALSE (info.isVisible());
    EXPECT_FALSE (dismiss.isVisible());
    EXPECT_FLOAT_EQ (modeValue (*processor), 0.0f);    // the click never reached "TOMS"
    EXPECT_FALSE (toms.isSelected());

    clickAt (centreOf (toms));                          // with the panel closed it does
    EXPECT_FLOAT_EQ (modeValue (*processor), 3.0f);
}

TEST_F (EditorFixture, TheInfoPanelReopenedWhileItFadesOutStaysOpen)
{
    auto& info = Probe::infoPanel (*editor);

    clickAt (hitBoxCentre, false);
    EXPECT_LT (info.getAlpha(), 1.0f);          // it fades in (checked before a slow message loop can end the fade)
    tavo::test::pumpUntil ([&] { return ! Probe::panelAnimator (*editor).isAnimating (&info); });
    EXPECT_FLOAT_EQ (info.getAlpha(), 1.0f);

    clickAt (hitBoxCentre);                     // lands on the dismiss overlay: closes
    EXPECT_FALSE (info.isVisible());
    clickAt (hitBoxCentre);                     // and opens again while the fade-out runs

    // Once the fades settle, the reopened panel must be fully visible with its overlay, so the end
    // of the fade-out must not hide it.
    tavo::test::pumpUntil ([&] { return ! Probe::panelAnimator (*editor).isAnimating (&info); });
    EXPECT_TRUE (info.isVisible());
    EXPECT_TRUE (Probe::panelDismissOverlay (*editor).isVisible());
    EXPECT_FLOAT_EQ (info.getAlpha(), 1.0f);
}

TEST_F (EditorFixture, KeyGTogglesTheTuningPanelAtOnce)
{
    auto& tuning = Probe::tuningPanel (*editor);

    pressLetter ('g');
    EXPECT_TRUE (tuning.isVisible());
    // Alpha is already 1 right after the key, so the tuning panel opens without a fade.
    EXPECT_FLOAT_EQ (tuning.getAlpha(), 1.0f);

    // The shifted capital letter toggles the panel too.
    pressLetter ('G', juce::ModifierKeys::shiftModifier);
    EXPECT_FALSE (tuning.isVisible());
}

TEST_F (EditorFixture, RestackingOrdersTheOverlaysAndDropsAStrayDismissOverlay)
{
    // Delivering pending messages lets the editor's asynchronous update show the bypass overlay
    // before the other panels open.
    tavo::test::setParameter (*processor, "Bypass", 1.0f);
    tavo::test::deliverPendingMessages();
    clickAt (hitBoxCentre);
    pressLetter ('i');
    pressLetter ('g');
    editor->restackOverlays();

    const int order[] { zIndex (*editor, Probe::bypassOverlay (*editor)),
                        zIndex (*editor, Probe::panelDismissOverlay (*editor)),
                        zIndex (*editor, Probe::infoPanel (*editor)),
                        zIndex (*editor, Probe::advancedPanel (*editor)),
                        zIndex (*editor, Probe::tuningPanel (*editor)) };

    // Strictly rising indices: bypass overlay, dismiss overlay, info, advanced, then tuning panel.
    for (size_t i = 1; i < std::size (order); ++i)
        EXPECT_LT (order[i - 1], order[i]) << i;

    // The tuning panel ends up as the last child, in front of everything in the window.
    EXPECT_EQ (order[4], editor->getNumChildComponents() - 1);

    // Hiding the info panel directly skips its toggle, so restackOverlays alone must hide the
    // dismiss overlay.
    Probe::infoPanel (*editor).setVisible (false);
    editor->restackOverlays();
    EXPECT_FALSE (Probe::panelDismissOverlay (*editor).isVisible());
}

//==============================================================================
TEST_F (EditorFixture, ADialogStaysInFrontOfPanelsOpenedBeneathIt)
{
    auto trace = tavo::test::showTracedDialog<ZorDialog::ConfirmContent> (editor.get(), []
    {
        return new ZorDialog::ConfirmContent ("Delete", "Delete the preset?", "Delete", "Cancel");
    });

    // Stops the test here, since the following lines dereference the host.
    ASSERT_NE (trace->host, nullptr);
    auto& host = *trace->host;
    EXPECT_EQ (Probe::openDialogCount (*editor).load(), 1);
    EXPECT_TRUE (editor->hasOpenDialog());
    EXPECT_EQ (editor->getOpenDialogHost(), &host);
    // The host covers the whole 880 by 416 window.
    EXPECT_EQ (host.getBounds(), juce::Rectangle<int> (0, 0, 880, 416));

    pressLetter ('g');
    EXPECT_TRUE (Probe::tuningPanel (*editor).isVisible());
    // Each panel opened after the dialog must still stay beneath its host.
    EXPECT_GT (zIndex (*editor, host), zIndex (*editor, Probe::tuningPanel (*editor)));

    pressLetter ('i');
    EXPECT_TRUE (Probe::advancedPanel (*editor).isVisible());
    EXPECT_GT (zIndex (*editor, host), zIndex (*editor, Probe::advancedPanel (*editor)));

    tavo::test::setParameter (*processor, "Bypass", 1.0f);
    tavo::test::deliverPendingMessages();
    EXPECT_GT (zIndex (*editor, host), zIndex (*editor, Probe::bypassOverlay (*editor)));
    // Opening panels and the bypass overlay must not take keyboard focus from the dialog.
    EXPECT_TRUE (tavo::test::holdsKeyboardFocus (host));

    ASSERT_TRUE (tavo::test::closeDialog (*trace));
    EXPECT_EQ (Probe::openDialogCount (*editor).load(), 0);
    EXPECT_FALSE (editor->hasOpenDialog());
    EXPECT_EQ (editor->getOpenDialogHost(), nullptr);
}

TEST_F (EditorFixture, TheDialogCountNeverGoesNegative)
{
    juce::Component first, second;
    editor->registerDialogHost (&first);
    editor->registerDialogHost (&second);
    // Each registration adds one to the count.
    EXPECT_EQ (Probe::openDialogCount (*editor).load(), 2);

    editor->unregisterDialogHost (&first);      // not the latest: the latest stays
    EXPECT_EQ (editor->getOpenDialogHost(), &second);
    editor->unregisterDialogHost (&second);
    // A second unregister of the same host leaves the count at 0 rather than going below it.
    editor->unregisterDialogHost (&second);

    EXPECT_EQ (Probe::openDialogCount (*editor).load(), 0);
    EXPECT_EQ (editor->getOpenDialogHost(), nullptr);

    // Both components are locals; they are taken out of the editor's children before they are
    // destroyed.
    editor->removeChildComponent (&first);
    editor->removeChildComponent (&second);
}

//==============================================================================
namespace
{
    // One flash case: a name for the test instance, a function that picks the button from an
    // editor, and whether a click on it should flash.
    struct FlashCase
    {
        std::string name;
        BarButton& (*button) (Editor&);
        bool flashes;
    };

    // Covers buttons on the main bar and in each panel; only the preset display expects no flash.
    const FlashCase flashCases[] {
        { "PreviousPreset", [] (Editor& e) -> BarButton& { return Probe::previousPresetButton (e); }, true },
        { "SlotB", [] (Editor& e) -> BarButton& { return Probe::stateBButton (e); }, true },
        { "ModeKick", [] (Editor& e) -> BarButton& { return Probe::modeButtons (e)[1]; }, true },
        { "MixingInTheAdvancedPanel", [] (Editor& e) -> BarButton& { return Probe::mixingButton (e); }, true },
        { "ShortcutsInTheInfoPanel", [] (Editor& e) -> BarButton& { return Probe::shortcutsButton (e); }, true },
        { "PageP4InTheTuningPanel", [] (Editor& e) -> BarButton& { return Probe::tuningPageButtons (e)[3]; }, true },
        { "PresetDisplay", [] (Editor& e) -> BarButton& { return Probe::presetDisplayButton (e); }, false },
    };
} // namespace

class ButtonFlash : public EditorFixture,
                    public ::testing::WithParamInterface<FlashCase>
{
};

TEST_P (ButtonFlash, CoversTheClickedButtonWithItsShape)
{
    auto& flash = Probe::buttonFlash (*editor);
    auto& button = GetParam().button (*editor);

    // Whatever flashed during construction is over.
    flash.stopTimer();
    flash.setVisible (false);

    // Calls the editor's click handler directly, so no overlay or mouse routing stands between the
    // test and the button.
    Probe::clickButton (*editor, button);

    if (! GetParam().flashes)
    {
        EXPECT_FALSE (flash.isVisible());
        return;
    }

    // The flash joins the button's parent with the same bounds and sits above it, so it covers
    // exactly the button's shape.
    EXPECT_EQ (flash.getParentComponent(), button.getParentComponent());
    EXPECT_EQ (flash.getBounds(), button.getBounds());
    EXPECT_TRUE (flash.isVisible());
    EXPECT_TRUE (flash.isTimerRunning());
    EXPECT_GT (button.getParentComponent()->getIndexOfChildComponent (&flash),
               button.getParentComponent()->getIndexOfChildComponent (&button));
    EXPECT_EQ (flash.fillColour, juce::Colour (0xffffffff));
    EXPECT_EQ (flash.fadeInMs, 60);
    EXPECT_EQ (flash.fadeOutMs, 260);
    EXPECT_FLOAT_EQ (flash.peakAlpha, 0.4f);
    EXPECT_FALSE (flash.holdAtPeak);
    EXPECT_EQ (flash.repeatsLeft, 1);
    // Alpha starts at 0 because no fade-in step has run yet.
    EXPECT_EQ (flash.getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ (flash.cornerRadius, 12.0f);

    bool tl = false, tr = false, bl = false, br = false;
    // The flash copies the button's rounded corners flag by flag.
    button.getCornerFlags (tl, tr, bl, br);
    EXPECT_EQ (flash.roundTopLeft, tl);
    EXPECT_EQ (flash.roundTopRight, tr);
    EXPECT_EQ (flash.roundBottomLeft, bl);
    EXPECT_EQ (flash.roundBottomRight, br);

    // Drives the timer by hand instead of waiting; the limit of 100 steps keeps a timer that never
    // stops from looping forever.
    for (int i = 0; i < 100 && flash.isTimerRunning(); ++i)
        flash.timerCallback();

    EXPECT_FALSE (flash.isVisible());
}

// Creates one test per flash case, named through tavo::test::CaseName.
INSTANTIATE_TEST_SUITE_P (Buttons, ButtonFlash, ::testing::ValuesIn (flashCases), tavo::test::CaseName());

TEST_F (EditorFixture, AFlashOverAnyOtherComponentIsRoundedAllRoundWithItsPeakClamped)
{
    auto& flash = Probe::buttonFlash (*editor);
    auto& target = Probe::panelToggleHitbox (*editor);
    // The first flash leaves left-only corner flags behind, so the next call must reset them.
    Probe::previousPresetButton (*editor).setCornerFlags (true, false, true, false);
    editor->flashButton (Probe::previousPresetButton (*editor), 0.4f);

    // The target is not a BarButton, so all four corners are rounded; the peak of 1.5 is clamped
    // to 1.
    editor->flashButton (target, 1.5f);

    EXPECT_EQ (flash.getBounds(), target.getBounds());
    EXPECT_FLOAT_EQ (flash.peakAlpha, 1.0f);
    EXPECT_FLOAT_EQ (flash.cornerRadius, 12.0f);
    EXPECT_TRUE (flash.roundTopLeft && flash.roundTopRight && flash.roundBottomLeft && flash.roundBottomRight);
}

TEST_F (EditorFixture, PageButtonsChooseTheTuningPage)
{
    // Pages are chosen out of order, including the first and a later one, so each click must set
    // the page rather than step it.
    for (int page : { 3, 5, 0, 2 })
    {
        Probe::clickButton (*editor, Probe::tuningPageButtons (*editor)[page]);
        EXPECT_EQ (Probe::tuningPage (*editor), page);
    }
}
