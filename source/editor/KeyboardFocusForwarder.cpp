/*
 * Moves the keyboard focus to a target component whenever another component in the target's window
 * takes it, leaving focus inside text fields where it is.
 */
#include "editor/KeyboardFocusForwarder.h"

namespace
{

bool isInsideTextField (juce::Component& c)
{
    // Walks from the component up through its parents, so a focused part nested in a text editor
    // counts as inside it.
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (p) != nullptr)
            return true;

    return false;
}

} // namespace

KeyboardFocusForwarder::KeyboardFocusForwarder (juce::Component& targetToFocus) : target (targetToFocus)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeyboardFocusForwarder::~KeyboardFocusForwarder()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void KeyboardFocusForwarder::globalFocusChanged (juce::Component* focused)
{
    if (focused == nullptr)
        return;

    // Focus already on the target or inside it, or focus in another window, is left alone.
    if (focused == &target || target.isParentOf (focused))
        return;

    if (focused->getTopLevelComponent() != target.getTopLevelComponent())
        return;

    if (isInsideTextField (*focused) || ! target.isShowing() || target.isCurrentlyBlockedByAnotherModalComponent())
        return;

    target.grabKeyboardFocus();
}
