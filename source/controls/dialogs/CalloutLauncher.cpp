#include "controls/dialogs/CalloutLauncher.h"

namespace
{
    /** The command juce::CallOutBox takes as its dismissal request (what its dismiss() posts). */
    constexpr int callOutBoxDismissCommandId = 0x4f83a04b;

    /** Owns the content and the box; the modal manager deletes it when the box leaves its modal
        state, which deletes the box and then the content. */
    class OwnedCallOut final : public juce::ModalComponentManager::Callback
    {
    public:
        OwnedCallOut (std::unique_ptr<juce::Component> c, juce::Rectangle<int> area, juce::Component* parent)
            : content (std::move (c)),
              callout (*content, area, parent)
        {
            callout.setVisible (true);
            callout.enterModalState (true, this);
        }

        void modalStateFinished (int) override {}

        std::unique_ptr<juce::Component> content;
        juce::CallOutBox callout;

        JUCE_DECLARE_NON_COPYABLE (OwnedCallOut)
    };
} // namespace

juce::CallOutBox& launchCallOutBox (std::unique_ptr<juce::Component> content,
                                    juce::Rectangle<int> targetArea,
                                    juce::Component* parent)
{
    jassert (content != nullptr);
    return (new OwnedCallOut (std::move (content), targetArea, parent))->callout;
}

void dismissCallOutBox (juce::CallOutBox& box, bool atOnce)
{
    box.setLookAndFeel (nullptr);

    if (atOnce)
        box.handleCommandMessage (callOutBoxDismissCommandId);
    else
        box.postCommandMessage (callOutBoxDismissCommandId);
}
