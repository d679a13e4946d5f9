#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZorDialog
{

/** A list box that knows which row is under the mouse, so that its model can draw a hover fill.

    The rows of a juce::ListBox are children of its viewport's content, so the list listens to the
    mouse events of that content and all its children. */
class HoverListBox : public juce::ListBox
{
public:
    HoverListBox (const juce::String& name, juce::ListBoxModel* listModel);
    ~HoverListBox() override;

    /** The row under the mouse, or -1 when there is none. */
    int getHoveredRow() const noexcept      { return hoveredRow; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void resized() override;

private:
    void listenToContent();
    void updateHoveredRow (const juce::MouseEvent&);
    void repaintRowIfAny (int row);

    bool listeningToContent = false;
    int hoveredRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};

} // namespace ZorDialog
