#pragma once

#include "controls/widgets/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    The small menu of an A/B slot button, shown in a call-out box: copy the slot onto the other one,
    copy its state to the clipboard, paste the clipboard into it, reset it to the default.

    Four bar-style items stacked from the top, each the full width and 32 pixels high. A click on
    an item runs its action and then, if the menu still exists, the close action. Message thread
    only.
*/
class ZorStateMenu : public juce::Component
{
public:
    static constexpr int menuWidth = 160;
    static constexpr int itemHeight = 32;
    static constexpr int numItems = 4;
    static constexpr int menuHeight = itemHeight * numItems;

    ZorStateMenu (const juce::String& firstItemText, bool pasteEnabled,
                  std::function<void()> copyToOtherAction, std::function<void()> copyAction,
                  std::function<void()> pasteAction, std::function<void()> resetAction,
                  std::function<void()> closeAction);
    ~ZorStateMenu() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The items from the top: copy to the other slot, "Copy state", "Paste state", "Reset to default". */
    BarButton& getItem (int index) noexcept;

private:
    void addItem (BarButton& item, std::function<void()> action,
                  bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    void handleItemClick (const std::function<void()>& action);

    BarButton copyToOtherItem, copyItem, pasteItem, resetItem;
    std::function<void()> closeAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorStateMenu)
};
