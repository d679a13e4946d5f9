/*
 * Tracks which row is under the mouse for a list box by listening to the mouse events of its
 * viewport's content, where the rows live. Listening starts in the constructor or, if no content
 * exists yet, on a later resize, and it stops in the destructor. Each move or drag maps the event
 * into the list's coordinates and repaints only the old and the new hovered row.
 */
#include "controls/dialogs/HoverListBox.h"

namespace ZorDialog
{

HoverListBox::HoverListBox (const juce::String& name, juce::ListBoxModel* listModel)
    : juce::ListBox (name, listModel)
{
    listenToContent();
}

HoverListBox::~HoverListBox()
{
    if (listeningToContent)
        if (auto* listViewport = getViewport())
            if (auto* content = listViewport->getViewedComponent())
                content->removeMouseListener (this);
}

void HoverListBox::listenToContent()
{
    if (listeningToContent)
        return;

    if (auto* listViewport = getViewport())
    {
        if (auto* content = listViewport->getViewedComponent())
        {
            // The true flag makes the events of every row component below the content reach this
            // list as well.
            content->addMouseListener (this, true);
            listeningToContent = true;
        }
    }
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    listenToContent();
}

void HoverListBox::mouseMove (const juce::MouseEvent& e)
{
    updateHoveredRow (e);
}

void HoverListBox::mouseDrag (const juce::MouseEvent& e)
{
    updateHoveredRow (e);
}

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow == -1)
        return;

    const auto oldRow = hoveredRow;
    hoveredRow = -1;
    repaintRowIfAny (oldRow);
}

void HoverListBox::updateHoveredRow (const juce::MouseEvent& e)
{
    const auto position = e.getEventRelativeTo (this).getPosition();
    // A point below the last row gives -1, which clears the hover just as leaving the list does.
    const auto row = getRowContainingPosition (position.x, position.y);

    if (row == hoveredRow)
        return;

    const auto oldRow = hoveredRow;
    hoveredRow = row;
    repaintRowIfAny (oldRow);
    repaintRowIfAny (row);
}

void HoverListBox::repaintRowIfAny (int row)
{
    if (row >= 0)
        repaintRow (row);
}

} // namespace ZorDialog
