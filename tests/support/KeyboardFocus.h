#pragma once

#include "MessagePump.h"
#include "Screenshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavo::test
{

/** Sets the virtual display's input focus to an X window (0 for none, so that no window has it)
    from the tests' own connection to the display, as another program on the display would, and
    waits until the display has done it. Returns false where it could not reach the display. */
inline bool setTheDisplaysFocus (unsigned long window)
{
    auto* x11 = detail::x11Library();
    auto* display = detail::windowManagerAtomsConnection;

    if (x11 == nullptr || display == nullptr)
        return false;

    using SetInputFocus = int (*) (void*, unsigned long, int, unsigned long);
    using Sync = int (*) (void*, int);
    const auto setInputFocus = reinterpret_cast<SetInputFocus> (dlsym (x11, "XSetInputFocus"));
    const auto sync = reinterpret_cast<Sync> (dlsym (x11, "XSync"));

    if (setInputFocus == nullptr || sync == nullptr)
        return false;

    constexpr int revertToParent = 2;
    constexpr unsigned long currentTime = 0;
    setInputFocus (display, window, revertToParent, currentTime);
    sync (display, 0);
    return true;
}

/** Whether c (or, with orChild, one of its children) holds the keyboard focus of its window.

    The test programs share one virtual display, and any of them may take the display's focus
    from this window at any moment: JUCE takes that as the window losing the focus, and no
    component holds it until the window has it back. So where the window has lost the display's
    focus, it is given it back first (JUCE's own request, dated by the window's last user action,
    would lose to the later one that took it); JUCE then hands the focus to the component that
    held it when it was lost. What is checked is still which component the window gives the keys
    to. */
inline bool focusedInItsWindow (juce::Component& c, bool orChild = true)
{
    if (auto* peer = c.getPeer(); peer != nullptr && ! peer->isFocused())
        setTheDisplaysFocus ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());

    return c.hasKeyboardFocus (orChild);
}

/** Pumps messages until c holds the keyboard focus of its window, as focusedInItsWindow checks
    it, or the time has passed. */
inline bool holdsKeyboardFocus (juce::Component& c, bool orChild = true, int timeoutMs = 5000)
{
    return pumpUntil ([&c, orChild] { return focusedInItsWindow (c, orChild); }, timeoutMs);
}

} // namespace tavo::test
