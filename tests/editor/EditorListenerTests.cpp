/*
 * Tests how the editor handles parameter and processor changes that arrive from other threads. Its
 * parameter listener must neither lock nor allocate on the calling thread, yet each change must
 * reach the widgets once the message loop runs. The bypass overlay's fade is driven tick by tick,
 * reversed mid-fade, and checked against quick on/off sequences, which must settle on the last
 * value. The remaining tests cover the change listener, which mirrors the processor's preset slots
 * and ignores other broadcasters, and the preset-navigation hover locks, which are released only
 * after the preset browser's call-out closes.
 */
#include "EditorTestSupport.h"

#include "AllocationCounter.h"
#include "ControlTestSupport.h"
#include "LockCounter.h"
#include "controls/look/HoverColourProperty.h"

#include <thread>
#include <vector>

using tavo::test::EditorFixture;

namespace
{
    using Probe = EditorTestProbe;

    // The overlay's alpha when fully faded in.
    constexpr float overlayPeak = 0.8f;
    // 9 ticks of 1/60 s each make 150 ms.
    constexpr int ticksPer150Ms = 9;                    // the overlay counts each tick as 1/60 s
    // The smallest alpha change a component can store, used as the tolerance for alpha
    // comparisons.
    constexpr float alphaStep = 1.0f / 255.0f;          // a component keeps its alpha in 8 bits

    /** Sets parameters, by their real values, from a thread of its own as host automation does. */
    void setFromAnotherThread (TAVOAPAudioProcessor& processor,
                               const std::vector<std::pair<juce::String, float>>& changes)
    {
        // The parameters are looked up on the test thread, so the automation thread only sets
        // values.
        std::vector<std::pair<juce::RangedAudioParameter*, float>> resolved;

        for (const auto& [id, value] : changes)
            resolved.emplace_back (&tavo::test::parameter (processor, id), value);

        // The thread captures the resolved list by reference, which is valid because it is joined
        // before the function returns. Each real value is converted to the parameter's 0-to-1
        // range before it is set.
        std::thread automation ([&resolved]
        {
            for (const auto& [p, value] : resolved)
                p->setValueNotifyingHost (p->convertTo0to1 (value));
        });

        // Joining makes the call synchronous: every value has been set before the caller starts
        // pumping messages.
        automation.join();
    }
} // namespace

//==============================================================================
// Hosts automate on the audio thread: there the window's parameter listener may neither lock (as
// posting a message would) nor allocate, yet the change still reaches the window.
TEST_F (EditorFixture, TheParameterListenerNeitherLocksNorAllocatesOffTheMessageThread)
{
    // Stops the test where lock counting is not available, so that a count of 0 below is a real
    // result.
    ASSERT_TRUE (tavo::test::ScopedLockCounter::isAvailable());

    const juce::String ids[] { "Bypass", "Mode", "Mixing", "Threshold", "In" };
    // The -1 starting values make the checks fail if the thread never stored its counts.
    long locks = -1, allocations = -1;

    // This thread stands in for the audio thread. Its counters measure only the listener calls
    // made inside it.
    std::thread audio ([&]
    {
        tavo::test::ScopedAllocationCounter allocationCounter;
        tavo::test::ScopedLockCounter lockCounter;

        for (const auto& id : ids)
            editor->parameterChanged (id, id == "Mode" ? 2.0f : 1.0f);

        // Both counts are read before the counters go out of scope at the end of the thread's
        // lambda.
        locks = lockCounter.getCount();
        allocations = allocationCounter.getCount();
    });

    audio.join();
    EXPECT_EQ (locks, 0);
    EXPECT_EQ (allocations, 0);

    // Although the listener did no messaging work itself, the Bypass change must still turn the
    // overlay on once the message loop runs.
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return Probe::bypassOverlay (*editor).isVisible(); }));
}

TEST_F (EditorFixture, ParametersMovedOnAnotherThreadReachTheWindow)
{
    auto& overlay = Probe::bypassOverlay (*editor);
    auto& mixing = Probe::mixingButton (*editor);
    ASSERT_EQ (mixing.getButtonText(), "MIXING");
    ASSERT_FALSE (overlay.isVisible());

    // Turns bypass on, selects mode index 2 and turns mixing off, all in a single automation
    // burst.
    setFromAnotherThread (*processor, { { "Bypass", 1.0f }, { "Mode", 2.0f }, { "Mixing", 0.0f } });

    // Waits until the overlay has finished fading in, not merely until it is visible.
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return ! overlay.isTimerRunning() && overlay.isVisible(); }));
    EXPECT_NEAR (overlay.getAlpha(), overlayPeak, alphaStep);
    // Mode 2 selects the third mode button and deselects the first.
    EXPECT_TRUE (Probe::modeButtons (*editor)[2].isSelected());
    EXPECT_FALSE (Probe::modeButtons (*editor)[0].isSelected());
    // With mixing at 0, the button reads "LIVE" and takes that state's hover colour. Setting it
    // back to 1 restores "MIXING" and its own hover colour.
    EXPECT_EQ (mixing.getButtonText(), "LIVE");
    EXPECT_EQ (getHoverColourProperty (mixing), juce::Colour (0xff4c4c4c));

    setFromAnotherThread (*processor, { { "Mixing", 1.0f } });

    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return mixing.getButtonText() == "MIXING"; }));
    EXPECT_EQ (getHoverColourProperty (mixing), juce::Colour (0xffdc91c2));
}

//==============================================================================
class BypassOverlay : public EditorFixture
{
protected:
    /** A Bypass change followed by the window's update, without the message loop, so that no
        timer tick of the overlay runs in between. */
    void setBypassAndUpdate (bool on)
    {
        tavo::test::setParameter (*processor, "Bypass", on ? 1.0f : 0.0f);
        Probe::runAsyncUpdate (*editor);
    }

    // Drives the overlay's timer by hand for the given number of ticks and records the alpha after
    // each one.
    std::vector<float> tick (int count)
    {
        std::vector<float> alphas;

        for (int i = 0; i < count; ++i)
        {
            overlay().timerCallback();
            alphas.push_back (overlay().getAlpha());
        }

        return alphas;
    }

    EphemeralOverlay& overlay()     { return Probe::bypassOverlay (*editor); }
};

TEST_F (BypassOverlay, FadesInTo80PercentIn150MsAndHolds)
{
    setBypassAndUpdate (true);

    EXPECT_TRUE (overlay().isVisible());
    EXPECT_TRUE (overlay().isTimerRunning());
    EXPECT_EQ (overlay().getBounds(), juce::Rectangle<int> (0, 60, 880, 356));

    const auto alphas = tick (ticksPer150Ms);

    // The second-to-last tick is still below the peak, so the fade needs all 9 ticks and does not
    // finish early.
    EXPECT_LT (alphas[ticksPer150Ms - 2], overlayPeak - alphaStep);
    EXPECT_NEAR (alphas.back(), overlayPeak, alphaStep);
    EXPECT_FALSE (overlay().isTimerRunning());
    EXPECT_TRUE (overlay().isVisible());
}

TEST_F (BypassOverlay, TurningOffInMidFadeStartsFromTheCurrentAlpha)
{
    setBypassAndUpdate (true);
    // Four of the nine ticks put the alpha roughly halfway, which the two assertions bound to
    // between 0.2 and 0.6.
    tick (4);
    const auto midAlpha = overlay().getAlpha();
    ASSERT_GT (midAlpha, 0.2f);
    ASSERT_LT (midAlpha, 0.6f);

    setBypassAndUpdate (false);

    // Reversing the fade restarts it from the alpha reached so far.
    EXPECT_FLOAT_EQ (overlay().startAlpha, midAlpha);
    const auto alphas = tick (ticksPer150Ms);

    EXPECT_LT (alphas.front(), midAlpha);
    EXPECT_GT (alphas.front(), midAlpha - 0.1f);        // no jump to the peak or to 0
    // The fade out ends at exactly 0, then hides the overlay and stops the timer.
    EXPECT_EQ (alphas.back(), 0.0f);
    EXPECT_FALSE (overlay().isVisible());
    EXPECT_FALSE (overlay().isTimerRunning());
}

TEST_F (BypassOverlay, TurningOffWhenNothingShowsHidesAtOnce)
{
    setBypassAndUpdate (true);
    // The fade has not ticked yet, so the alpha is still 0.
    setBypassAndUpdate (false);         // the fade has not ticked: alpha is still 0

    EXPECT_FALSE (overlay().isVisible());
    EXPECT_FALSE (overlay().isTimerRunning());
    EXPECT_EQ (overlay().getAlpha(), 0.0f);
}

namespace
{
    // One automation burst: the name labels the generated test case, the values are applied to
    // Bypass in order, and the flag gives the expected final overlay state. The two sequences that
    // end on 1 expect the overlay to show.
    struct BypassSequence
    {
        std::string name;
        std::vector<float> values;
        bool overlayShown;
    };

    const BypassSequence bypassSequences[] {
        { "OnOffOn", { 1.0f, 0.0f, 1.0f }, true },
        { "OnOff", { 1.0f, 0.0f }, false },
        { "OnOffOnOff", { 1.0f, 0.0f, 1.0f, 0.0f }, false },
        { "On", { 1.0f }, true },
    };
} // namespace

class QuickBypassChanges : public EditorFixture,
                           public ::testing::WithParamInterface<BypassSequence>
{
};

TEST_P (QuickBypassChanges, EndInTheStateOfTheLastValue)
{
    std::vector<std::pair<juce::String, float>> changes;

    for (const auto value : GetParam().values)
        changes.emplace_back ("Bypass", value);

    // All values of a sequence go out in one burst, so the editor may only see the last value.
    setFromAnotherThread (*processor, changes);

    // Off the message thread the changes travel with the processor's poller (every 50 ms) and its
    // change message, whose handling takes the bypass flag.
    auto& overlay = Probe::bypassOverlay (*editor);
    // First waits for the poller to consume the bypass flag, then delivers the resulting message
    // and asserts that no update is left pending. Only then does it wait for the fade to finish.
    ASSERT_TRUE (tavo::test::pumpUntil ([this] { return ! Probe::bypassChanged (*editor).load(); }));
    tavo::test::deliverPendingMessages();
    ASSERT_FALSE (Probe::isAsyncUpdatePending (*editor));
    EXPECT_TRUE (tavo::test::pumpUntil ([&overlay] { return ! overlay.isTimerRunning(); }));

    EXPECT_EQ (overlay.isVisible(), GetParam().overlayShown);
    EXPECT_NEAR (overlay.getAlpha(), GetParam().overlayShown ? overlayPeak : 0.0f, alphaStep);
    EXPECT_FALSE (overlay.isTimerRunning());
}

INSTANTIATE_TEST_SUITE_P (Automation, QuickBypassChanges, ::testing::ValuesIn (bypassSequences),
                          tavo::test::CaseName());

//==============================================================================
TEST_F (EditorFixture, TheChangeListenerMirrorsTheProcessorsSlots)
{
    // Records the current 0-to-1 value of every parameter the editor watches, to pass as slot 1's
    // baseline.
    std::vector<float> baseline;

    for (const auto& id : Probe::watchedParameterIDs (*editor))
        baseline.push_back (tavo::test::parameter (*processor, id).getValue());

    processor->setSlotPresetAndBaseline (1, "User/Kick 2", true, true, baseline);

    // Waits for the editor to copy slot 1's path. The display keeps "Default" because slot A is
    // active.
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return Probe::slotPresetPath (*editor)[1] == "User/Kick 2"; }));
    EXPECT_TRUE (Probe::slotModified (*editor)[1].load());
    EXPECT_EQ (Probe::presetDisplayButton (*editor).getButtonText(), "Default");   // A is active

    // Another broadcaster's message changes nothing.
    juce::ChangeBroadcaster stranger;
    // The path is set by hand so the check below can show that a message from another broadcaster
    // leaves it untouched.
    Probe::slotPresetPath (*editor)[0] = "User/Mine";
    editor->changeListenerCallback (&stranger);
    EXPECT_EQ (Probe::slotPresetPath (*editor)[0], "User/Mine");

    // After the key press is handled, the display shows slot 1's preset name after the last slash,
    // with " *" because the slot is marked modified.
    pressLetter ('a');
    tavo::test::pumpMessages (20);
    EXPECT_EQ (Probe::presetDisplayButton (*editor).getButtonText(), "Kick 2 *");
}

//==============================================================================
class PresetNavigationHover : public EditorFixture
{
protected:
    // The fixture opens a call-out that stands in for the preset browser and is listened to as the
    // browser's is. All three navigation buttons start hovered, with the previous and display
    // buttons locked and the next button unlocked.
    void SetUp() override
    {
        EditorFixture::SetUp();

        // If the base setup failed, there is no editor to build on.
        if (HasFatalFailure())
            return;

        // A call-out standing in for the preset browser, listened to as the browser's is.
        content.setSize (120, 60);
        // The box is placed over the display button's bounds, with the editor as its parent.
        callout = std::make_unique<juce::CallOutBox> (content, Probe::presetDisplayButton (*editor).getBounds(), editor.get());
        callout->addComponentListener (editor.get());
        // Registers the box as the browser call-out, so the editor treats it as the open browser.
        Probe::presetBrowserCallout (*editor) = callout.get();

        for (auto* b : { &previous(), &display(), &next() })
        {
            b->animateHoverTo (1.0f);
            b->hoverLocked = true;
        }

        next().hoverLocked = false;     // hovered, but not locked
    }

    // The editor stops listening before the box is destroyed.
    void TearDown() override
    {
        if (callout != nullptr)
            callout->removeComponentListener (editor.get());

        callout.reset();
        EditorFixture::TearDown();
    }

    BarButton& previous()   { return Probe::previousPresetButton (*editor); }
    BarButton& display()    { return Probe::presetDisplayButton (*editor); }
    BarButton& next()       { return Probe::nextPresetButton (*editor); }

    juce::Label content;
    std::unique_ptr<juce::CallOutBox> callout;
};

TEST_F (PresetNavigationHover, IsReleasedOnlyAfterTheCalloutHasClosed)
{
    ASSERT_TRUE (callout->isShowing());
    // While the call-out is still showing, this call must leave every lock in place.
    editor->clearNavHoverAfterMenuClosed();
    EXPECT_TRUE (previous().hoverLocked);           // still open: nothing happens

    // Hiding the box queues the release, which only takes effect once pending messages are
    // delivered.
    callout->setVisible (false);
    EXPECT_TRUE (previous().hoverLocked);           // released from the message loop
    tavo::test::deliverPendingMessages();

    EXPECT_FALSE (previous().hoverLocked);
    EXPECT_FALSE (display().hoverLocked);
    EXPECT_EQ (previous().getHoverAnimator().getTarget(), 0.0f);
    EXPECT_EQ (display().getHoverAnimator().getTarget(), 0.0f);
    // The next button was hovered but not locked, so its hover target stays at 1.
    EXPECT_EQ (next().getHoverAnimator().getTarget(), 1.0f);    // it was not locked
}

TEST_F (PresetNavigationHover, ClosingTheBrowserByKeyReleasesAllThreeAndLocksReopening)
{
    EXPECT_FALSE (editor->isMenuHoverLocked());

    // With the browser open, the "p" key closes it. This unlocks and unhovers all three buttons
    // and sets the menu hover lock.
    pressLetter ('p');

    EXPECT_TRUE (editor->isMenuHoverLocked());
    for (auto* b : { &previous(), &display(), &next() })
    {
        EXPECT_FALSE (b->hoverLocked) << b->getButtonText();
        EXPECT_EQ (b->getHoverAnimator().getTarget(), 0.0f) << b->getButtonText();
    }
}

TEST_F (PresetNavigationHover, WithTheBrowserGoneKeyPOpensInsteadOfClosing)
{
    // Destroying the box leaves the editor's reference to it null, so "p" now opens the browser
    // rather than closing one, and the menu hover lock stays off.
    callout.reset();
    EXPECT_EQ (Probe::presetBrowserCallout (*editor).getComponent(), nullptr);

    pressLetter ('p');
    EXPECT_FALSE (editor->isMenuHoverLocked());
}
