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

/** Gives a launched box its look-and-feel (or none) and arrow size. juce::CallOutBox lays itself
    out for its target when it is built, with its parent's look and JUCE's default arrow, and
    again only when its content changes size, not when its border changes; a box left so would
    move its content by the difference at the content's first change of size. Here the box is laid
    out for the target area (the one it was launched with) with the new look first; the new arrow
    size then leaves the content where that put it, and the box is fitted around the content. */
void styleCallOutBox (juce::CallOutBox& box, juce::Rectangle<int> targetArea,
                      juce::LookAndFeel* look, float arrowSize);

/** Lets a box go: it drops its look-and-feel (which its owner may be about to delete) and gets the
    dismiss command of juce::CallOutBox, posted, or handled at once so that it leaves the modal
    stack and the screen now. The modal manager deletes it and its content afterwards. */
void dismissCallOutBox (juce::CallOutBox& box, bool atOnce);
