#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ZorDialog
{

/** The text field of a dialog. Return and Escape are not kept by the field: after the field has
    handled them they travel on to the dialog's host, which confirms or cancels the dialog. A
    focused field would otherwise swallow Escape and the dialog could not be cancelled from it. */
class ZorDialogTextEditor : public juce::TextEditor
{
public:
    ZorDialogTextEditor();
    ~ZorDialogTextEditor() override;

    /** Called instead of the field's own return-key notification when set. */
    std::function<void()> onConfirm;

    void returnPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorDialogTextEditor)
};

} // namespace ZorDialog
