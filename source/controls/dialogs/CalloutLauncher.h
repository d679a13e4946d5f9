#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Opens a call-out box that owns its content, like juce::CallOutBox::launchAsynchronously, but
    without the check that dismisses the box whenever the process is not the foreground
    application. On Linux that check fails for a plug-in window embedded in a host and for any
    window that never received the X focus, which would close the box about 200 ms after it opened.

    The box keeps JUCE's own ways of closing: a click outside it, Escape and its dismiss command.
    It deletes itself and its content once closed. */
juce::CallOutBox& launchCallOutBox (std::unique_ptr<juce::Component> content,
                                    juce::Rectangle<int> targetArea,
                                    juce::Component* parent);

/** Lets a box go: it drops its look-and-feel (which its owner may be about to delete) and gets the
    dismiss command of juce::CallOutBox, posted, or handled at once so that it leaves the modal
    stack and the screen now. The modal manager deletes it and its content afterwards. */
void dismissCallOutBox (juce::CallOutBox& box, bool atOnce);
