#pragma once

#include "controls/dialogs/ZorDialogLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZorDialog
{

/** Result codes every dialog delivers. */
enum DialogResult
{
    dialogCancelled = 0,    ///< Escape or a cancel button
    dialogConfirmed = 1     ///< Return or a confirm button
};

/** The base of every dialog's panel: a dark glass panel with 12-pixel corners that carries the
    dialog's texts, fields and buttons. The panel's look-and-feel lives here; whoever wires the
    dialog installs it on the dialog's host, and so on the whole dialog. Not opaque. */
class ZorModalContent : public juce::Component
{
public:
    ZorModalContent();
    ~ZorModalContent() override;

    void paint (juce::Graphics&) override;

    /** Whether Return, arriving at the dialog's host, confirms the dialog. True unless a content
        says otherwise; Ctrl+Return always confirms. */
    virtual bool confirmsOnReturn (const juce::KeyPress&);

    ZorDialogLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorModalContent)
};

} // namespace ZorDialog
