#pragma once

#include "controls/dialogs/EmbeddedDialogHost.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace ZorDialog
{

namespace detail
{
    using AttachAnyContent = std::function<void (ZorModalContent*, juce::Component*, std::function<void (int)>)>;
    using AnyContentResult = std::function<void (ZorModalContent*, int)>;

    /** The untyped body of showEmbeddedDialog, for a content that exists. */
    void showDialogHost (juce::Component& editor, std::unique_ptr<ZorModalContent> content,
                         AttachAnyContent attachContent, AnyContentResult onResult);
}

/** Shows a dialog inside the editor: a new host covering the editor, dimming it and centring the
    content that makeContent returns (the dialog takes ownership of it).

    attachContent receives the content, the host and the dialog's close callback; it connects the
    content's buttons to that callback and installs the content's look-and-feel on the host. The
    close callback, with 1 to confirm or 0 to cancel, closes the dialog once however often it is
    called: it hands the result to onResult while the content is still readable, unregisters and
    hides the host at once, and deletes the host with its content from the message loop, so that
    a widget of the dialog may close it from inside its own key or click handler.

    When the editor is a DialogHostRegistry, the host is registered while the dialog is open.
    Nothing is shown and no callback runs when the editor is null, makeContent is empty or it
    returns null. Message thread only.
*/
template <typename Content>
void showEmbeddedDialog (juce::Component* editor,
                         std::function<Content*()> makeContent,
                         std::function<void (Content*, juce::Component*, std::function<void (int)>)> attachContent,
                         std::function<void (Content*, int)> onResult)
{
    static_assert (std::is_base_of_v<ZorModalContent, Content>, "a dialog content derives from ZorModalContent");

    if (editor == nullptr || makeContent == nullptr)
        return;

    std::unique_ptr<ZorModalContent> content (makeContent());

    if (content == nullptr)
        return;

    detail::AttachAnyContent attachAny;

    if (attachContent != nullptr)
        attachAny = [attach = std::move (attachContent)] (ZorModalContent* c, juce::Component* host, std::function<void (int)> close)
        {
            attach (static_cast<Content*> (c), host, std::move (close));
        };

    detail::AnyContentResult resultAny;

    if (onResult != nullptr)
        resultAny = [result = std::move (onResult)] (ZorModalContent* c, int code)
        {
            result (static_cast<Content*> (c), code);
        };

    detail::showDialogHost (*editor, std::move (content), std::move (attachAny), std::move (resultAny));
}

} // namespace ZorDialog
