#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZorDialog
{

/** A component that keeps count of the dialogs shown over it. The dialog launcher registers each
    host it adds to such a component and unregisters it when the dialog closes; a component that
    is not a registry gets its dialogs without being told. */
class DialogHostRegistry
{
public:
    virtual ~DialogHostRegistry() = default;

    virtual void registerDialogHost (juce::Component* dialogHost) = 0;
    virtual void unregisterDialogHost (juce::Component* dialogHost) = 0;
};

} // namespace ZorDialog
