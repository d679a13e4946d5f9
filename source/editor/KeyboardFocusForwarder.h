#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Hands the keyboard focus on to a component whenever its window gives the focus to another
    component of the same window.

    A window that becomes the focused window gives the focus to its top-level component when none
    of its components held it before: in the Standalone that is the frame around the editor, in a
    plug-in host the wrapper's component. Keys go to the focused component and its parents only,
    so the editor, below the frame, never hears them. This passes the focus down to the target
    then, unless a text field has it (typing stays typing) or a modal component blocks the target.
*/
class KeyboardFocusForwarder : private juce::FocusChangeListener
{
public:
    explicit KeyboardFocusForwarder (juce::Component& target);
    ~KeyboardFocusForwarder() override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component& target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardFocusForwarder)
};
