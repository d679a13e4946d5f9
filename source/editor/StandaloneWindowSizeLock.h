#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps the Standalone's window at the one size that holds the fixed-size editor.

    JUCE's Standalone window is not resizable when its editor is not, but it takes any size it is
    given from outside, stretching the area around the editor, and it leaves a window manager no
    size limits: on X11, JUCE writes the window's size hints again without the limits each time it
    places the window, and once more when it first paints it. This listens to the window: each
    time it is resized, it is brought back to the size its own constrainer allows (the editor's
    fixed size plus the window's title bar, border and notice), and when it is shown, moved,
    resized or first painted, the size hints name its present size as the minimum and the maximum.
*/
class StandaloneWindowSizeLock : private juce::ComponentListener,
                                 private juce::AsyncUpdater
{
public:
    explicit StandaloneWindowSizeLock (juce::ResizableWindow& window);
    ~StandaloneWindowSizeLock() override;

    bool locks (const juce::Component& c) const noexcept    { return window.getComponent() == &c; }

    /** To be called when the window's content paints: the size limits are written again after the
        window's first paint. */
    void noteWindowPainted();

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;
    void handleAsyncUpdate() override;

    /** Tells the window manager that the window's present size is its only size. */
    void publishSizeLimits();

    juce::Component::SafePointer<juce::ResizableWindow> window;
    bool paintedOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneWindowSizeLock)
};
