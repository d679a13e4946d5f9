#include "controls/dialogs/EmbeddedDialog.h"
#include "controls/dialogs/DialogHostRegistry.h"

#include <atomic>

namespace ZorDialog
{

namespace
{

/** What the close callback of one dialog needs; every copy of the callback shares `closed`. */
struct DialogCloseState
{
    juce::Component::SafePointer<juce::Component> editorRef;
    juce::Component::SafePointer<ZorModalContent> contentRef;
    juce::Component::SafePointer<EmbeddedDialogHost> hostRef;
    detail::AnyContentResult onResult;
    std::shared_ptr<std::atomic<bool>> closed;
};

/** Deletes the host, and with it the content, once the handler that closed the dialog (a key
    press in the content's text field, say) has returned. */
void deleteHostLater (juce::Component::SafePointer<EmbeddedDialogHost> hostRef)
{
    juce::MessageManager::callAsync ([hostRef]
    {
        delete hostRef.getComponent();
    });
}

/** Takes the state by value: the callback that calls it may be destroyed while it runs. */
void closeEmbeddedDialog (const DialogCloseState state, int result)
{
    if (state.closed->exchange (true))
        return;

    if (state.onResult != nullptr && state.contentRef != nullptr)
        state.onResult (state.contentRef.getComponent(), result);

    auto* host = state.hostRef.getComponent();

    if (host == nullptr)
        return;

    if (auto* registry = dynamic_cast<DialogHostRegistry*> (state.editorRef.getComponent()))
        registry->unregisterDialogHost (host);

    host->setVisible (false);
    deleteHostLater (state.hostRef);
}

} // namespace

void detail::showDialogHost (juce::Component& editor, std::unique_ptr<ZorModalContent> content,
                             AttachAnyContent attachContent, AnyContentResult onResult)
{
    DialogCloseState state;
    state.editorRef = &editor;
    state.contentRef = content.get();
    state.closed = std::make_shared<std::atomic<bool>> (false);

    auto* const contentPtr = content.get();
    auto* const host = new EmbeddedDialogHost (std::move (content), {});
    state.hostRef = host;
    state.onResult = std::move (onResult);

    const std::function<void (int)> close = [state] (int result) { closeEmbeddedDialog (state, result); };
    host->setResultCallback (close);

    // From here the editor's child list holds the host until the dialog closes.
    editor.addAndMakeVisible (host);
    host->setBounds (editor.getLocalBounds());
    host->toFront (true);
    host->grabKeyboardFocus();

    if (auto* registry = dynamic_cast<DialogHostRegistry*> (&editor))
        registry->registerDialogHost (host);

    if (attachContent != nullptr)
        attachContent (contentPtr, host, close);
}

} // namespace ZorDialog
