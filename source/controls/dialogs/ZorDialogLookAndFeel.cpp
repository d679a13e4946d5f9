/*
 * Draws dialog text fields as rounded rectangles filled with their background colour. A white
 * rounded outline is stroked around a field only while it has the keyboard focus. The window
 * border and the title bar are drawn as nothing, so only the content shows.
 */
#include "controls/dialogs/ZorDialogLookAndFeel.h"

namespace
{

constexpr float textFieldCorner = 12.0f;
constexpr float focusOutlineThickness = 2.0f;

} // namespace

void ZorDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, textFieldCorner);
}

void ZorDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Focus held by a child of the editor counts too, so the outline stays while the caret is in
    // the field's inner text area.
    if (! editor.hasKeyboardFocus (true))
        return;

    juce::Path outline;
    // The outline uses the same corner radius as the fill, so the white edge follows the field's
    // rounded shape.
    outline.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, textFieldCorner);

    g.setColour (juce::Colours::white);
    g.strokePath (outline, juce::PathStrokeType (focusOutlineThickness, juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));
}

void ZorDialogLookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&)
{
}

void ZorDialogLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int,
                                                       const juce::Image*, bool)
{
}
