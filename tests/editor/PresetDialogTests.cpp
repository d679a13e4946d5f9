// The preset dialogs: the name prompt and its proposed name, the save chain with the name check
// and the overwrite question, the store's failures, and the delete messages and confirmation.
// Every chain ends with no dialog open.

#include "PresetEditorTestSupport.h"
#include "KeyboardFocus.h"
#include "ControlTestSupport.h"

using tavo::test::PresetEditorFixture;
using Probe = EditorTestProbe;

namespace
{

// Shown for any name the store rejects: in the cases below, a blank name and a reserved device
// name.
constexpr const char* invalidNameMessage = "That preset name is not valid on macOS/Windows. "
                                           "Remove reserved characters or trailing dots/spaces.";

// Reads the whole file so contents can be compared before and after an action.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Counts files and folders alike in the user folder, so a stray subfolder would also show up.
int numberOfUserFiles (PresetManager& presets)
{
    return presets.userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
}

//==============================================================================
struct ProposedNameCase
{
    const char* name;
    const char* activePath;
    const char* proposed;
};

// The proposal is the bare name of the active path, trimmed; the factory default and an empty path
// propose "My Preset" instead.
const ProposedNameCase proposedNameCases[] {
    { "FactoryDefaultProposesMyPreset", "Factory/Default", "My Preset" },
    { "FactoryDefaultAnyCase", "FACTORY/default", "My Preset" },
    { "FactoryPresetProposesItsName", "Factory/Kick Super Tight", "Kick Super Tight" },
    { "UserPresetProposesItsName", "User/Kick 10", "Kick 10" },
    { "SpacesAroundTheName", "  User/ Kick 2  ", "Kick 2" },
    { "NoPathProposesMyPreset", "", "My Preset" },
};

class ProposedName : public PresetEditorFixture,
                     public ::testing::WithParamInterface<ProposedNameCase>
{
};

TEST_P (ProposedName, IsTheActivePresetsBareNameAllSelected)
{
    const auto& c = GetParam();
    activePath() = c.activePath;

    Probe::promptSavePreset (*editor);

    ASSERT_EQ (dialogCount(), 1);
    auto* dialog = nameDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->titleLabel.getText(), "Save Preset");
    EXPECT_EQ (dialog->promptLabel.getText(), "Enter a name for the new preset");
    EXPECT_EQ (dialog->confirmButton.getButtonText(), "SAVE");
    EXPECT_EQ (dialog->cancelButton.getButtonText(), "CANCEL");

    auto& field = dialog->textEditor;
    EXPECT_EQ (field.getText(), juce::String (c.proposed));
    // The whole proposal is selected, so the first typed key replaces it.
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, field.getText().length()));
    EXPECT_TRUE (tavo::test::holdsKeyboardFocus (field, false));

    clickDialogButton (dialog->cancelButton);
    EXPECT_EQ (dialogCount(), 0);
    // Cancelling writes nothing: the user folder keeps its three entries.
    EXPECT_EQ (numberOfUserFiles (presets()), 3);
}

INSTANTIATE_TEST_SUITE_P (Paths, ProposedName, ::testing::ValuesIn (proposedNameCases), tavo::test::CaseName());

//==============================================================================
enum class Answer
{
    // No question to answer: the follow-up is a message closed with its only button.
    none,
    cancel,
    overwrite
};

struct SaveCase
{
    const char* name;
    const char* typed;
    const char* followUpTitle;      // empty: the save needs no further question
    const char* followUpMessage;
    Answer answer;
    const char* savedFile;          // the user file expected to hold the live state; empty: none
    const char* expectedPath;       // the active slot's path afterwards
    const char* expectedDisplay;
};

// In NameIsCleanedUp the typed "  Snare: Room?.zor " is expected to lose its outer spaces, the ":"
// and "?" and the ".zor" ending, giving "Snare Room"; cases that save nothing leave the default
// active with its change marker.
const SaveCase saveCases[] {
    { "NewNameIsWrittenAndLoaded", "Snare Room", "", "", Answer::none, "Snare Room", "User/Snare Room", "Snare Room" },
    { "NameIsCleanedUp", "  Snare: Room?.zor ", "", "", Answer::none, "Snare Room", "User/Snare Room", "Snare Room" },
    { "OnlySpacesIsInvalid", "   ", "Invalid Name", invalidNameMessage, Answer::none, "", "Factory/Default", "Default *" },
    { "ReservedDeviceNameIsInvalid", "CON", "Invalid Name", invalidNameMessage, Answer::none, "", "Factory/Default", "Default *" },
    { "ExistingNameCancelKeepsTheFile", "Kick 2", "Overwrite Preset", "\"Kick 2\" already exists. Overwrite it?",
      Answer::cancel, "", "Factory/Default", "Default *" },
    { "ExistingNameOverwriteReplacesAndLoads", "Kick 2", "Overwrite Preset", "\"Kick 2\" already exists. Overwrite it?",
      Answer::overwrite, "Kick 2", "User/Kick 2", "Kick 2" },
    { "OtherCaseIsAnotherFileOnLinux", "my preset", "", "", Answer::none, "my preset", "User/my preset", "my preset" },
};

class SaveChain : public PresetEditorFixture,
                  public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P (SaveChain, WritesOnlyWhatWasConfirmedAndLoadsIt)
{
    const auto& c = GetParam();

    // This edit makes the default dirty, which is why unsaved cases show "Default *".
    tavo::test::setParameter (*processor, "Reduction", -12.0f);     // the live state to save
    const auto userFilesBefore = numberOfUserFiles (presets());
    // Captured so the test can show nothing is written before an answer, and that cancel leaves
    // the file intact.
    const auto kick2Bytes = bytesOf (userFile ("Kick 2"));
    const auto myPresetBytes = bytesOf (userFile ("My Preset"));

    Probe::promptSavePreset (*editor);
    auto* nameField = nameDialog();
    ASSERT_NE (nameField, nullptr);
    // Sets the field's text without sending a change message, as if typed.
    nameField->textEditor.setText (c.typed, false);
    clickDialogButton (nameField->confirmButton);

    const juce::String followUpTitle (c.followUpTitle);

    if (followUpTitle.isEmpty())
    {
        EXPECT_EQ (dialogCount(), 0);
    }
    else
    {
        ASSERT_EQ (dialogCount(), 1);
        auto* question = confirmDialog();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->titleLabel.getText(), followUpTitle);
        EXPECT_EQ (question->messageLabel.getText(), juce::String (c.followUpMessage));

        // Nothing is written before the user has answered.
        EXPECT_EQ (bytesOf (userFile ("Kick 2")), kick2Bytes);

        if (c.answer == Answer::none)
        {
            EXPECT_FALSE (question->cancelButton.isVisible());
            acknowledgeMessage();
        }
        else
        {
            EXPECT_EQ (question->confirmButton.getButtonText(), "OVERWRITE");
            EXPECT_EQ (question->cancelButton.getButtonText(), "CANCEL");
            clickDialogButton (c.answer == Answer::overwrite ? question->confirmButton : question->cancelButton);
        }
    }

    EXPECT_EQ (dialogCount(), 0);
    EXPECT_EQ (activePath(), juce::String (c.expectedPath));
    // My Preset is untouched in every case, including the save of "my preset".
    EXPECT_EQ (myPresetBytes, bytesOf (userFile ("My Preset")));

    const juce::String savedFile (c.savedFile);

    if (savedFile.isEmpty())
    {
        // Waits out the marker's quiet time so the display has settled before it is read.
        tavo::test::pumpMessages (150);
        EXPECT_EQ (display(), juce::String (c.expectedDisplay));
        EXPECT_EQ (numberOfUserFiles (presets()), userFilesBefore);
        EXPECT_EQ (bytesOf (userFile ("Kick 2")), kick2Bytes);
        return;
    }

    ASSERT_TRUE (userFile (savedFile).existsAsFile()) << savedFile;
    // The saved state came back with the load, and the slot is clean.
    EXPECT_NEAR (reduction(), -12.0f, 0.01f);   // the saved state came back with the load
    EXPECT_FALSE (processor->isSlotDirty (0));
    tavo::test::pumpMessages (150);
    EXPECT_EQ (display(), juce::String (c.expectedDisplay));

    if (c.answer == Answer::overwrite)
    {
        // Overwrite replaced Kick 2's stored contents with the live state.
        EXPECT_NE (bytesOf (userFile ("Kick 2")), kick2Bytes);
    }

    // The next browser lists it with the tick.
    editor->showPresetBrowser();
    auto* content = browserContent();
    ASSERT_NE (content, nullptr);

    // Only the newly saved path carries the tick in the next browser.
    for (const auto& row : content->getVisibleRows())
        EXPECT_EQ (row.isCurrent, row.key == juce::String (c.expectedPath)) << row.key;

    editor->closePresetBrowser();
}

INSTANTIATE_TEST_SUITE_P (Names, SaveChain, ::testing::ValuesIn (saveCases), tavo::test::CaseName());

//==============================================================================
TEST_F (PresetEditorFixture, ReturnTypedInTheNameFieldSavesAndEscapeCancels)
{
    Probe::promptSavePreset (*editor);
    ASSERT_NE (nameDialog(), nullptr);
    nameDialog()->textEditor.setText ("Typed Away", false);

    // Escape closes the prompt without saving the text set in the field.
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    tavo::test::deliverPendingMessages();
    EXPECT_EQ (dialogCount(), 0);
    EXPECT_FALSE (userFile ("Typed Away").exists());

    Probe::promptSavePreset (*editor);
    ASSERT_NE (nameDialog(), nullptr);
    ASSERT_TRUE (tavo::test::holdsKeyboardFocus (nameDialog()->textEditor, false));

    // Typed keys replace the selected proposal.
    for (auto ch : juce::String ("Typed"))
        pressKey (juce::KeyPress ((int) ch, {}, ch));

    // Return acts as the SAVE button: the file is written and loaded into the active slot.
    pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    tavo::test::deliverPendingMessages();

    EXPECT_EQ (dialogCount(), 0);
    EXPECT_TRUE (userFile ("Typed").existsAsFile());
    EXPECT_EQ (activePath(), "User/Typed");
}

TEST_F (PresetEditorFixture, ALetterTypedInTheNameFieldIsTextNotAShortcut)
{
    Probe::promptSavePreset (*editor);
    ASSERT_NE (nameDialog(), nullptr);

    // "a" and "b" reach the field as text: the active slot stays A and Bypass stays off.
    pressLetter ('a');
    pressLetter ('b');

    EXPECT_TRUE (processor->getIsStateA());
    EXPECT_LT (normalised ("Bypass"), 0.5f);
    EXPECT_EQ (nameDialog()->textEditor.getText(), "ab");

    pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    tavo::test::deliverPendingMessages();
    EXPECT_EQ (dialogCount(), 0);
}

TEST_F (PresetEditorFixture, AReadOnlyUserFolderGivesNoWriteAccess)
{
    // The superuser passes the store's write-access check of a locked folder and fails later.
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";

    // Write access to the user folder is removed for the test's duration; the lock is checked
    // before relying on it.
    const tavo::test::ScopedWriteLock lock (presets().userFolder);
    ASSERT_TRUE (lock.isLocked());

    // Goes straight to the save step with the name, skipping the prompt.
    Probe::handleSavePresetName (*editor, 1, "Blocked");

    ASSERT_EQ (dialogCount(), 1);
    auto* message = confirmDialog();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->titleLabel.getText(), "No Write Access");
    EXPECT_EQ (message->messageLabel.getText(), "This preset location is not writable. Check folder permissions.");
    EXPECT_FALSE (message->cancelButton.isVisible());

    acknowledgeMessage();
    EXPECT_EQ (dialogCount(), 0);
    // The failed save writes no file and leaves the active preset unchanged.
    EXPECT_FALSE (userFile ("Blocked").exists());
    EXPECT_EQ (activePath(), "Factory/Default");
}

//==============================================================================
struct DeleteMessageCase
{
    const char* name;
    const char* activePath;
    const char* message;
};

// Paths that cannot be deleted get a message with a single OK instead of the delete question.
const DeleteMessageCase deleteMessageCases[] {
    { "NothingSelected", "", "No preset selected. Select a preset to delete." },
    { "FactoryPreset", "Factory/Kick Super Tight", "Factory presets cannot be deleted." },
    { "FactoryDefault", "Factory/Default", "Factory presets cannot be deleted." },
};

class DeleteMessage : public PresetEditorFixture,
                      public ::testing::WithParamInterface<DeleteMessageCase>
{
};

TEST_P (DeleteMessage, ShowsOneOkAndDeletesNothing)
{
    const auto& c = GetParam();
    activePath() = c.activePath;

    Probe::promptDeletePreset (*editor);

    ASSERT_EQ (dialogCount(), 1);
    auto* message = confirmDialog();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->titleLabel.getText(), "Delete Preset");
    EXPECT_EQ (message->messageLabel.getText(), juce::String (c.message));
    EXPECT_EQ (message->confirmButton.getButtonText(), "OK");
    EXPECT_FALSE (message->cancelButton.isVisible());

    acknowledgeMessage();
    EXPECT_EQ (dialogCount(), 0);
    // Neither user nor factory presets lose a file; the factory folder still holds ten .zor files.
    EXPECT_EQ (numberOfUserFiles (presets()), 3);
    EXPECT_EQ (presets().factoryFolder.getNumberOfChildFiles (juce::File::findFiles, "*.zor"), 10);
    EXPECT_EQ (activePath(), juce::String (c.activePath));
}

INSTANTIATE_TEST_SUITE_P (Paths, DeleteMessage, ::testing::ValuesIn (deleteMessageCases), tavo::test::CaseName());

//==============================================================================
enum class WhileAsked
{
    nothing,
    switchSlotWithTheKey,
    stepWithTheKey
};

struct DeleteCase
{
    const char* name;
    bool confirm;
    WhileAsked meanwhile;
    bool kick2Remains;
    const char* activePathAfter;
};

const DeleteCase deleteCases[] {
    { "CancelKeepsTheFile", false, WhileAsked::nothing, true, "User/Kick 2" },
    { "DeleteRemovesItAndShowsTheDefault", true, WhileAsked::nothing, false, "Factory/Default" },
    { "SlotSwitchedMeanwhileDeletesOnlyTheNamedPreset", true, WhileAsked::switchSlotWithTheKey, false, "User/Kick 10" },
    { "PresetSteppedMeanwhileDeletesOnlyTheNamedPreset", true, WhileAsked::stepWithTheKey, false, "User/Kick 10" },
};

class DeleteChain : public PresetEditorFixture,
                    public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P (DeleteChain, DeletesExactlyThePresetNamedInTheQuestion)
{
    const auto& c = GetParam();

    // Slot B holds Kick 10, slot A (active) Kick 2.
    processor->switchToStateB();
    // Load into B first, then return to A, so both slots hold different user presets and A is
    // active.
    loadThroughWindow ("User/Kick 10");
    processor->switchToStateA();
    loadThroughWindow ("User/Kick 2");

    // The question names the active preset, Kick 2.
    Probe::promptDeletePreset (*editor);

    ASSERT_EQ (dialogCount(), 1);
    auto* question = confirmDialog();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->titleLabel.getText(), "Delete Preset");
    EXPECT_EQ (question->messageLabel.getText(), "Are you sure you want to permanently delete\n\"Kick 2\"?");
    EXPECT_EQ (question->confirmButton.getButtonText(), "DELETE");
    EXPECT_EQ (question->cancelButton.getButtonText(), "CANCEL");

    // Keys still reach the window behind the question.
    if (c.meanwhile == WhileAsked::switchSlotWithTheKey)
    {
        // The "a" key switches the active slot away from A to B, which holds Kick 10.
        pressLetter ('a');
        ASSERT_FALSE (processor->getIsStateA());
    }
    else if (c.meanwhile == WhileAsked::stepWithTheKey)
    {
        // Shift with the right arrow steps to the next preset, Kick 2 to Kick 10.
        pressKey (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0));
        ASSERT_EQ (activePath(), "User/Kick 10");
    }

    // The key handling left the same question open.
    ASSERT_EQ (confirmDialog(), question);
    clickDialogButton (c.confirm ? question->confirmButton : question->cancelButton);

    EXPECT_EQ (dialogCount(), 0);
    // Only the preset named in the question is deleted, even though the active preset changed in
    // the meantime.
    EXPECT_EQ (userFile ("Kick 2").existsAsFile(), c.kick2Remains);
    EXPECT_TRUE (userFile ("Kick 10").existsAsFile());
    EXPECT_TRUE (userFile ("My Preset").existsAsFile());
    EXPECT_EQ (activePath(), juce::String (c.activePathAfter));

    const auto& list = Probe::presetList (*editor);
    // The editor's list drops the deleted preset and keeps it after a cancel.
    const auto listed = std::any_of (list.begin(), list.end(), [] (const auto& e) { return e.path == "User/Kick 2"; });
    EXPECT_EQ (listed, c.kick2Remains);
}

INSTANTIATE_TEST_SUITE_P (Answers, DeleteChain, ::testing::ValuesIn (deleteCases), tavo::test::CaseName());

TEST_F (PresetEditorFixture, DeletingOneCaseOfANameLeavesTheOther)
{
    saveUserPreset ("my preset", -5.0f, false);
    // Makes the lower-case variant active so the delete question names it and not "My Preset".
    loadThroughWindow ("User/my preset");

    Probe::promptDeletePreset (*editor);
    ASSERT_NE (confirmDialog(), nullptr);
    clickDialogButton (confirmDialog()->confirmButton);

    EXPECT_FALSE (userFile ("my preset").exists());
    EXPECT_TRUE (userFile ("My Preset").existsAsFile());
    EXPECT_EQ (dialogCount(), 0);
}

TEST_F (PresetEditorFixture, AFailedDeleteIsReportedAndChangesNothing)
{
    loadThroughWindow ("User/Kick 2");
    Probe::promptDeletePreset (*editor);
    ASSERT_NE (confirmDialog(), nullptr);

    // Locked after the question opens, so the confirm is what meets the failure.
    const tavo::test::ScopedWriteLock lock (userFile ("Kick 2"));

    if (! lock.isLocked())
        GTEST_SKIP() << "the preset file cannot be made undeletable here";
    const auto listBefore = Probe::presetList (*editor).size();
    clickDialogButton (confirmDialog()->confirmButton);

    // The failure is reported in a message naming the preset, with a single button.
    ASSERT_EQ (dialogCount(), 1);
    auto* message = confirmDialog();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->titleLabel.getText(), "Delete Preset");
    EXPECT_TRUE (message->messageLabel.getText().contains ("\"Kick 2\" could not be deleted"));
    EXPECT_FALSE (message->cancelButton.isVisible());

    acknowledgeMessage();
    EXPECT_EQ (dialogCount(), 0);
    EXPECT_TRUE (userFile ("Kick 2").existsAsFile());
    EXPECT_EQ (activePath(), "User/Kick 2");
    EXPECT_EQ (processor->getSlotPresetPath (0), "User/Kick 2");
    EXPECT_EQ (display(), "Kick 2");
    // File, slot path, display and list size are all as before the failed attempt.
    EXPECT_EQ (Probe::presetList (*editor).size(), listBefore);
}

TEST_F (PresetEditorFixture, TheBrowsersDeleteRowAsksAboutTheActiveUserPreset)
{
    loadThroughWindow ("User/My Preset");
    // With Factory closed all rows fit on screen, so the last row, delete, can be clicked without
    // scrolling.
    Probe::presetFolderOpenState (*editor)["Factory"] = false;
    editor->showPresetBrowser();
    tavo::test::pumpMessages (300);

    auto* content = browserContent();
    ASSERT_NE (content, nullptr);
    const auto rows = content->getVisibleRows();
    ASSERT_EQ (rows.back().kind, PresetCalloutRow::deleteAction);

    auto& list = content->getList();
    clickAt (editor->getLocalPoint (&list, list.getRowPosition ((int) rows.size() - 1, true).getCentre()));
    tavo::test::deliverPendingMessages();

    // Clicking the delete row closes the browser before the question opens.
    EXPECT_EQ (Probe::presetBrowserCallout (*editor), nullptr);
    ASSERT_EQ (dialogCount(), 1);
    ASSERT_NE (confirmDialog(), nullptr);
    EXPECT_EQ (confirmDialog()->messageLabel.getText(), "Are you sure you want to permanently delete\n\"My Preset\"?");

    // Cancel leaves the active user preset on disk.
    clickDialogButton (confirmDialog()->cancelButton);
    EXPECT_EQ (dialogCount(), 0);
    EXPECT_TRUE (userFile ("My Preset").existsAsFile());
}

} // namespace
