// The tests' own check of the keyboard focus: a window that another one took the display's focus
// from gets it back, and with it the component that held it.

#include "KeyboardFocus.h"
#include "MessagePump.h"
#include "Screenshot.h"

#include <gtest/gtest.h>

namespace
{
    struct FocusableWindow : public juce::Component
    {
        FocusableWindow()
        {
            setWantsKeyboardFocus (true);
            setSize (120, 80);
            addAndMakeVisible (child);
            child.setWantsKeyboardFocus (true);
            child.setBounds (10, 10, 50, 30);
        }

        juce::Component child;
    };
} // namespace

TEST (KeyboardFocus, AWindowThatLostTheDisplaysFocusGivesItBackToTheComponentThatHeldIt)
{
    FocusableWindow window;
    tavo::test::ScopedTestWindow shown (window, { 40, 40 });
    tavo::test::pumpMessages (30);
    const auto nativeWindow = (unsigned long) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();

    // Another program takes the display's focus away, as another test program's window may. JUCE
    // notices only once it has seen the window get the display's focus; where the window's own
    // focus event came too late for that, it gets the focus once more and the program tries again.
    auto lost = false;

    for (int attempt = 0; attempt < 20 && ! lost; ++attempt)
    {
        ASSERT_TRUE (tavo::test::setTheDisplaysFocus (nativeWindow));
        tavo::test::pumpMessages (50);
        window.child.grabKeyboardFocus();
        ASSERT_TRUE (tavo::test::pumpUntil ([&] { return window.child.hasKeyboardFocus (false); }));

        ASSERT_TRUE (tavo::test::setTheDisplaysFocus (0));
        lost = tavo::test::pumpUntil ([&] { return ! window.child.hasKeyboardFocus (false); }, 500);
    }

    ASSERT_TRUE (lost);
    EXPECT_TRUE (tavo::test::holdsKeyboardFocus (window.child, false));
    EXPECT_FALSE (window.hasKeyboardFocus (false));
}

TEST (KeyboardFocus, AComponentTheWindowDidNotFocusIsNotReportedFocused)
{
    FocusableWindow window;
    tavo::test::ScopedTestWindow shown (window, { 40, 40 });
    tavo::test::pumpMessages (30);

    window.grabKeyboardFocus();
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return window.hasKeyboardFocus (false); }));

    EXPECT_FALSE (tavo::test::holdsKeyboardFocus (window.child, false, 200));
}
