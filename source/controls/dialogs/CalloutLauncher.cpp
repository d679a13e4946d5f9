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

void styleCallOutBox (juce::CallOutBox& box, juce::Rectangle<int> targetArea,
                      juce::LookAndFeel* look, float arrowSize)
{
    auto* content = box.getChildComponent (0);
    jassert (content != nullptr && box.getNumChildComponents() == 1);

    box.setLookAndFeel (look);

    if (content == nullptr)
    {
        box.setArrowSize (arrowSize);
        return;
    }

    // Laid out for the target again with the new border, as juce::CallOutBox's constructor does.
    const auto* parent = box.getParentComponent();
    const auto areaToFitIn = parent != nullptr
                               ? parent->getLocalBounds()
                               : juce::Desktop::getInstance().getDisplays().getDisplayForRect (targetArea)->userArea;
    box.updatePosition (targetArea, areaToFitIn);

    // The new arrow size leaves the content where it is. Moving the content to the new border
    // may make the box place itself anew, so the box is put around the content afterwards.
    const auto contentPosition = box.getPosition() + content->getPosition();
    box.setArrowSize (arrowSize);
    box.resized();

    box.setBounds (content->getBounds().withPosition (contentPosition).expanded (box.getBorderSize()));
}

void dismissCallOutBox (juce::CallOutBox& box, bool atOnce)
{
    box.setLookAndFeel (nullptr);

    if (atOnce)
        box.handleCommandMessage (callOutBoxDismissCommandId);
    else
        box.postCommandMessage (callOutBoxDismissCommandId);
}
