/*
 * Lets Return and Escape travel on after the field has handled them. Return goes to onConfirm when
 * it is set, and otherwise to the standard notification.
 */
#include "controls/dialogs/ZorDialogTextEditor.h"

namespace ZorDialog
{

ZorDialogTextEditor::ZorDialogTextEditor()
{
    setEscapeAndReturnKeysConsumed (false);
}

ZorDialogTextEditor::~ZorDialogTextEditor() = default;

void ZorDialogTextEditor::returnPressed()
{
    if (onConfirm != nullptr)
        onConfirm();
    else
        juce::TextEditor::returnPressed();
}

} // namespace ZorDialog
