// The call-out launcher: a box that stays open while its window has no keyboard focus, and still
// closes on Escape, on a click outside it and on its dismiss command.

#include "controls/dialogs/CalloutLauncher.h"
#include "controls/look/EditorLookAndFeels.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

namespace
{

/** A plain window on the desktop that never asks for the keyboard focus, as a plug-in window
    embedded in a host. */
struct UnfocusedWindow : public juce::Component
{
    UnfocusedWindow()
    {
        setSize (400, 300);
        setOpaque (true);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
        tavo::test::pumpMessages (50);
    }

    ~UnfocusedWindow() override  { removeFromDesktop(); }

    void paint (juce::Graphics& g) override  { g.fillAll (juce::Colours::black); }

    void clickAt (juce::Point<int> position)
    {
        auto* peer = getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = position.toFloat();
        const auto time = juce::Time::currentTimeMillis();
        const auto send = [&] (juce::ModifierKeys mods)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);
        };
        send ({});
        send (juce::ModifierKeys::leftButtonModifier);
        send ({});
    }
};

/** Content that records its own deletion. */
struct TracedContent : public juce::Component
{
    explicit TracedContent (bool& deletedFlag) : deleted (deletedFlag)  { setSize (120, 80); }
    ~TracedContent() override  { deleted = true; }

    bool& deleted;
};

struct Launched
{
    juce::Component::SafePointer<juce::CallOutBox> box;
    std::shared_ptr<bool> contentDeleted = std::make_shared<bool> (false);
};

Launched launchIn (UnfocusedWindow& window, juce::Rectangle<int> target = { 20, 20, 40, 20 })
{
    Launched launched;
    auto& box = launchCallOutBox (std::make_unique<TracedContent> (*launched.contentDeleted),
                                  target, &window);
    launched.box = &box;
    return launched;
}

bool isClosed (const Launched& launched)
{
    return launched.box == nullptr && *launched.contentDeleted;
}

TEST (CalloutLauncher, StaysOpenInAWindowWithoutKeyboardFocus)
{
    UnfocusedWindow window;
    ASSERT_FALSE (juce::Process::isForegroundProcess());   // the case that closes JUCE's own box

    auto launched = launchIn (window);
    tavo::test::pumpMessages (1000);

    ASSERT_NE (launched.box, nullptr);
    EXPECT_TRUE (launched.box->isVisible());
    EXPECT_FALSE (*launched.contentDeleted);

    launched.box->dismiss();
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return isClosed (launched); }));
}

TEST (CalloutLauncher, EscapeClosesTheBoxAndDeletesItsContent)
{
    UnfocusedWindow window;
    auto launched = launchIn (window);
    ASSERT_NE (launched.box, nullptr);

    EXPECT_TRUE (launched.box->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return isClosed (launched); }));
}

TEST (CalloutLauncher, AClickOutsideClosesTheBox)
{
    UnfocusedWindow window;
    auto launched = launchIn (window);
    ASSERT_NE (launched.box, nullptr);
    tavo::test::pumpMessages (50);

    window.clickAt ({ 380, 280 });
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return isClosed (launched); }));
}

/** Launched in a window of JUCE's own look and then given the borderless, transparent look of
    the editor's call-outs and no arrow, the box puts its content where a box built in a window of
    that look puts it, frames the content exactly, and keeps it there. */
TEST (CalloutLauncher, AStyledBoxFramesItsContentWhereABoxBuiltWithThatLookPutsIt)
{
    const juce::Rectangle<int> target { 140, 20, 120, 20 };
    TransparentCalloutLaf_Global look;

    UnfocusedWindow reference;
    reference.setLookAndFeel (&look);
    bool referenceDeleted = false;
    TracedContent referenceContent (referenceDeleted);
    auto referenceBox = std::make_unique<juce::CallOutBox> (referenceContent, target, &reference);
    const auto expected = reference.getLocalArea (&referenceContent, referenceContent.getLocalBounds());

    UnfocusedWindow window;
    auto launched = launchIn (window, target);
    ASSERT_NE (launched.box, nullptr);
    auto& box = *launched.box;
    auto& content = *box.getChildComponent (0);

    styleCallOutBox (box, target, &look, 0.0f);
    const auto contentArea = window.getLocalArea (&content, content.getLocalBounds());

    EXPECT_EQ (contentArea.toString(), expected.toString());
    EXPECT_GE (contentArea.getY(), target.getBottom()) << "below the target";
    EXPECT_EQ (box.getBounds().toString(), contentArea.toString());

    tavo::test::pumpMessages (50);
    EXPECT_EQ (window.getLocalArea (&content, content.getLocalBounds()).toString(), expected.toString());

    box.setLookAndFeel (nullptr);
    box.dismiss();
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return isClosed (launched); }));

    referenceBox.reset();
    reference.setLookAndFeel (nullptr);
}

} // namespace
