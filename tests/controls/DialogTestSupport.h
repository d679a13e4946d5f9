#pragma once

#include "controls/dialogs/ConfirmContent.h"
#include "controls/dialogs/DialogHostRegistry.h"
#include "controls/dialogs/EmbeddedDialog.h"
#include "controls/dialogs/PresetNameContent.h"

#include "MessagePump.h"

#include <memory>
#include <vector>

namespace tavo::test
{

/** A window-sized parent that counts the dialogs registered over it, as the editor does. */
struct DialogParent : public juce::Component, public ZorDialog::DialogHostRegistry
{
    DialogParent()                                          { setSize (880, 416); }

    void registerDialogHost (juce::Component* host) override
    {
        ++openDialogs;
        registered.push_back (host);
    }

    void unregisterDialogHost (juce::Component* host) override
    {
        --openDialogs;
        unregistered.push_back (host);
    }

    void paint (juce::Graphics& g) override                 { g.fillAll (juce::Colour (0xff5a6e78)); }

    int openDialogs = 0;
    std::vector<juce::Component*> registered, unregistered;
};

/** What one shown dialog did: the results it delivered, the text of its field at that moment, and
    handles to its pieces. */
struct DialogTrace
{
    std::vector<int> results;
    juce::String textAtResult;
    std::function<void (int)> close;
    juce::Component::SafePointer<juce::Component> host;
    juce::Component::SafePointer<juce::Component> content;
};

/** Wires a content's buttons to the close callback and installs its look on the host. */
template <typename Content>
void connectButtons (Content& content, juce::Component& host, const std::function<void (int)>& close)
{
    content.confirmButton.onClick = [close] { close (ZorDialog::dialogConfirmed); };
    content.cancelButton.onClick = [close] { close (ZorDialog::dialogCancelled); };
    host.setLookAndFeel (&content.lookAndFeel);
}

/** Shows a dialog over the parent with the content the factory makes, wired as the editor wires
    its dialogs: buttons to the close callback, the content's look on the host, and for a text
    content Return in the field to confirm, with the field focused and its text selected. */
template <typename Content>
std::shared_ptr<DialogTrace> showTracedDialog (juce::Component* parent, std::function<Content*()> makeContent)
{
    auto trace = std::make_shared<DialogTrace>();

    ZorDialog::showEmbeddedDialog<Content> (
        parent, std::move (makeContent),
        [trace] (Content* content, juce::Component* host, std::function<void (int)> close)
        {
            trace->close = close;
            trace->host = host;
            trace->content = content;

            if constexpr (std::is_base_of_v<ZorDialog::TextInputContent, Content>)
            {
                connectButtons (*content, *host, close);
                content->textEditor.grabKeyboardFocus();
                content->textEditor.selectAll();
                content->onSubmit = [close] { close (ZorDialog::dialogConfirmed); };
            }
            else if constexpr (std::is_base_of_v<ZorDialog::ConfirmContent, Content>)
            {
                connectButtons (*content, *host, close);
            }
        },
        // Weakly: the trace keeps a copy of the close callback, which holds this function.
        [weakTrace = std::weak_ptr<DialogTrace> (trace)] (Content* content, int result)
        {
            const auto traced = weakTrace.lock();

            if (traced == nullptr)
                return;

            traced->results.push_back (result);

            if constexpr (std::is_base_of_v<ZorDialog::TextInputContent, Content>)
                traced->textAtResult = content->textEditor.getText();
        });

    return trace;
}

/** Pumps messages until the dialog's host and content have been deleted. */
inline bool dialogIsGone (const DialogTrace& trace)
{
    return pumpUntil ([&] { return trace.host == nullptr && trace.content == nullptr; });
}

/** Closes the dialog with the result and waits until it has been deleted. */
inline bool closeDialog (const DialogTrace& trace, int result = ZorDialog::dialogCancelled)
{
    if (trace.close != nullptr)
        trace.close (result);

    return dialogIsGone (trace);
}

} // namespace tavo::test
