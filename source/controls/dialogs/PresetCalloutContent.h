#pragma once

#include "controls/dialogs/HoverListBox.h"
#include "controls/dialogs/PresetCalloutRow.h"

#include <functional>
#include <map>
#include <vector>

namespace ZorDialog
{

/*  The content of the preset browser's call-out: a glass panel holding one list of folder
    headers, presets, a separator and the "Save Preset" and "Delete Current Preset" rows.

    Headers open and close their folders; the open flags live in a map that the owner keeps (and
    that must outlive the content), so a folder stays closed the next time the browser opens. The
    content sizes its own height to its rows (at most 12 shown) and, inside a juce::CallOutBox,
    keeps the box's top-left corner in place. What a click does is handed back through the
    callbacks; onCloseRequested may delete the content. Message thread only. */
class PresetCalloutContent : public juce::Component,
                             public juce::ListBoxModel
{
public:
    static constexpr int rowHeight = 28;
    static constexpr int maxRowsShown = 12;
    static constexpr int listInset = 4;

    /** folderOpenState is not owned and must not be null. */
    PresetCalloutContent (std::vector<PresetCalloutRow> rows,
                          std::function<void (const juce::String&)> onPresetSelected,
                          std::function<void()> onSavePreset,
                          std::function<void()> onDeleteCurrentPreset,
                          bool canDeleteCurrent,
                          std::map<juce::String, bool>* folderOpenState,
                          std::function<void()> onCloseRequested);
    ~PresetCalloutContent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    const std::vector<PresetCalloutRow>& getVisibleRows() const noexcept   { return visibleRows; }
    HoverListBox& getList() noexcept                                        { return list; }

private:
    void rebuildRows (const juce::String& toggledFolderKey);
    void updateHeightForRows();
    void scrollRowIntoView (int row);
    bool isFolderOpen (const PresetCalloutRow&) const;
    void toggleFolder (const PresetCalloutRow&);
    static void requestClose (juce::Component::SafePointer<PresetCalloutContent>);
    int findCurrentPresetRow() const;
    void selectCurrentPresetAndScrollToIt (int row);

    static void drawFolderIcon (juce::Graphics&, juce::Rectangle<float> box, float alpha);
    static void drawCheckMark (juce::Graphics&, juce::Rectangle<float> box);

    std::vector<PresetCalloutRow> visibleRows;
    std::vector<PresetCalloutRow> allRows;
    std::map<juce::String, bool>* folderOpenState;
    std::function<void()> onCloseRequested;
    std::function<void (const juce::String&)> onPresetSelected;
    std::function<void()> onSavePreset;
    std::function<void()> onDeleteCurrentPreset;
    bool canDeleteCurrent;
    bool pendingScrollToCurrent = false;
    HoverListBox list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};

} // namespace ZorDialog
