/*
 * Builds and drives the preset call-out. The constructor keeps the full row list, records new
 * folders as open in the owner's map and filters the visible rows through rebuildRows, which each
 * folder toggle runs again. The content serves as its own list model: it paints each visible row
 * and turns clicks into the owner's callbacks, followed by a close request. Its height follows the
 * visible row count, and inside a call-out box the box is moved so that the content stays put. The
 * first scroll to the current preset waits for the first resized call.
 */
#include "controls/dialogs/PresetCalloutContent.h"
#include "controls/look/EmbeddedTypefaces.h"
#include "controls/look/GlassPanel.h"

namespace ZorDialog
{

namespace
{
    const juce::Colour panelTint { 0xff4c4c4c };
    const juce::Colour darkFill { 0xff1c1c1c };         // the current preset, a selected action
    const juce::Colour hoverFill { 0xd98e8e8e };
    const juce::Colour textColour { juce::Colours::white };
    // This is the same value as darkFill, so a disabled action's label is dark on the grey panel.
    const juce::Colour disabledTextColour { 0xff1c1c1c };
    const juce::Colour separatorColour { juce::Colours::black };
    const juce::Colour scrollThumbColour { 0x80ffffff };
    const juce::Colour scrollTrackColour { 0xff383838 };

    constexpr float textHeight = 17.0f;
    constexpr float rowCorner = 12.0f;
    constexpr float panelCorner = 12.0f;
    constexpr float openFolderAlpha = 0.9f;
    constexpr float closedFolderAlpha = 0.45f;

    const juce::String presetIndent ("       ");     // lines the names up behind the tick's column
    // Two spaces between the tick column and the current preset's name.
    const juce::String currentPresetGap ("  ");

    void fillRowBackground (juce::Graphics& g, juce::Colour colour, int width, int height)
    {
        g.setColour (colour);
        // The fill is inset 4 pixels at each side and 2 at the top and bottom, clamped to zero: a
        // 300 by 28 row gets a 292 by 24 rounded rectangle at (4, 2).
        g.fillRoundedRectangle (juce::Rectangle<int> (4, 2, juce::jmax (0, width - 8), juce::jmax (0, height - 4)).toFloat(),
                                rowCorner);
    }

    void drawRowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (montserratMediumOptions (textHeight));
        // The final true lets drawText shorten a name that is too long for the area with an
        // ellipsis.
        g.drawText (text, area, juce::Justification::centredLeft, true);
    }

    juce::PathStrokeType roundedStroke (float thickness)
    {
        return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }
}

PresetCalloutContent::PresetCalloutContent (std::vector<PresetCalloutRow> rows,
                                            std::function<void (const juce::String&)> presetSelected,
                                            std::function<void()> savePreset,
                                            std::function<void()> deleteCurrentPreset,
                                            bool deleteEnabled,
                                            std::map<juce::String, bool>* openState,
                                            std::function<void()> closeRequested)
    : visibleRows (std::move (rows)),
      folderOpenState (openState),
      onCloseRequested (std::move (closeRequested)),
      onPresetSelected (std::move (presetSelected)),
      onSavePreset (std::move (savePreset)),
      onDeleteCurrentPreset (std::move (deleteCurrentPreset)),
      canDeleteCurrent (deleteEnabled),
      list ("PresetList", this)
{
    // This only checks in debug builds; if the map is null, the code below skips the map, and
    // isFolderOpen treats every folder as open.
    jassert (folderOpenState != nullptr);

    setOpaque (false);
    addAndMakeVisible (list);

    list.setMultipleSelectionEnabled (false);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, scrollThumbColour);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, scrollTrackColour);

    // allRows keeps every row for later rebuilds, while rebuildRows overwrites visibleRows each
    // time.
    allRows = visibleRows;

    // Folders seen for the first time open; the owner's map keeps the user's earlier choices.
    if (folderOpenState != nullptr)
        for (const auto& row : allRows)
            if (row.kind == PresetCalloutRow::folderHeader)
                folderOpenState->emplace (row.folderKey(), true);

    // An empty key means no folder was toggled, so rebuildRows keeps the scroll position and
    // selects the current preset.
    rebuildRows ({});

    // The list has no bounds yet, so the scroll to the current preset is postponed until the first
    // resized call.
    if (const auto current = findCurrentPresetRow(); current >= 0)
    {
        list.selectRow (current, true, true);
        pendingScrollToCurrent = true;
    }

    setWantsKeyboardFocus (true);
}

PresetCalloutContent::~PresetCalloutContent() = default;

//==============================================================================
int PresetCalloutContent::getNumRows()
{
    return (int) visibleRows.size();
}

// The index is into visibleRows, so a current preset inside a closed folder gives -1.
int PresetCalloutContent::findCurrentPresetRow() const
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (visibleRows[i].kind == PresetCalloutRow::preset && visibleRows[i].isCurrent)
            return (int) i;

    return -1;
}

void PresetCalloutContent::selectCurrentPresetAndScrollToIt (int row)
{
    list.selectRow (row, true, true);
    scrollRowIntoView (row);
}

bool PresetCalloutContent::isFolderOpen (const PresetCalloutRow& row) const
{
    if (folderOpenState == nullptr)
        return true;

    const auto found = folderOpenState->find (row.folderKey());
    // A folder that is missing from the map counts as open.
    return found == folderOpenState->end() || found->second;
}

void PresetCalloutContent::toggleFolder (const PresetCalloutRow& row)
{
    if (folderOpenState == nullptr)
        return;

    const auto key = row.folderKey();
    (*folderOpenState)[key] = ! isFolderOpen (row);
    rebuildRows (key);
}

// Refills visibleRows from allRows. Headers, separators and actions always stay; a preset stays
// only when the last header before it is open, and presets before any header stay because
// folderOpen starts true. For example, [header A closed, p1, header B open, p2, save] gives header
// A, header B, p2, save.
void PresetCalloutContent::rebuildRows (const juce::String& toggledFolderKey)
{
    auto* viewport = list.getViewport();
    // The position is read before updateContent and the resize, which can move the view, so that a
    // rebuild without a toggle can restore it.
    const auto rememberedPosition = viewport != nullptr ? viewport->getViewPosition() : juce::Point<int>();

    visibleRows.clear();
    bool folderOpen = true;

    for (const auto& row : allRows)
    {
        if (row.kind == PresetCalloutRow::folderHeader)
            folderOpen = isFolderOpen (row);

        if (row.kind != PresetCalloutRow::preset || folderOpen)
            visibleRows.push_back (row);
    }

    list.updateContent();
    updateHeightForRows();

    if (viewport != nullptr)
    {
        if (toggledFolderKey.isEmpty())
        {
            viewport->setViewPosition (rememberedPosition);
        }
        else
        {
            // The toggled header comes to the top of the list.
            int headerRow = 0;

            for (size_t i = 0; i < visibleRows.size(); ++i)
            {
                if (visibleRows[i].kind == PresetCalloutRow::folderHeader
                     && visibleRows[i].folderKey().equalsIgnoreCase (toggledFolderKey))
                {
                    headerRow = (int) i;
                    break;
                }
            }

            viewport->setViewPosition (viewport->getViewPositionX(), headerRow * rowHeight);
        }
    }

    // Only a rebuild without a toggle selects the current preset and scrolls to it. After a toggle
    // the selection is cleared, so the header position set above is not overridden.
    if (toggledFolderKey.isEmpty())
    {
        if (const auto current = findCurrentPresetRow(); current >= 0)
        {
            selectCurrentPresetAndScrollToIt (current);
            repaint();
            return;
        }
    }

    list.deselectAllRows();
    repaint();
}

void PresetCalloutContent::updateHeightForRows()
{
    // With 30 visible rows: min(30, 12) * 28 + 2 * 4 = 344 pixels; with 3 rows: 3 * 28 + 8 = 92.
    const auto height = juce::jmin ((int) visibleRows.size(), maxRowsShown) * rowHeight + 2 * listInset;

    // An unchanged height leads to no resize and no move of the box.
    if (height == getHeight())
        return;

    auto* box = findParentComponentOfClass<juce::CallOutBox>();

    if (box == nullptr)
    {
        setSize (getWidth(), height);
        return;
    }

    // The box places itself anew when its content changes size, now and once more a moment
    // later; it is moved back each time so that the list keeps its place in the window: the
    // call-out keeps its top and grows or shrinks downward.
    const auto contentPosition = box->getPosition() + box->getLocalPoint (this, juce::Point<int>());
    // Moves the box so that the content's top-left lands back on contentPosition, whatever offset
    // the box now gives its content.
    const auto keepContentInPlace = [contentPosition] (juce::Component& callout, juce::Component& content)
    {
        callout.setTopLeftPosition (contentPosition - callout.getLocalPoint (&content, juce::Point<int>()));
    };

    setSize (getWidth(), height);
    keepContentInPlace (*box, *this);

    // The content is moved back again one millisecond later; the safe pointers turn this into
    // nothing when the box or the content is gone by then.
    juce::Timer::callAfterDelay (1, [safeBox = juce::Component::SafePointer<juce::CallOutBox> (box),
                                     safeContent = juce::Component::SafePointer<PresetCalloutContent> (this),
                                     keepContentInPlace]
    {
        if (safeBox != nullptr && safeContent != nullptr)
            keepContentInPlace (*safeBox, *safeContent);
    });
}

void PresetCalloutContent::scrollRowIntoView (int row)
{
    if (auto* viewport = list.getViewport())
        viewport->setViewPosition (viewport->getViewPositionX(), juce::jmax (0, row - 1) * rowHeight);
    else
        list.scrollToEnsureRowIsOnscreen (row);
}

//==============================================================================
void PresetCalloutContent::paint (juce::Graphics& g)
{
    // Draws the call-out glass style tinted with panelTint, with its corner radius set to 12.
    auto style = calloutGlassPanelStyle (panelTint);
    style.cornerRadius = panelCorner;
    drawGlassPanel (g, getLocalBounds().toFloat(), style);
}

void PresetCalloutContent::resized()
{
    // The list fills the panel less a 4-pixel inset on every side, clamped to zero.
    list.setBounds (listInset, listInset,
                    juce::jmax (0, getWidth() - 2 * listInset), juce::jmax (0, getHeight() - 2 * listInset));

    // This runs only once, on the first resize after construction, when the list has real bounds
    // to scroll in.
    if (pendingScrollToCurrent)
    {
        pendingScrollToCurrent = false;

        if (const auto current = findCurrentPresetRow(); current >= 0)
            selectCurrentPresetAndScrollToIt (current);
    }
}

//==============================================================================
void PresetCalloutContent::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (rowNumber, (int) visibleRows.size()))
        return;

    const auto& row = visibleRows[(size_t) rowNumber];
    const auto isCurrentPreset = row.kind == PresetCalloutRow::preset && row.isCurrent;

    // The current preset's dark fill takes precedence over the hover fill, so hovering it changes
    // nothing.
    if (isCurrentPreset)
        fillRowBackground (g, darkFill, width, height);
    else if (rowNumber == list.getHoveredRow())
        fillRowBackground (g, hoverFill, width, height);

    // The text sits 10 pixels in from each side: a 292-wide row gets a 272-wide text area.
    const juce::Rectangle<int> textArea (10, 0, juce::jmax (0, width - 20), juce::jmax (0, height));

    switch (row.kind)
    {
        case PresetCalloutRow::folderHeader:
        {
            // The icon takes the rightmost 20 pixels, less 6 at the top and bottom, and the label
            // stops 26 pixels from the right, which leaves a 6-pixel gap before the icon.
            const auto iconWidth = juce::jmin (textArea.getWidth(), 20);
            const auto iconBox = textArea.withLeft (textArea.getRight() - iconWidth).reduced (0, 6);
            drawRowText (g, row.label, textArea.withTrimmedRight (juce::jmin (textArea.getWidth(), 26)), textColour);
            drawFolderIcon (g, iconBox.toFloat(), isFolderOpen (row) ? openFolderAlpha : closedFolderAlpha);
            break;
        }

        case PresetCalloutRow::preset:
        {
            if (! row.isCurrent)
            {
                drawRowText (g, presetIndent + row.label, textArea, textColour);
                break;
            }

            // The tick gets a 16-pixel column starting at x 12, inset 6 pixels vertically. The
            // name starts at 10 + 16 = 26, in an area 16 narrower than the text area.
            const auto tickColumn = juce::jmin (textArea.getWidth(), 16);
            drawCheckMark (g, juce::Rectangle<int> (12, 6, juce::jmax (0, tickColumn - 4), juce::jmax (0, height - 12)).toFloat());
            drawRowText (g, currentPresetGap + row.label,
                         { 10 + tickColumn, 0, textArea.getWidth() - tickColumn, textArea.getHeight() }, textColour);
            break;
        }

        case PresetCalloutRow::separator:
            g.setColour (separatorColour);
            // A one-pixel line across the row's vertical middle, 8 pixels in from each side.
            g.fillRect (8, height / 2, juce::jmax (0, width - 16), 1);
            break;

        case PresetCalloutRow::saveAction:
            // An action row is filled only while it is selected, and the delete row only while
            // deleting is allowed.
            if (rowIsSelected)
                fillRowBackground (g, darkFill, width, height);

            drawRowText (g, "Save Preset", textArea, textColour);
            break;

        case PresetCalloutRow::deleteAction:
            if (rowIsSelected && canDeleteCurrent)
                fillRowBackground (g, darkFill, width, height);

            drawRowText (g, "Delete Current Preset", textArea, canDeleteCurrent ? textColour : disabledTextColour);
            break;

        default:
            break;
    }
}

// Draws a folder outline in a square whose side s is the box's smaller dimension, centred in the
// box. A tab rises from a third of the way down to 0.18 s, above a body with corners of radius
// 0.18 s, capped at 3. A 14-pixel square gives a tab bottom at 4.62 and corners of 2.52.
void PresetCalloutContent::drawFolderIcon (juce::Graphics& g, juce::Rectangle<float> box, float alpha)
{
    const auto s = juce::jmin (box.getWidth(), box.getHeight());
    const auto left = box.getCentreX() - s * 0.5f;
    const auto top = box.getCentreY() - s * 0.5f;
    const auto r = juce::jmin (0.18f * s, 3.0f);
    const auto tabBottom = top + 0.33f * s;

    juce::Path outline;
    outline.startNewSubPath (left + r, tabBottom);
    outline.lineTo (left + 0.1f * s, tabBottom);
    outline.lineTo (left + 0.2f * s, top + 0.18f * s);
    outline.lineTo (left + 0.65f * s, top + 0.18f * s);
    outline.lineTo (left + 0.75f * s, tabBottom);
    outline.lineTo (left + s - r, tabBottom);
    outline.quadraticTo (left + s, tabBottom, left + s, tabBottom + r);
    outline.lineTo (left + s, top + s - r);
    outline.quadraticTo (left + s, top + s, left + s - r, top + s);
    outline.lineTo (left + r, top + s);
    outline.quadraticTo (left, top + s, left, top + s - r);
    outline.lineTo (left, tabBottom + r);
    outline.quadraticTo (left, tabBottom, left + r, tabBottom);

    // The alpha is clamped to 0..1; open folders draw at 0.9 and closed ones at 0.45.
    g.setColour (juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, alpha)));
    g.strokePath (outline, roundedStroke (1.6f));
}

void PresetCalloutContent::drawCheckMark (juce::Graphics& g, juce::Rectangle<float> box)
{
    juce::Path tick;
    // The three points are fractions of the box, so the tick scales with whatever area it is
    // given.
    tick.startNewSubPath (box.getX() + 0.15f * box.getWidth(), box.getY() + 0.55f * box.getHeight());
    tick.lineTo (box.getX() + 0.4f * box.getWidth(), box.getY() + 0.8f * box.getHeight());
    tick.lineTo (box.getX() + 0.85f * box.getWidth(), box.getY() + 0.2f * box.getHeight());

    g.setColour (juce::Colours::white);
    g.strokePath (tick, roundedStroke (2.0f));
}

//==============================================================================
void PresetCalloutContent::listBoxItemClicked (int rowNumber, const juce::MouseEvent&)
{
    if (! juce::isPositiveAndBelow (rowNumber, (int) visibleRows.size()))
        return;

    // A copy: toggling rebuilds the rows, and a callback may delete this content.
    const auto row = visibleRows[(size_t) rowNumber];
    // The safe pointer lets requestClose skip the close callback when an earlier callback has
    // deleted this content.
    const juce::Component::SafePointer<PresetCalloutContent> safeThis (this);

    switch (row.kind)
    {
        case PresetCalloutRow::folderHeader:
            // Toggling rebuilds the rows; the deselect that follows clears any selection left on
            // the header.
            toggleFolder (row);
            list.deselectAllRows();
            break;

        case PresetCalloutRow::preset:
        {
            // The clicked row is selected before the callback runs, so it shows as chosen until
            // the call-out closes.
            list.selectRow (rowNumber, true, true);

            if (const auto callback = onPresetSelected)
                callback (row.key);

            requestClose (safeThis);
            break;
        }

        case PresetCalloutRow::saveAction:
        {
            if (const auto callback = onSavePreset)
                callback();

            requestClose (safeThis);
            break;
        }

        case PresetCalloutRow::deleteAction:
        {
            // A click on a disabled delete row still closes the call-out, but without calling the
            // delete callback.
            if (canDeleteCurrent)
                if (const auto callback = onDeleteCurrentPreset)
                    callback();

            requestClose (safeThis);
            break;
        }

        // Separators and unknown kinds only clear the selection and leave the call-out open.
        case PresetCalloutRow::separator:
        default:
            list.deselectAllRows();
            break;
    }
}

// It is static and takes a safe pointer, so it reads onCloseRequested only from a content that
// still exists. It calls a copy because the callback may delete that content.
void PresetCalloutContent::requestClose (juce::Component::SafePointer<PresetCalloutContent> content)
{
    if (auto* c = content.getComponent())
        if (const auto callback = c->onCloseRequested)
            callback();
}

} // namespace ZorDialog
