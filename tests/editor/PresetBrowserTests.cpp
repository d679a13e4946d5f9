// The preset browser and preset loading: the path functions, the sorted list and the browser's
// rows and height, loading into the active slot, stepping with the wrap, and the call-out's life
// in a real window.

#include "PresetEditorTestSupport.h"
#include "ControlTestSupport.h"

#include "editor/PresetBrowserRows.h"

using tavo::test::PresetEditorFixture;
using Probe = EditorTestProbe;

namespace
{

//==============================================================================
struct PathCase
{
    // Test name for the instance; the other fields are the results expected from the four path
    // functions for this path.
    const char* name;
    const char* path;
    bool factory;
    bool factoryDefault;
    bool splits;
    const char* folder;
    const char* rest;
    const char* bareName;
};

// Each row expects classification, splitting and naming on their own terms: "/Lead" counts as
// factory yet does not split, "User/" neither splits nor counts as factory, and "Factory/Default/"
// splits into "Factory" and "Default/" but is not the default and keeps the whole path as its
// name.
const PathCase pathCases[] {
    { "FactoryDefault", "Factory/Default", true, true, true, "Factory", "Default", "Default" },
    { "FactoryDefaultAnyCase", "factory/DEFAULT", true, true, true, "factory", "DEFAULT", "DEFAULT" },
    { "OtherFactoryPreset", "Factory/Kick Super Tight", true, false, true, "Factory", "Kick Super Tight", "Kick Super Tight" },
    { "OtherFolderCountsAsFactory", "Drums/Kick", true, false, true, "Drums", "Kick", "Kick" },
    { "UserPreset", "User/Kick 2", false, false, true, "User", "Kick 2", "Kick 2" },
    { "UserAnyCase", "uSeR/Kick 2", false, false, true, "uSeR", "Kick 2", "Kick 2" },
    { "UserWithBackslashAndSpaces", "  User\\Snare  ", false, false, false, "", "", "  User\\Snare  " },
    { "UserSubfolder", "User/Live/Snare", false, false, true, "User", "Live/Snare", "Snare" },
    { "BareName", "Loose", false, false, false, "", "", "Loose" },
    { "Empty", "", false, false, false, "", "", "" },
    { "LeadingSlash", "/Lead", true, false, false, "", "", "Lead" },
    { "TrailingSlash", "User/", false, false, false, "", "", "User/" },
    { "DefaultWithTrailingSlash", "Factory/Default/", true, false, true, "Factory", "Default/", "Factory/Default/" },
};

class PresetPathFunctions : public ::testing::TestWithParam<PathCase>
{
};

// Runs every path function on the same input, so one row shows how they agree or differ for that
// path.
TEST_P (PresetPathFunctions, ClassifySplitAndName)
{
    const auto& c = GetParam();

    EXPECT_EQ (isFactoryPresetPath (c.path), c.factory);
    EXPECT_EQ (isFactoryDefaultPath (c.path), c.factoryDefault);
    EXPECT_EQ (presetNameOfPath (c.path), juce::String (c.bareName));

    // Seeded with a marker; the outputs are only compared when the split is expected to succeed,
    // so what a failed split leaves in them is never checked.
    juce::String folder ("unchanged"), rest ("unchanged");
    EXPECT_EQ (splitPresetPath (c.path, folder, rest), c.splits);

    if (c.splits)
    {
        EXPECT_EQ (folder, juce::String (c.folder));
        EXPECT_EQ (rest, juce::String (c.rest));
    }
}

// One instance of the test per row of pathCases.
INSTANTIATE_TEST_SUITE_P (Paths, PresetPathFunctions, ::testing::ValuesIn (pathCases), tavo::test::CaseName());

//==============================================================================
std::vector<juce::String> labelsOf (const std::vector<PresetCalloutRow>& rows)
{
    // Turns rows into comparable strings: separator, save and delete rows become fixed
    // placeholders, and every other row keeps its own label, so expected lists read as plain text.
    std::vector<juce::String> labels;

    for (const auto& row : rows)
        labels.push_back (row.kind == PresetCalloutRow::separator    ? juce::String ("--")
                          : row.kind == PresetCalloutRow::saveAction  ? juce::String ("<save>")
                          : row.kind == PresetCalloutRow::deleteAction ? juce::String ("<delete>")
                                                                       : row.label);

    return labels;
}

TEST (PresetList, AnEmptyStoreGivesTheFactoryDefaultAlone)
{
    // Even with no stored paths the list is not empty: it holds the factory default entry alone.
    const auto list = makePresetList ({});

    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].path, "Factory/Default");
    EXPECT_EQ (list[0].name, "Default");
    EXPECT_TRUE (list[0].isFactory);

    // The current path marks the Default row, index 1 after the FACTORY header, as current; the
    // separator and the two action rows follow.
    const auto rows = makePresetCalloutRows (buildPresetBrowserRows (list), "Factory/Default");
    EXPECT_EQ (labelsOf (rows), (std::vector<juce::String> { "FACTORY", "Default", "--", "<save>", "<delete>" }));
    EXPECT_TRUE (rows[1].isCurrent);
}

TEST (PresetList, NamesThatDifferInCaseSortTogetherAndAnExactMatchWins)
{
    // The two spellings of "my preset" differ only in case, so they sort next to each other and
    // their order is not fixed; positions 2 and 3 are therefore checked without regard to case.
    const auto list = makePresetList ({ "User/b", "User/My Preset", "User/a", "User/my preset" });

    ASSERT_EQ (list.size(), 4u);
    EXPECT_EQ (list[0].path, "User/a");
    EXPECT_EQ (list[1].path, "User/b");
    EXPECT_TRUE (list[2].path.equalsIgnoreCase ("User/my preset"));
    EXPECT_TRUE (list[3].path.equalsIgnoreCase ("User/my preset"));

    // An exact spelling must find its own entry and not the other case variant.
    for (const auto* wanted : { "User/My Preset", "User/my preset" })
        EXPECT_EQ (list[(size_t) findPresetListIndex (list, wanted)].path, juce::String (wanted));

    // With no exact match the lookup still finds an entry that differs only in case, and it
    // returns -1 when none matches at all.
    EXPECT_EQ (list[(size_t) findPresetListIndex (list, "USER/A")].path, "User/a");
    EXPECT_EQ (findPresetListIndex (list, "User/c"), -1);
}

//==============================================================================
TEST_F (PresetEditorFixture, BrowserRowsInNaturalOrderWithTheTickAndTheHeightOfTwelveRows)
{
    // Loading Kick 10 first makes that the row expected to carry the tick.
    loadThroughWindow ("User/Kick 10");
    editor->showPresetBrowser();
    tavo::test::deliverPendingMessages();

    auto* content = browserContent();
    ASSERT_NE (content, nullptr);

    // Eighteen rows in all; "Kick 2" before "Kick 10" shows numbers within names sort by value,
    // not character by character.
    const std::vector<juce::String> expected {
        "FACTORY", "Default", "Kick Natural Decay", "Kick Starting Point", "Kick Super Tight",
        "Snare Natural Decay", "Snare Starting Point", "Snare Super Tight",
        "Toms Natural Decay", "Toms Starting Point", "Toms Super Tight",
        "USER", "Kick 2", "Kick 10", "My Preset",
        "--", "<save>", "<delete>"
    };
    const auto& rows = content->getVisibleRows();
    EXPECT_EQ (labelsOf (rows), expected);

    // Only the row whose key is exactly the loaded path is current; every other row, headers and
    // actions included, is not.
    for (const auto& row : rows)
        EXPECT_EQ (row.isCurrent, row.key == "User/Kick 10") << row.label;

    // More than twelve rows: twelve of 28 px show, plus the 8 px margin.
    EXPECT_EQ (content->getHeight(), 12 * 28 + 8);
    // The list is exactly as wide as the span from the left edge of "<" to the right edge of ">".
    EXPECT_EQ (content->getWidth(), Probe::nextPresetButton (*editor).getRight() - Probe::previousPresetButton (*editor).getX());

    editor->closePresetBrowser();
}

struct HeightCase
{
    const char* name;
    bool factoryOpen;
    bool userOpen;
    int rowsShown;
};

// rowsShown is the visible row count after the cap of twelve; with User closed the 15 rows left
// (FACTORY and its 10, USER, three actions) still exceed the cap.
const HeightCase heightCases[] {
    { "BothOpenFourteenRowsAndMore", true, true, 12 },
    { "FactoryClosed", false, true, 8 },        // FACTORY, USER, three presets and the three action rows
    { "UserClosed", true, false, 12 },
    { "BothClosed", false, false, 5 },          // two headers and the three action rows
};

class PresetBrowserHeight : public PresetEditorFixture,
                            public ::testing::WithParamInterface<HeightCase>
{
};

TEST_P (PresetBrowserHeight, ShrinksWithTheRowsOfClosedFolders)
{
    const auto& c = GetParam();
    // The open state is keyed by folder name and set before the browser opens, so the first layout
    // already uses it.
    Probe::presetFolderOpenState (*editor)["Factory"] = c.factoryOpen;
    Probe::presetFolderOpenState (*editor)["User"] = c.userOpen;

    editor->showPresetBrowser();
    tavo::test::deliverPendingMessages();

    auto* content = browserContent();
    ASSERT_NE (content, nullptr);
    // For example FactoryClosed gives 8 * 28 + 8 = 232 px.
    EXPECT_EQ (content->getHeight(), c.rowsShown * 28 + 8);

    editor->closePresetBrowser();
}

INSTANTIATE_TEST_SUITE_P (Folders, PresetBrowserHeight, ::testing::ValuesIn (heightCases), tavo::test::CaseName());

TEST (PresetBrowserRows, FourteenRowsGiveThreeHundredFortyFourPixels)
{
    // Eleven header and preset rows and the three action rows.
    juce::StringArray paths;

    for (int i = 1; i <= 10; ++i)
        paths.add ("Factory/Preset " + juce::String (i));

    // Ten factory paths give FACTORY plus its 10 presets, then the separator, save and delete: 14
    // rows, with no USER header and no added default.
    const auto rows = makePresetCalloutRows (buildPresetBrowserRows (makePresetList (paths)), {});
    ASSERT_EQ (rows.size(), 14u);

    // Fourteen rows exceed the cap of twelve, so 12 * 28 + 8 = 344.
    EXPECT_EQ (presetBrowserContentHeight (rows, {}), 344);
    // With Factory closed only its header and the three action rows remain: 4 * 28 + 8 = 120.
    EXPECT_EQ (presetBrowserContentHeight (rows, { { "Factory", false } }), 4 * 28 + 8);
}

//==============================================================================
struct LoadCase
{
    const char* name;
    const char* requested;
    bool bypassBefore;
    const char* expectedPath;
    const char* expectedDisplay;
    float expectedReduction;    // dB; NAN: the factory default's own value
};

// The Kick 10 case relies on that preset's stored state; every case expects Bypass to end as it
// was before the load.
const LoadCase loadCases[] {
    { "UserPreset", "User/Kick 2", false, "User/Kick 2", "Kick 2", -20.0f },
    { "UserPresetSavedBypassedLeavesBypassOff", "User/Kick 10", false, "User/Kick 10", "Kick 10", -70.0f },
    { "BypassStaysOn", "User/Kick 2", true, "User/Kick 2", "Kick 2", -20.0f },
    { "MissingFallsBackToFactoryDefault", "User/Gone", false, "Factory/Default", "Default", NAN },
    { "EmptyPathLoadsFactoryDefault", "   ", false, "Factory/Default", "Default", NAN },
};

class PresetLoading : public PresetEditorFixture,
                      public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P (PresetLoading, LoadsIntoTheActiveSlotKeepsBypassAndShowsNoMarker)
{
    const auto& c = GetParam();

    // Taken before any change, while the factory default is live, so NAN cases can compare against
    // it.
    const auto defaultReduction = reduction();
    // Working in slot B makes the load target slot index 1 while slot index 0 stays on the factory
    // default.
    processor->switchToStateB();
    setNormalised ("Bypass", c.bypassBefore ? 1.0f : 0.0f);
    // Reduction is moved away from every expected value, so a matching value afterwards can only
    // come from the load.
    tavo::test::setParameter (*processor, "Reduction", -99.0f);     // a change the load replaces
    tavo::test::deliverPendingMessages();

    loadThroughWindow (c.requested);
    tavo::test::pumpMessages (150);     // the change message and the marker's quiet time pass

    EXPECT_EQ (Probe::slotPresetPath (*editor)[1], juce::String (c.expectedPath));
    EXPECT_EQ (processor->getSlotPresetPath (1), juce::String (c.expectedPath));
    EXPECT_EQ (Probe::slotPresetPath (*editor)[0], "Factory/Default");
    EXPECT_EQ (display(), juce::String (c.expectedDisplay));
    EXPECT_FALSE (display().endsWith ("*"));
    EXPECT_FALSE (processor->isSlotDirty (1));
    // NAN cases fall back to the default's value read at the start.
    EXPECT_NEAR (reduction(), std::isnan (c.expectedReduction) ? defaultReduction : c.expectedReduction, 0.01f);
    EXPECT_EQ (normalised ("Bypass") > 0.5f, c.bypassBefore);
    // No message appears even when the requested preset is missing or the path is blank; the
    // fallback is silent.
    EXPECT_EQ (dialogCount(), 0);
}

INSTANTIATE_TEST_SUITE_P (Paths, PresetLoading, ::testing::ValuesIn (loadCases), tavo::test::CaseName());

TEST_F (PresetEditorFixture, ACorruptPresetLeavesSlotPathAndDisplayAndSaysSo)
{
    loadThroughWindow ("User/Kick 2");
    // Waiting out the quiet time lets the following edit set the change marker.
    tavo::test::pumpMessages (300);     // past the quiet time after a load
    tavo::test::setParameter (*processor, "Reduction", -33.0f);
    tavo::test::pumpUntil ([&] { return display() == "Kick 2 *"; });
    ASSERT_EQ (display(), "Kick 2 *");

    // A cut-off file with an unclosed element, so reading it fails.
    ASSERT_TRUE (userFile ("Broken").replaceWithText ("<TAVO><PARAM id=\"Reduction\""));

    loadThroughWindow ("User/Broken");
    tavo::test::pumpMessages (150);

    // A failed load leaves path, display with its marker, dirty flag and the live Reduction value
    // as they were before the attempt.
    EXPECT_EQ (activePath(), "User/Kick 2");
    EXPECT_EQ (processor->getSlotPresetPath (0), "User/Kick 2");
    EXPECT_EQ (display(), "Kick 2 *");
    EXPECT_TRUE (processor->isSlotDirty (0));
    EXPECT_NEAR (reduction(), -33.0f, 0.01f);

    // Exactly one message with no cancel button, naming the preset in quotes.
    ASSERT_EQ (dialogCount(), 1);
    auto* dialog = confirmDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->titleLabel.getText(), "Load Preset");
    EXPECT_TRUE (dialog->messageLabel.getText().contains ("\"Broken\""));
    EXPECT_FALSE (dialog->cancelButton.isVisible());

    acknowledgeMessage();
    EXPECT_EQ (dialogCount(), 0);
}

//==============================================================================
struct StepCase
{
    const char* name;
    const char* current;
    // Steps to take: +1 for the next entry, -1 for the previous.
    int delta;
    const char* expected;
};

// The list: the ten factory presets ("Factory/Default" first), then User/Kick 2, User/Kick 10 and
// User/My Preset.
const StepCase stepCases[] {
    { "NextFromDefault", "Factory/Default", 1, "Factory/Kick Natural Decay" },
    { "PreviousFromFirstWrapsToLast", "Factory/Default", -1, "User/My Preset" },
    { "NextFromLastWrapsToFirst", "User/My Preset", 1, "Factory/Default" },
    { "NextFromLastFactoryToFirstUser", "Factory/Toms Super Tight", 1, "User/Kick 2" },
    { "NaturalOrderKick2BeforeKick10", "User/Kick 2", 1, "User/Kick 10" },
    { "PreviousFromKick10", "User/Kick 10", -1, "User/Kick 2" },
    { "AnyCaseOfTheCurrentPath", "user/kick 2", 1, "User/Kick 10" },
    { "NotInListNextLoadsSecond", "User/Nowhere", 1, "Factory/Kick Natural Decay" },
    { "NotInListPreviousLoadsLast", "User/Nowhere", -1, "User/My Preset" },
};

class PresetStepping : public PresetEditorFixture,
                       public ::testing::WithParamInterface<StepCase>
{
};

TEST_P (PresetStepping, WalksTheListAndWrapsAtBothEnds)
{
    const auto& c = GetParam();
    // Sets the active slot's path directly, without loading, so the step starts from that
    // position.
    activePath() = c.current;

    // The list has 13 entries, so stepping +1 from index 12 wraps to index 0 and -1 from 0 wraps
    // to 12; a path not in the list steps as if from index 0, so +1 gives index 1 and -1 wraps to
    // the last.
    editor->stepPreset (c.delta);
    tavo::test::deliverPendingMessages();

    EXPECT_EQ (activePath(), juce::String (c.expected));
    // The active slot is A at this point, so the processor's slot index 0 must follow the editor.
    EXPECT_EQ (processor->getSlotPresetPath (0), juce::String (c.expected));
}

INSTANTIATE_TEST_SUITE_P (Steps, PresetStepping, ::testing::ValuesIn (stepCases), tavo::test::CaseName());

TEST_F (PresetEditorFixture, TheArrowButtonsStepThroughThePresets)
{
    // From Factory/Default, ">" moves to index 1.
    Probe::clickButton (*editor, Probe::nextPresetButton (*editor));
    EXPECT_EQ (activePath(), "Factory/Kick Natural Decay");

    Probe::clickButton (*editor, Probe::previousPresetButton (*editor));
    // The first "<" returns to index 0 and the second wraps to the last entry, which is loaded, as
    // its Reduction value shows.
    Probe::clickButton (*editor, Probe::previousPresetButton (*editor));
    EXPECT_EQ (activePath(), "User/My Preset");
    EXPECT_NEAR (reduction(), myPresetReduction, 0.01f);
}

//==============================================================================
TEST_F (PresetEditorFixture, TheBrowserStaysOpenInARealWindowAndClosesOnAClickOutside)
{
    editor->showPresetBrowser();
    // Two seconds of real message handling, so a browser that closed itself after opening would be
    // caught.
    tavo::test::pumpMessages (2000);

    ASSERT_TRUE (isBrowserOpen());
    // The display button stays in its hover look while the browser is open.
    EXPECT_TRUE (Probe::presetDisplayButton (*editor).hoverLocked);

    clickAt ({ 40, 300 });      // left of the call-out, below the bar
    // Closing takes message-loop turns; call-out, content and hover lock must each be cleared in
    // turn.
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return Probe::presetBrowserCallout (*editor) == nullptr; }));
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return Probe::presetBrowserContent (*editor) == nullptr; }));
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return ! Probe::presetDisplayButton (*editor).hoverLocked; }));
}

/** Where the browser's list shows in the window: 4 px below the bar (whose bottom is at 49),
    lined up with the "<" button at x 172, as wide as the bar from "<" to ">". */
const juce::Point<int> browserContentTopLeft { 172, 53 };

TEST_F (PresetEditorFixture, TheBrowserOpensBelowTheBarAndStaysThereWhileFoldersOpenAndClose)
{
    // Opened as a user opens it: a click on the preset display.
    clickAt (centreOf (Probe::presetDisplayButton (*editor)));
    // A real click opens the browser asynchronously, so the test waits for the content before
    // timing the fade-in.
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return browserContent() != nullptr; }));
    tavo::test::pumpMessages (250);     // past the fade-in

    auto* content = browserContent();
    auto* box = Probe::presetBrowserCallout (*editor).getComponent();
    ASSERT_NE (content, nullptr);
    ASSERT_NE (box, nullptr);

    const auto barBottom = Probe::presetDisplayButton (*editor).getBottom();
    const auto barWidth = Probe::nextPresetButton (*editor).getRight() - Probe::previousPresetButton (*editor).getX();

    /** Checks the list's place in the window, and that the box leaves the bar free and holds the
        whole list. */
    const auto expectInPlace = [&] (const juce::String& when, int rows)
    {
        SCOPED_TRACE (when.toStdString());
        const auto listArea = editor->getLocalArea (content, content->getLocalBounds());
        EXPECT_EQ (listArea.getPosition().toString(), browserContentTopLeft.toString());
        EXPECT_EQ (listArea.getWidth(), barWidth);
        // The list area shows at most twelve rows, however many rows the content holds.
        EXPECT_EQ (listArea.getHeight(), juce::jmin (rows, 12) * 28 + 8);
        EXPECT_EQ (content->getNumRows(), rows);
        // The box may start at the bar's bottom edge but never above it.
        EXPECT_GE (box->getY(), barBottom) << "the box covers the bar";
        EXPECT_TRUE (box->getBounds().contains (listArea)) << box->getBounds().toString();
    };

    // 18 rows: FACTORY with 10 presets, USER with 3, the separator and the two actions.
    expectInPlace ("opened", 18);

    // Finds the header row by label and clicks the centre of its on-screen rectangle, converted
    // into editor coordinates.
    const auto clickHeader = [&] (const juce::String& label)
    {
        const auto& rows = content->getVisibleRows();
        const auto found = std::find_if (rows.begin(), rows.end(), [&] (const auto& r) { return r.label == label; });
        ASSERT_NE (found, rows.end()) << label;

        // Scrolled into view first, as a user would.
        auto& list = content->getList();
        const auto index = (int) std::distance (rows.begin(), found);
        // With more than twelve rows a header may be scrolled out of view and could not be hit
        // without this.
        list.scrollToEnsureRowIsOnscreen (index);
        clickAt (editor->getLocalPoint (&list, list.getRowPosition (index, true).getCentre()));
    };

    struct Toggle { const char* header; int rowsAfter; };
    // Each count follows from the one before: closing FACTORY from 18 removes its 10 presets,
    // leaving 8, and closing USER then removes its 3, leaving 5.
    const Toggle toggles[] {
        { "FACTORY", 8 },      // closed: FACTORY, USER and its 3, the three others
        { "USER", 5 },         // both closed
        { "FACTORY", 15 },
        { "USER", 18 },
        { "USER", 15 },
        { "FACTORY", 5 },
        { "FACTORY", 15 },
        { "USER", 18 },
    };

    for (const auto& t : toggles)
    {
        clickHeader (t.header);
        ASSERT_NE (browserContent(), nullptr) << "a header click leaves the browser open";
        expectInPlace (juce::String ("right after toggling ") + t.header, t.rowsAfter);

        // The place is checked both at once and after a short wait, so neither the immediate nor
        // the deferred layout may move the list.
        tavo::test::pumpMessages (40);      // the box re-places itself a moment later
        expectInPlace (juce::String ("a moment after toggling ") + t.header, t.rowsAfter);
    }

    editor->closePresetBrowser();
}

TEST_F (PresetEditorFixture, EscapeClosesTheBrowser)
{
    editor->showPresetBrowser();
    tavo::test::pumpMessages (300);
    ASSERT_TRUE (isBrowserOpen());

    // Escape closes without loading anything, so the active path stays on the default.
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return Probe::presetBrowserCallout (*editor) == nullptr; }));
    EXPECT_EQ (activePath(), "Factory/Default");
}

TEST_F (PresetEditorFixture, ClickingAPresetRowLoadsItAndClosesTheBrowser)
{
    // With Factory closed the visible rows start FACTORY, USER, Kick 2, putting Kick 2 at index 2.
    Probe::presetFolderOpenState (*editor)["Factory"] = false;
    editor->showPresetBrowser();
    tavo::test::pumpMessages (300);

    auto* content = browserContent();
    ASSERT_NE (content, nullptr);
    ASSERT_EQ (labelsOf (content->getVisibleRows())[2], "Kick 2");

    auto& list = content->getList();
    const auto row = list.getRowPosition (2, true);
    clickAt (editor->getLocalPoint (&list, row.getCentre()));

    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return Probe::presetBrowserCallout (*editor) == nullptr; }));
    EXPECT_EQ (activePath(), "User/Kick 2");
    EXPECT_NEAR (reduction(), kick2Reduction, 0.01f);
    // Loading from a row keeps the folder's closed state; at() throws if the entry had been
    // removed.
    EXPECT_FALSE (Probe::presetFolderOpenState (*editor).at ("Factory"));
}

TEST_F (PresetEditorFixture, ClosingTheWindowWithTheBrowserOpenLeavesNothingBehind)
{
    editor->showPresetBrowser();
    tavo::test::pumpMessages (100);

    // The SafePointer turns null once the call-out is deleted, so it can be watched after the
    // editor is gone.
    juce::Component::SafePointer<juce::CallOutBox> callout (Probe::presetBrowserCallout (*editor));
    ASSERT_NE (callout, nullptr);

    closeEditor();
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return callout == nullptr; }));
}

} // namespace
