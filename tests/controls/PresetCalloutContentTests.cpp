// The preset call-out list: its height, open and closed folders kept in the owner's map, clicks
// by row kind through a real window, hover, the current preset in view, the call-out keeping its
// top when a folder closes, and the drawn rows.

#include "ControlTestSupport.h"
#include "MessagePump.h"
#include "Screenshot.h"

#include "controls/dialogs/CalloutLauncher.h"
#include "controls/dialogs/PresetCalloutContent.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using ZorDialog::PresetCalloutContent;

constexpr int contentWidth = 300;

PresetCalloutRow headerRow (const juce::String& folder)
{
    return { PresetCalloutRow::folderHeader, folder, folder.toUpperCase() };
}

PresetCalloutRow presetRow (const juce::String& folder, const juce::String& name, bool current = false)
{
    return { PresetCalloutRow::preset, folder + "/" + name, name, current, folder == "Factory" };
}

PresetCalloutRow actionRow (juce::int32 kind)
{
    return { kind, {}, {} };
}

/** One folder after another with the given preset counts, then the separator and the two
    actions. Presets are named "<folder> n"; the one at `currentIndex` (counting every row) is
    the current preset. */
std::vector<PresetCalloutRow> folderRows (const std::vector<std::pair<juce::String, int>>& folders, int currentIndex = -1)
{
    std::vector<PresetCalloutRow> rows;

    for (const auto& [folder, presets] : folders)
    {
        rows.push_back (headerRow (folder));

        for (int i = 1; i <= presets; ++i)
            rows.push_back (presetRow (folder, folder + " " + juce::String (i), (int) rows.size() == currentIndex));
    }

    rows.push_back (actionRow (PresetCalloutRow::separator));
    rows.push_back (actionRow (PresetCalloutRow::saveAction));
    rows.push_back (actionRow (PresetCalloutRow::deleteAction));
    return rows;
}

/** The list the browser typically shows: ten rows.
     0 FACTORY   1 Default   2 Kick Natural Decay (current)   3 Snare Super Tight   4 Toms Starting Point
     5 USER      6 My Kick   7 separator   8 Save Preset   9 Delete Current Preset */
std::vector<PresetCalloutRow> typicalRows()
{
    return { headerRow ("Factory"),
             presetRow ("Factory", "Default"),
             presetRow ("Factory", "Kick Natural Decay", true),
             presetRow ("Factory", "Snare Super Tight"),
             presetRow ("Factory", "Toms Starting Point"),
             headerRow ("User"),
             presetRow ("User", "My Kick"),
             actionRow (PresetCalloutRow::separator),
             actionRow (PresetCalloutRow::saveAction),
             actionRow (PresetCalloutRow::deleteAction) };
}

constexpr int factoryHeader = 0, plainPreset = 1, currentPreset = 2, userHeader = 5,
              separatorIndex = 7, saveIndex = 8, deleteIndex = 9;

/** A content with callbacks that write what they were asked into a log, the way the editor
    builds one: the owner's open-state map, a width of 300 and the content's own first height. */
struct Callout
{
    explicit Callout (std::vector<PresetCalloutRow> rows, bool canDelete = true,
                      std::map<juce::String, bool>* sharedState = nullptr)
    {
        auto* state = sharedState != nullptr ? sharedState : &openState;
        content = std::make_unique<PresetCalloutContent> (
            std::move (rows),
            [this] (const juce::String& key) { log.push_back ("select " + key.toStdString()); },
            [this] { log.push_back ("save"); },
            [this] { log.push_back ("delete"); },
            canDelete,
            state,
            [this] { log.push_back ("close"); });
        content->setSize (contentWidth, content->getHeight());
    }

    std::vector<juce::String> visibleKeys() const
    {
        std::vector<juce::String> keys;

        for (const auto& row : content->getVisibleRows())
            keys.push_back (row.kind == PresetCalloutRow::folderHeader ? row.label : row.key);

        return keys;
    }

    std::map<juce::String, bool> openState;
    std::vector<std::string> log;
    std::unique_ptr<PresetCalloutContent> content;
};

juce::Viewport& viewportOf (PresetCalloutContent& content)
{
    auto* viewport = content.getList().getViewport();
    EXPECT_NE (viewport, nullptr);
    return *viewport;
}

/** A dark editor-like window holding the content at (20, 20). */
struct Stage : public juce::Component
{
    explicit Stage (PresetCalloutContent& content, int height = 420)
    {
        setSize (contentWidth + 40, height);
        addAndMakeVisible (content);
        content.setTopLeftPosition (20, 20);
    }

    void paint (juce::Graphics& g) override      { g.fillAll (juce::Colour (0xff202226)); }
};

/** The centre of a list row in the coordinates of the top-level component. */
juce::Point<float> rowCentre (juce::Component& topLevel, PresetCalloutContent& content, int row)
{
    auto& list = content.getList();
    return topLevel.getLocalPoint (&list, list.getRowPosition (row, true).getCentre()).toFloat();
}

void moveMouse (juce::Component& topLevel, juce::Point<float> position)
{
    tavo::test::sendMouseEvent (topLevel, position);
}

void pressMouse (juce::Component& topLevel, juce::Point<float> position)
{
    tavo::test::sendMouseEvent (topLevel, position, juce::ModifierKeys::leftButtonModifier);
}

void releaseMouse (juce::Component& topLevel, juce::Point<float> position)
{
    tavo::test::sendMouseEvent (topLevel, position);
    tavo::test::deliverPendingMessages();
}

/** A whole click on a row: move there, press, release. */
void clickRow (juce::Component& topLevel, PresetCalloutContent& content, int row)
{
    const auto centre = rowCentre (topLevel, content, row);
    moveMouse (topLevel, centre);
    pressMouse (topLevel, centre);
    releaseMouse (topLevel, centre);
}

//==============================================================================
struct HeightCase
{
    const char* name;
    std::vector<std::pair<juce::String, int>> folders;
    int expectedHeight;
};

void PrintTo (const HeightCase& c, std::ostream* os) { *os << c.name; }

// min (rows, 12) x 28 + 8; the folders' rows plus separator, save and delete.
const HeightCase heightCases[] = {
    { "OneFolderOfThreeIsSevenRows", { { "Factory", 3 } }, 7 * 28 + 8 },
    { "TenRows", { { "Factory", 4 }, { "User", 1 } }, 288 },
    { "TwelveRowsFill", { { "Factory", 6 }, { "User", 1 } }, 344 },
    { "FourteenRowsScroll", { { "Factory", 8 }, { "User", 1 } }, 344 },
    { "ThirtyRowsScroll", { { "Factory", 20 }, { "User", 5 } }, 344 },
};

class PresetCalloutHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P (PresetCalloutHeight, IsTwentyEightPerRowUpToTwelveRowsPlusTheInsets)
{
    const auto& param = GetParam();
    Callout callout (folderRows (param.folders));
    auto& content = *callout.content;

    EXPECT_EQ (content.getHeight(), param.expectedHeight);
    EXPECT_EQ (content.getList().getBounds().toString(), juce::Rectangle<int> (4, 4, contentWidth - 8, param.expectedHeight - 8).toString());
    EXPECT_EQ (content.getList().getRowHeight(), 28);

    // Twelve rows fit without scrolling; more scroll.
    const auto rows = content.getNumRows();
    EXPECT_EQ (viewportOf (content).getViewHeight(), param.expectedHeight - 8);
    EXPECT_EQ (viewportOf (content).getViewedComponent()->getHeight(), rows * 28);
}

INSTANTIATE_TEST_SUITE_P (Rows, PresetCalloutHeight, ::testing::ValuesIn (heightCases), tavo::test::CaseName());

TEST (PresetCalloutContent, IsATransparentListOverTheGlassPanel)
{
    Callout callout (typicalRows());
    auto& content = *callout.content;
    auto& list = content.getList();

    EXPECT_EQ (list.getName(), "PresetList");
    EXPECT_EQ (list.getModel(), &content);
    EXPECT_FALSE (content.isOpaque());
    EXPECT_TRUE (content.getWantsKeyboardFocus());
    EXPECT_EQ (list.findColour (juce::ListBox::backgroundColourId), juce::Colour (0x00000000));
    EXPECT_EQ (list.findColour (juce::ListBox::outlineColourId), juce::Colour (0x00000000));
    EXPECT_EQ (list.getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId), juce::Colour (0x80ffffff));
    EXPECT_EQ (list.getVerticalScrollBar().findColour (juce::ScrollBar::trackColourId), juce::Colour (0xff383838));

    // Single selection: selecting a second row, even when asked to keep others, replaces the first.
    list.selectRow (plainPreset, true, true);
    list.selectRow (saveIndex, true, false);
    EXPECT_EQ (list.getNumSelectedRows(), 1);
    EXPECT_EQ (list.getSelectedRow(), saveIndex);
}

//==============================================================================
TEST (PresetCalloutFolders, ClosingAFolderHidesItsPresetsAndTheMapRemembersIt)
{
    std::map<juce::String, bool> sharedState;
    std::vector<juce::String> keysAfterClosing;

    {
        Callout callout (typicalRows(), true, &sharedState);
        auto& content = *callout.content;
        Stage stage (content);
        const tavo::test::ScopedTestWindow window (stage);

        // Folders seen for the first time open.
        EXPECT_EQ (sharedState, (std::map<juce::String, bool> { { "Factory", true }, { "User", true } }));

        clickRow (stage, content, factoryHeader);

        EXPECT_EQ (sharedState.at ("Factory"), false);
        EXPECT_EQ (sharedState.at ("User"), true);
        keysAfterClosing = callout.visibleKeys();
        EXPECT_EQ (keysAfterClosing, (std::vector<juce::String> { "FACTORY", "USER", "User/My Kick", "", "", "" }));
        EXPECT_EQ (content.getHeight(), 6 * 28 + 8);
        EXPECT_EQ (content.getList().getNumSelectedRows(), 0);
        EXPECT_TRUE (callout.log.empty()) << "a header neither selects nor closes";
    }

    // The next opening with the same map starts with the folder closed; a folder seen for the
    // first time is added open, and the closed one opens again with a click.
    auto rows = typicalRows();
    rows.insert (rows.begin() + 7, { headerRow ("Archive"), presetRow ("Archive", "Old Kick") });
    Callout callout (rows, true, &sharedState);
    auto& content = *callout.content;

    EXPECT_EQ (callout.visibleKeys(),
               (std::vector<juce::String> { "FACTORY", "USER", "User/My Kick", "ARCHIVE", "Archive/Old Kick", "", "", "" }));
    EXPECT_EQ (content.getHeight(), 8 * 28 + 8);
    EXPECT_EQ (sharedState.at ("Factory"), false);
    EXPECT_EQ (sharedState.at ("Archive"), true);

    Stage stage (content);
    const tavo::test::ScopedTestWindow window (stage);
    clickRow (stage, content, 0);

    EXPECT_EQ (sharedState.at ("Factory"), true);
    EXPECT_EQ (content.getNumRows(), 12);
    EXPECT_EQ (content.getHeight(), 344);
}

TEST (PresetCalloutFolders, AHeaderWithoutKeyIsKeptUnderItsLabel)
{
    std::map<juce::String, bool> sharedState { { "OLD", false } };
    const std::vector<PresetCalloutRow> rows { { PresetCalloutRow::folderHeader, {}, "OLD" },
                                               presetRow ("Old", "Hidden"),
                                               { PresetCalloutRow::folderHeader, {}, "NEW" },
                                               presetRow ("New", "Shown") };
    Callout callout (rows, true, &sharedState);

    EXPECT_EQ (callout.visibleKeys(), (std::vector<juce::String> { "OLD", "NEW", "New/Shown" }));
    EXPECT_EQ (sharedState, (std::map<juce::String, bool> { { "OLD", false }, { "NEW", true } }));
}

//==============================================================================
enum class FiresOn { mouseDown, mouseUp };

struct ClickCase
{
    const char* name;
    int row;
    bool canDelete;
    FiresOn firesOn;
    std::vector<std::string> log;
    int selectedRowAfter;           // -1 for none
};

void PrintTo (const ClickCase& c, std::ostream* os) { *os << c.name; }

// An unselected row reacts when the button goes down, the selected one (the current preset) when
// it comes up; either way a row reacts once per click.
const ClickCase clickCases[] = {
    { "PresetSelectsThenCloses", plainPreset, true, FiresOn::mouseDown, { "select Factory/Default", "close" }, plainPreset },
    { "CurrentPresetOnMouseUp", currentPreset, true, FiresOn::mouseUp, { "select Factory/Kick Natural Decay", "close" }, currentPreset },
    { "SaveSavesThenCloses", saveIndex, true, FiresOn::mouseDown, { "save", "close" }, saveIndex },
    { "DeleteDeletesThenCloses", deleteIndex, true, FiresOn::mouseDown, { "delete", "close" }, deleteIndex },
    { "DisabledDeleteOnlyCloses", deleteIndex, false, FiresOn::mouseDown, { "close" }, deleteIndex },
    { "HeaderSelectsNothing", userHeader, true, FiresOn::mouseDown, {}, -1 },
    { "SeparatorSelectsNothing", separatorIndex, true, FiresOn::mouseDown, {}, -1 },
};

class PresetCalloutClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P (PresetCalloutClick, DoesWhatTheRowKindAsks)
{
    const auto& param = GetParam();
    Callout callout (typicalRows(), param.canDelete);
    auto& content = *callout.content;
    Stage stage (content);
    const tavo::test::ScopedTestWindow window (stage);

    const auto centre = rowCentre (stage, content, param.row);
    moveMouse (stage, centre);
    pressMouse (stage, centre);

    if (param.firesOn == FiresOn::mouseUp)
    {
        EXPECT_TRUE (callout.log.empty()) << "reacted on mouse-down";
    }
    else
    {
        EXPECT_EQ (callout.log, param.log) << "after mouse-down";
    }

    releaseMouse (stage, centre);

    EXPECT_EQ (callout.log, param.log);

    EXPECT_EQ (content.getList().getSelectedRow(), param.selectedRowAfter);

    EXPECT_EQ (content.getList().getNumSelectedRows(), param.selectedRowAfter >= 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (Kinds, PresetCalloutClick, ::testing::ValuesIn (clickCases), tavo::test::CaseName());

TEST (PresetCalloutClickClosing, ACallbackMayDeleteTheContentInsideTheClick)
{
    // The editor may delete the call-out from inside a callback. When selecting already deleted
    // the content, no close is asked for; when the close request deletes it, nothing runs on.
    for (const bool deleteOnSelect : { true, false })
    {
        std::map<juce::String, bool> openState;
        std::vector<std::string> log;
        std::unique_ptr<PresetCalloutContent> content;

        content = std::make_unique<PresetCalloutContent> (
            typicalRows(),
            [&] (const juce::String& key)
            {
                log.push_back ("select " + key.toStdString());

                if (deleteOnSelect)
                    content.reset();
            },
            [] {}, [] {}, true, &openState,
            [&] { log.push_back ("close"); content.reset(); });
        content->setSize (contentWidth, content->getHeight());

        Stage stage (*content);
        const tavo::test::ScopedTestWindow window (stage);
        clickRow (stage, *content, plainPreset);

        EXPECT_EQ (content, nullptr);
        const std::vector<std::string> expected = deleteOnSelect
                                                      ? std::vector<std::string> { "select Factory/Default" }
                                                      : std::vector<std::string> { "select Factory/Default", "close" };
        EXPECT_EQ (log, expected);
        EXPECT_EQ (stage.getNumChildComponents(), 0);
    }
}

//==============================================================================
struct HoverCase
{
    const char* name;
    juce::Point<float> offsetFromFirstRow;     // where the mouse goes after resting on row 1
    int expectedRow;
};

void PrintTo (const HoverCase& c, std::ostream* os) { *os << c.name; }

// Row 1's centre is at (146, 42) in the list, which is 292 wide and 332 high over 10 rows of 28.
const HoverCase hoverCases[] = {
    { "StaysOnItsRow", { 100.0f, 10.0f }, plainPreset },
    { "FollowsToTheNextRow", { 0.0f, 28.0f }, currentPreset },
    { "FollowsToTheLastRow", { 0.0f, 28.0f * 8 }, deleteIndex },
    { "ClearsLeftOfTheList", { -147.0f, 0.0f }, -1 },
    { "ClearsRightOfTheList", { 148.0f, 0.0f }, -1 },
    { "ClearsBelowTheLastRow", { 0.0f, 28.0f * 9 + 6 }, -1 },
    { "ClearsOutsideTheContent", { 0.0f, -60.0f }, -1 },
};

class PresetCalloutHover : public ::testing::TestWithParam<HoverCase> {};

TEST_P (PresetCalloutHover, FollowsTheMouse)
{
    const auto& param = GetParam();
    Callout callout (typicalRows());
    auto& content = *callout.content;

    // Taller than its rows, as the owner may first make it, so that there is list below the last row.
    Stage stage (content);
    content.setSize (contentWidth, 340);
    const tavo::test::ScopedTestWindow window (stage);

    const auto firstRow = rowCentre (stage, content, plainPreset);
    moveMouse (stage, firstRow);
    ASSERT_EQ (content.getList().getHoveredRow(), plainPreset);

    moveMouse (stage, firstRow + param.offsetFromFirstRow);
    EXPECT_EQ (content.getList().getHoveredRow(), param.expectedRow);
}

INSTANTIATE_TEST_SUITE_P (Positions, PresetCalloutHover, ::testing::ValuesIn (hoverCases), tavo::test::CaseName());

//==============================================================================
TEST (PresetCalloutCurrent, IsSelectedAndShownSecondFromTheTop)
{
    // 22 rows: FACTORY at 0 with 12 presets, the current preset at row 11, USER at 13.
    Callout callout (folderRows ({ { "Factory", 12 }, { "User", 5 } }, 11));
    auto& content = *callout.content;

    EXPECT_EQ (content.getNumRows(), 22);
    EXPECT_EQ (content.getList().getSelectedRow(), 11);
    EXPECT_EQ (content.getList().getNumSelectedRows(), 1);
    EXPECT_EQ (viewportOf (content).getViewPositionY(), 10 * 28);
    EXPECT_EQ (content.getList().getRowContainingPosition (100, 1), 10);
}

TEST (PresetCalloutCurrent, NearTheTopOrInAClosedFolder)
{
    {
        Callout callout (folderRows ({ { "Factory", 12 }, { "User", 5 } }, 1));
        EXPECT_EQ (callout.content->getList().getSelectedRow(), 1);
        EXPECT_EQ (viewportOf (*callout.content).getViewPositionY(), 0);
    }
    {
        std::map<juce::String, bool> sharedState { { "Factory", false } };
        Callout callout (folderRows ({ { "Factory", 12 }, { "User", 5 } }, 11), true, &sharedState);
        EXPECT_EQ (callout.content->getList().getNumSelectedRows(), 0);
        EXPECT_EQ (viewportOf (*callout.content).getViewPositionY(), 0);
    }
}

//==============================================================================
/** A call-out look without background, arrow or border, as the editor's call-outs have. */
struct BorderlessCalloutLook : public juce::LookAndFeel_V4
{
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override       { return 0; }
};

/** An 880 x 416 editor with the content in a call-out over a button at the bottom: the box opens
    above the button, so a box left to itself would move its top when its content changes size. */
struct EditorWithCallout : public juce::Component
{
    explicit EditorWithCallout (PresetCalloutContent& content)
    {
        setLookAndFeel (&look);
        setSize (880, 416);
        box = std::make_unique<juce::CallOutBox> (content, target, this);
        styleCallOutBox (*box, target, &look, 0.0f);
    }

    ~EditorWithCallout() override
    {
        box.reset();
        setLookAndFeel (nullptr);
    }

    const juce::Rectangle<int> target { 290, 382, 300, 24 };
    BorderlessCalloutLook look;
    std::unique_ptr<juce::CallOutBox> box;
};

TEST (PresetCalloutInABox, FolderTogglingKeepsTheTopAndScrollsTheHeaderUp)
{
    // 22 rows: FACTORY at 0 (8 presets), KICK at 9 (8 presets), USER at 18 (0 presets).
    Callout callout (folderRows ({ { "Factory", 8 }, { "Kick", 8 }, { "User", 0 } }));
    auto& content = *callout.content;
    EditorWithCallout editor (content);
    const tavo::test::ScopedTestWindow window (editor);
    auto& box = *editor.box;

    ASSERT_EQ (box.getWidth(), 300);
    ASSERT_EQ (box.getHeight(), 344);
    const auto top = box.getPosition();

    // Scroll down to KICK and close it: 14 rows, still 344 high; KICK comes to the top.
    viewportOf (content).setViewPosition (0, 28 * 5);
    clickRow (editor, content, 9);

    EXPECT_EQ (content.getNumRows(), 14);
    EXPECT_EQ (viewportOf (content).getViewPositionY(), 2 * 28)
        << "KICK, at row 9, goes as far up as 14 rows in a view of 12 allow";
    EXPECT_EQ (box.getPosition(), top);

    // Close FACTORY, at the top of the list now scrolled to 0: 6 rows, the box shrinks from the
    // bottom and its top stays, also once the box has moved itself a moment later.
    viewportOf (content).setViewPosition (0, 0);
    clickRow (editor, content, 0);

    EXPECT_EQ (content.getNumRows(), 6);
    EXPECT_EQ (content.getHeight(), 6 * 28 + 8);
    EXPECT_EQ (box.getBounds().toString(), juce::Rectangle<int> (top.x, top.y, 300, 6 * 28 + 8).toString());
    tavo::test::pumpMessages (40);
    EXPECT_EQ (box.getBounds().toString(), juce::Rectangle<int> (top.x, top.y, 300, 6 * 28 + 8).toString());
    EXPECT_EQ (content.getBounds().toString(), juce::Rectangle<int> (0, 0, 300, 6 * 28 + 8).toString());

    // Open FACTORY again: it grows downward from the same top.
    clickRow (editor, content, 0);
    tavo::test::pumpMessages (40);
    EXPECT_EQ (box.getBounds().toString(), juce::Rectangle<int> (top.x, top.y, 300, 344).toString());
}

TEST (PresetCalloutScrolling, ATogglesHeaderComesToTheTopOfTheList)
{
    // 31 rows: FACTORY at 0 (8), KICK at 9 (8), SNARE at 18 (8), USER at 27 (0), then the three others.
    Callout callout (folderRows ({ { "Factory", 8 }, { "Kick", 8 }, { "Snare", 8 }, { "User", 0 } }));
    auto& content = *callout.content;
    Stage stage (content, 400);
    const tavo::test::ScopedTestWindow window (stage);

    viewportOf (content).setViewPosition (0, 28 * 5);
    clickRow (stage, content, 9);      // close KICK: 23 rows, KICK at the top

    EXPECT_EQ (content.getNumRows(), 23);
    EXPECT_EQ (viewportOf (content).getViewPositionY(), 9 * 28);
    EXPECT_EQ (content.getList().getRowContainingPosition (100, 1), 9);

    clickRow (stage, content, 9);      // open it again: still at the top
    EXPECT_EQ (content.getNumRows(), 31);
    EXPECT_EQ (viewportOf (content).getViewPositionY(), 9 * 28);
}

//==============================================================================
/** Paints one row the way the list does, into a transparent image of the row's size. */
juce::Image paintRow (PresetCalloutContent& content, int row, bool selected, int width = 292)
{
    juce::Image image (juce::Image::ARGB, width, 28, true);
    juce::Graphics g (image);
    content.paintListBoxItem (row, g, width, 28, selected);
    return image;
}

struct RowPaintCase
{
    const char* name;
    int row;
    bool selected;
    bool canDelete;
    juce::uint32 fillAtRightEnd;       // at (width - 30, 14), clear of the text
};

void PrintTo (const RowPaintCase& c, std::ostream* os) { *os << c.name; }

const RowPaintCase rowPaintCases[] = {
    { "PlainPresetIsClear", plainPreset, false, true, 0x00000000 },
    { "CurrentPresetIsDark", currentPreset, true, true, 0xff1c1c1c },
    { "SelectedSaveIsDark", saveIndex, true, true, 0xff1c1c1c },
    { "UnselectedSaveIsClear", saveIndex, false, true, 0x00000000 },
    { "SelectedDeleteIsDark", deleteIndex, true, true, 0xff1c1c1c },
    { "SelectedDisabledDeleteIsClear", deleteIndex, true, false, 0x00000000 },
};

class PresetCalloutRowPaint : public ::testing::TestWithParam<RowPaintCase> {};

TEST_P (PresetCalloutRowPaint, FillsTheRowAsItsStateAsks)
{
    const auto& param = GetParam();
    Callout callout (typicalRows(), param.canDelete);
    const auto image = paintRow (*callout.content, param.row, param.selected);

    EXPECT_TRUE (tavo::test::coloursNear (image.getPixelAt (292 - 30, 14), juce::Colour (param.fillAtRightEnd)))
        << image.getPixelAt (292 - 30, 14).toDisplayString (true);

    // The fill is the rounded rectangle (4, 2, w - 8, h - 4): the margins stay clear.
    EXPECT_EQ (image.getPixelAt (292 - 30, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 14).getAlpha(), 0);
}

INSTANTIATE_TEST_SUITE_P (States, PresetCalloutRowPaint, ::testing::ValuesIn (rowPaintCases), tavo::test::CaseName());

TEST (PresetCalloutRowPaintDetails, HoverFillTextSeparatorAndIcons)
{
    Callout disabled (typicalRows(), false);
    Callout enabled (typicalRows(), true);
    Stage stage (*enabled.content);
    const tavo::test::ScopedTestWindow window (stage);
    auto& content = *enabled.content;
    const juce::Colour hoverFill (0xd98e8e8e), darkText (0xff1c1c1c);

    // The hovered row gets the translucent grey; the current preset keeps its dark fill.
    for (const auto row : { plainPreset, currentPreset })
    {
        moveMouse (stage, rowCentre (stage, content, row));
        ASSERT_EQ (content.getList().getHoveredRow(), row);
        const auto expected = row == currentPreset ? juce::Colour (0xff1c1c1c) : hoverFill;
        EXPECT_TRUE (tavo::test::coloursNear (paintRow (content, row, false).getPixelAt (262, 14), expected)) << row;
    }

    // A disabled delete is written dark, an enabled one white.
    const auto disabledDelete = paintRow (*disabled.content, deleteIndex, false);
    const auto enabledDelete = paintRow (content, deleteIndex, false);
    EXPECT_GT (tavo::test::countPixelsNear (disabledDelete, darkText), 20);
    EXPECT_EQ (tavo::test::countPixelsNear (disabledDelete, juce::Colours::white), 0);
    EXPECT_GT (tavo::test::countPixelsNear (enabledDelete, juce::Colours::white), 20);
    EXPECT_EQ (tavo::test::countPixelsNear (enabledDelete, darkText), 0);

    // The separator is one black line across row y 14, from x 8 to w - 8.
    const auto separator = paintRow (content, separatorIndex, false);
    EXPECT_EQ (separator.getPixelAt (146, 14), juce::Colours::black);
    EXPECT_EQ (separator.getPixelAt (8, 14), juce::Colours::black);
    EXPECT_EQ (separator.getPixelAt (283, 14), juce::Colours::black);
    EXPECT_EQ (separator.getPixelAt (7, 14).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (284, 14).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (146, 13).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (146, 15).getAlpha(), 0);

    // The tick of the current preset is drawn in its box (12, 6, 12, 16), over the dark fill.
    const auto current = paintRow (content, currentPreset, true);
    EXPECT_GT (tavo::test::countPixelsNear (current.getClippedImage ({ 12, 6, 12, 16 }), juce::Colours::white, 60), 0);
    EXPECT_EQ (tavo::test::countPixelsNear (current.getClippedImage ({ 0, 0, 12, 28 }), juce::Colours::white, 60), 0);

    // The folder icon sits in the last 20 px of the text area (x 262..282, y 6..22), brighter
    // while the folder is open (0.9) than closed (0.45); the header's text stays left of it.
    const auto maxAlphaIn = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        int most = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                most = juce::jmax (most, (int) image.getPixelAt (x, y).getAlpha());

        return most;
    };

    const auto openHeader = paintRow (content, factoryHeader, false);
    clickRow (stage, content, factoryHeader);
    moveMouse (stage, { 2.0f, 2.0f });
    ASSERT_EQ (content.getList().getHoveredRow(), -1);
    const auto closedHeader = paintRow (content, factoryHeader, false);
    const juce::Rectangle<int> iconArea (262, 6, 20, 16);

    EXPECT_NEAR (maxAlphaIn (openHeader, iconArea), 0.9 * 255, 3);
    EXPECT_NEAR (maxAlphaIn (closedHeader, iconArea), 0.45 * 255, 3);
    EXPECT_EQ (maxAlphaIn (openHeader, { 256, 0, 6, 28 }), 0);
    EXPECT_EQ (maxAlphaIn (openHeader, { 282, 0, 10, 28 }), 0);
    EXPECT_GT (maxAlphaIn (openHeader, { 10, 0, 60, 28 }), 200);

}

TEST (PresetCalloutPicture, ListWithHoverAndTheCurrentRow)
{
    Callout callout (typicalRows(), false);
    auto& content = *callout.content;
    Stage stage (content, content.getHeight() + 40);
    const tavo::test::ScopedTestWindow window (stage);

    moveMouse (stage, rowCentre (stage, content, 4));
    ASSERT_EQ (content.getList().getHoveredRow(), 4);

    const auto image = tavo::test::renderComponent (stage, 2.0f);
    tavo::test::saveScreenshot (image, "preset_callout_list");

    // The current row's dark fill is opaque over the glass; the hovered row is lighter than a
    // row without hover next to it.
    const auto at = [&] (int row, int x)
    {
        const auto p = stage.getLocalPoint (&content.getList(), juce::Point<int> (x, row * 28 + 14)) * 2;
        return image.getPixelAt (p.x, p.y);
    };

    EXPECT_TRUE (tavo::test::coloursNear (at (currentPreset, 262), juce::Colour (0xff1c1c1c)));
    EXPECT_GT (at (4, 262).getBrightness(), at (3, 262).getBrightness() + 0.2f);
}

TEST (PresetCalloutPicture, LongListScrollsWithTheCurrentRowSecond)
{
    // 23 rows in a view of 12 (USER closed hides two more), the current preset at row 11.
    std::map<juce::String, bool> sharedState { { "User", false } };
    Callout callout (folderRows ({ { "Factory", 12 }, { "Kick", 5 }, { "User", 2 } }, 11), true, &sharedState);
    auto& content = *callout.content;
    Stage stage (content, content.getHeight() + 40);
    const tavo::test::ScopedTestWindow window (stage);

    EXPECT_EQ (content.getNumRows(), 23);
    EXPECT_TRUE (content.getList().getVerticalScrollBar().isVisible());
    EXPECT_EQ (content.getList().getRowContainingPosition (100, 1), 10);

    tavo::test::saveScreenshot (tavo::test::renderComponent (stage, 2.0f), "preset_callout_list_scrolling");
}

} // namespace
