/*
 * Tests of the editor window built on EditorFixture: the bypass overlay when a window opens on a
 * bypassed processor and clicks passing through it, the display feed switched by the count of open
 * windows and by showing a window, and where the keyboard focus lands. A test that needs a state
 * present when the window is made closes the fixture's window, changes the processor and opens a
 * new one. Clicks and keys go through the window's peer, so they take the same route as a user's.
 * Pending messages are delivered before a state that a message may set is checked.
 */
#include "EditorTestSupport.h"
#include "KeyboardFocus.h"

using tavo::test::EditorFixture;
using Editor = TAVOAPAudioProcessorEditor;
using Probe = EditorTestProbe;

namespace
{

// Converts the parameter's normalised value back into its own range, so a test compares in the
// parameter's units (dB for Threshold) rather than from 0 to 1.
float realValue (TAVOAPAudioProcessor& processor, const char* id)
{
    auto& parameter = tavo::test::parameter (processor, id);
    return parameter.convertFrom0to1 (parameter.getValue());
}

/** Counts the clicks of a button. */
struct ClickCounter : public juce::Button::Listener
{
    // Counts every click the button reports; it is added just before a click and removed just
    // after, so only that click is counted.
    void buttonClicked (juce::Button*) override    { ++clicks; }
    int clicks = 0;
};

} // namespace

TEST_F (EditorFixture, OpeningOnABypassedProcessorShowsTheOverlayAtOnceWithoutAFade)
{
    // The bypass must be set before the window is made, so the first window is closed and a new
    // one opened on the bypassed processor.
    closeEditor();
    tavo::test::setParameter (*processor, "Bypass", 1.0f);
    openEditor();

    auto& overlay = Probe::bypassOverlay (*editor);
    EXPECT_TRUE (Probe::bypassOverlayShown (*editor));
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FLOAT_EQ (overlay.getAlpha(), 0.8f);
    // No fade timer runs: the overlay starts at its full 0.8 alpha instead of fading in.
    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.fillColour, juce::Colour (0xff000000));
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 60, 880, 356));
    EXPECT_TRUE (Probe::bypassButton (*editor).getToggleState());
}

TEST_F (EditorFixture, ClicksGoThroughTheBypassOverlayToTheControlsBelow)
{
    closeEditor();
    tavo::test::setParameter (*processor, "Bypass", 1.0f);
    openEditor();
    ASSERT_TRUE (Probe::bypassOverlay (*editor).isVisible());

    // The overlay lies over the mode button, yet the click at the button's centre must reach it,
    // counted exactly once.
    ClickCounter counter;
    auto& kick = Probe::modeButtons (*editor)[1];
    kick.addListener (&counter);
    clickAt (centreOf (kick));
    kick.removeListener (&counter);
    EXPECT_EQ (counter.clicks, 1);

    // A press near the top of the threshold thumb's scale sets a threshold near 0 dB.
    const auto before = realValue (*processor, "Threshold");
    auto& thumb = Probe::thresholdThumb (*editor);
    // The point 20 pixels down the thumb, in the thumb's own coordinates, is converted to window
    // coordinates before the click.
    clickAt (editor->getLocalPoint (&thumb, juce::Point<int> (thumb.getWidth() / 2, 20)));
    EXPECT_GT (realValue (*processor, "Threshold"), before + 10.0f);
}

TEST_F (EditorFixture, TheDisplayFeedStaysOnUntilTheLastOfTwoWindowsCloses)
{
    // A second window made from the same processor raises the open count to 2; closing the
    // fixture's window must leave the feed on.
    std::unique_ptr<juce::AudioProcessorEditor> second (processor->createEditor());
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (processor->openEditorCount.load(), 2);

    closeEditor();
    EXPECT_TRUE (processor->displayFeedEnabled.load());
    EXPECT_EQ (processor->openEditorCount.load(), 1);

    second.reset();
    // The switch-off is checked only after pending messages are delivered.
    tavo::test::deliverPendingMessages();
    EXPECT_FALSE (processor->displayFeedEnabled.load());
    EXPECT_EQ (processor->openEditorCount.load(), 0);
}

TEST_F (EditorFixture, ShowingTheWindowAgainSwitchesTheFeedBackOn)
{
    // The feed is switched off by hand; hiding and showing the window must switch it on again,
    // checked straight after setVisible.
    processor->displayFeedEnabled = false;
    editor->setVisible (false);
    editor->setVisible (true);
    EXPECT_TRUE (processor->displayFeedEnabled.load());
}

TEST_F (EditorFixture, AClickOnTheWindowsBackgroundGivesItTheKeyboardFocus)
{
    // The focus is given away first, so only the click can bring it back.
    editor->giveAwayKeyboardFocus();
    ASSERT_FALSE (editor->hasKeyboardFocus (true));

    clickAt ({ 10, 400 });     // no child there: the window's own background
    EXPECT_TRUE (tavo::test::holdsKeyboardFocus (*editor, false));
}

TEST_F (EditorFixture, WhenTheFrameAroundTheWindowTakesTheFocusTheKeysStillReachTheShortcuts)
{
    // A frame around the editor, as the Standalone's window is: it wants the focus itself and
    // takes it when its window becomes the focused one.
    editor->removeFromDesktop();
    juce::Component frame;
    // The frame is made to want the focus, so it takes it when grabbed and the editor inside it
    // does not hold the focus itself.
    frame.setWantsKeyboardFocus (true);
    frame.setBounds (20, 20, 880, 446);
    // The editor sits 30 pixels below the frame's top, inside the frame's 880 by 446 area.
    editor->setTopLeftPosition (0, 30);
    frame.addAndMakeVisible (*editor);
    tavo::test::ScopedTestWindow window (frame);

    frame.grabKeyboardFocus();
    // Focus held by the frame around the editor still counts for the editor here; the 'b' key must
    // then still reach the shortcut and switch Bypass on, read as a normalised value above 0.5.
    ASSERT_TRUE (tavo::test::holdsKeyboardFocus (*editor));

    pressLetter ('b');
    EXPECT_GT (tavo::test::parameter (*processor, "Bypass").getValue(), 0.5f);

    // The editor is taken out of the local frame before the frame is destroyed, because the
    // fixture's unique_ptr still owns it and deletes it in TearDown.
    frame.removeChildComponent (editor.get());
}

TEST_F (EditorFixture, TheStandaloneWindowTakesTheKeyboardFocusWhenShown)
{
    closeEditor();
    // The wrapper type is read from a static setting while the processor is constructed, and set
    // back at once so processors made later in the run are not Standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto standalone = std::make_unique<TAVOAPAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (standalone->wrapperType, juce::AudioProcessor::wrapperType_Standalone);

    {
        // The window lives in its own scope, so it is destroyed before its processor is reset and
        // messages are delivered.
        std::unique_ptr<juce::AudioProcessorEditor> window (standalone->createEditor());
        window->setTopLeftPosition (20, 20);
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);

        EXPECT_TRUE (tavo::test::holdsKeyboardFocus (*window));
    }

    standalone.reset();
    tavo::test::deliverPendingMessages();
}
