/*
 * Builds the four-item A/B slot menu. The constructor styles each BarButton through addItem, which
 * wraps the item's action in an onClick that reaches handleItemClick through a SafePointer.
 * handleItemClick runs the action, then runs the close action only if the menu survived it, each
 * from a copy so that a callback deleting the menu cannot destroy the function being run. resized
 * stacks the items from the top in the same order that getItem numbers them, and the destructor
 * clears every callback before the members go away.
 */
#include "editor/ZorStateMenu.h"

#include "controls/look/EmbeddedTypefaces.h"

namespace
{
    constexpr float itemFontHeight = 18.0f;
    constexpr float itemCornerRadius = 12.0f;
    constexpr int itemTextInset = 16;
} // namespace

ZorStateMenu::ZorStateMenu (const juce::String& firstItemText, bool pasteEnabled,
                            std::function<void()> copyToOtherAction, std::function<void()> copyAction,
                            std::function<void()> pasteAction, std::function<void()> resetAction,
                            std::function<void()> closeActionToUse)
    : copyToOtherItem (firstItemText, montserratMediumOptionsNoFallback (itemFontHeight)),
      copyItem ("Copy state", montserratMediumOptionsNoFallback (itemFontHeight)),
      pasteItem ("Paste state", montserratMediumOptionsNoFallback (itemFontHeight)),
      resetItem ("Reset to default", montserratMediumOptionsNoFallback (itemFontHeight)),
      closeAction (std::move (closeActionToUse))
{
    setOpaque (false);

    // Only the outer corners of the stack are rounded.
    addItem (copyToOtherItem, std::move (copyToOtherAction), true, true, false, false);
    addItem (copyItem, std::move (copyAction), false, false, false, false);
    addItem (pasteItem, std::move (pasteAction), false, false, false, false);
    addItem (resetItem, std::move (resetAction), false, false, true, true);

    // Set after addItem, which only styles the item; a disabled paste item takes no clicks, so its
    // action cannot run.
    pasteItem.setEnabled (pasteEnabled);
}

ZorStateMenu::~ZorStateMenu()
{
    // Cleared before the buttons are destroyed, so no callback held by the menu can be reached
    // while its members are torn down.
    closeAction = nullptr;

    for (auto* item : { &resetItem, &pasteItem, &copyItem, &copyToOtherItem })
        item->onClick = nullptr;
}

void ZorStateMenu::paint (juce::Graphics&)
{
    // The items draw everything; the call-out box draws the background.
}

void ZorStateMenu::resized()
{
    auto area = getLocalBounds();

    // Each item takes itemHeight pixels off the top, capped at the height left, so a short menu
    // squeezes only the lowest items: a 100-pixel menu gives 32, 32, 32 and 4.
    for (auto* item : { &copyToOtherItem, &copyItem, &pasteItem, &resetItem })
        item->setBounds (area.removeFromTop (juce::jmin (itemHeight, area.getHeight())));
}

BarButton& ZorStateMenu::getItem (int index) noexcept
{
    switch (index)
    {
        case 0:  return copyToOtherItem;
        case 1:  return copyItem;
        case 2:  return pasteItem;
        // Any index other than 0 to 2, negative ones included, gives the reset item.
        default: return resetItem;
    }
}

void ZorStateMenu::addItem (BarButton& item, std::function<void()> action,
                            bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    addAndMakeVisible (item);
    item.setSelected (false);
    item.setAlwaysLightText (true);
    item.setBarStyle (true);
    item.setCornerRadius (itemCornerRadius);
    item.setJustification (juce::Justification::centredLeft);
    item.textInset = itemTextInset;
    item.setCornerFlags (topLeft, topRight, bottomLeft, bottomRight);

    // Through the SafePointer, a click that arrives after the menu has been deleted does nothing.
    item.onClick = [menu = juce::Component::SafePointer<ZorStateMenu> (this), action = std::move (action)]
    {
        // The action may close the menu, which destroys this function: run it from a copy.
        const auto actionToRun = action;

        if (auto* m = menu.getComponent())
            m->handleItemClick (actionToRun);
    };
}

void ZorStateMenu::handleItemClick (const std::function<void()>& action)
{
    // Taken before the action runs, because the action may delete the menu; the check below then
    // skips the close action and any member access.
    const juce::Component::SafePointer<ZorStateMenu> self (this);

    if (action != nullptr)
        action();

    if (self == nullptr)
        return;

    // A copy, so that a close action that deletes the menu does not delete what it runs.
    const auto close = closeAction;

    if (close != nullptr)
        close();
}
