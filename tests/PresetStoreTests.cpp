/*
 * Checks saving user presets through the manager: how typed names are cleaned, the round trip
 * through save, list and load, how the listing walks the folders, and what each failure returns. A
 * save writes a temporary file beside its target and then moves it into place, so several tests
 * count folder entries to prove that no temporary file stays behind. Failures carry a numeric code
 * and a message: 1 for a name that cleans up to nothing, 2 when the parent folder cannot be
 * created, 3 when write access is refused, 4 when the temporary file cannot be opened and 6 when
 * the move fails. On failure the path out-parameter is emptied and existing files keep their
 * content.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "processor/presets/PresetFileIO.h"
#include "processor/presets/PresetManager.h"

#include <filesystem>

#include <unistd.h>

namespace
{

using tavo::test::PresetFixture;

//==============================================================================
TEST (PresetStore, SanitisesPresetNames)
{
    // Seventy characters, six more than a name may keep.
    const auto letters = juce::String::repeatedString ("a", 70);
    // One character that takes four bytes in UTF-8, used to show that the limit counts characters,
    // not bytes.
    const auto drum = juce::String::fromUTF8 ("\xf0\x9f\xa5\x81"); // a four-byte character

    struct Case { juce::String typed, expected; };

    // Trimming, dropping ".zor", turning forbidden characters into spaces and collapsing space
    // runs come first. Trailing dots and spaces go, and reserved device names, alone or with any
    // extension, give "". Slashes become spaces, so "../../evil" cannot climb out. Cutting to 64
    // characters happens before the trailing trim: 63 letters plus " tail end" cut to 64 ends in a
    // space, which then goes, leaving 63 letters.
    const Case cases[] {
        { "  My: Preset?.zor  ",                     "My Preset" },
        { "Say \"hi\"",                              "Say hi" },
        { "Back\\slash",                             "Back slash" },
        { "Two  spaces   here",                      "Two spaces here" },
        { "Tab\there\nand line",                     "Tab here and line" },
        { "<Star*Pipe|>",                            "Star Pipe" },
        { "Demo...",                                 "Demo" },
        { "Demo . . .",                              "Demo" },
        { "Name.ZOR",                                "Name" },
        { ".",                                       "" },
        { "..",                                      "" },
        { "",                                        "" },
        { "     ",                                   "" },
        { " ... ",                                   "" },
        { ".zor",                                    "" },
        { "con",                                     "" },
        { "Con.txt",                                 "" },
        { "COM1",                                    "" },
        { "lpt9.backup",                             "" },
        { "aux",                                     "" },
        { "NUL.zor",                                 "" },
        { "COM10",                                   "COM10" },
        { "COM0",                                    "COM0" },
        { "LPT",                                     "LPT" },
        { "CONSOLE",                                 "CONSOLE" },
        { "~draft",                                  "~draft" },
        { "../../evil",                              ".. .. evil" },
        { "/etc/passwd",                             "etc passwd" },
        { letters,                                   letters.substring (0, 64) },
        { letters.substring (0, 63) + " tail end",   letters.substring (0, 63) },
        { letters.substring (0, 62) + ". more",      letters.substring (0, 62) },
        { juce::String::repeatedString (drum, 70),   juce::String::repeatedString (drum, 64) },
        { "Kick " + drum,                            "Kick " + drum },
    };

    // An empty result is how the manager recognises a name it refuses.
    for (const auto& c : cases)
        EXPECT_EQ (PresetManager::sanitisePresetName (c.typed), c.expected) << c.typed;
}

//==============================================================================
TEST_F (PresetFixture, SaveListAndLoadRoundTripWithTheLearnedProfile)
{
    setValue ("Tail", 321.0f);
    setValue ("Mode", 2.0f);
    setValue ("Threshold", -31.0f);
    // Runtime state that must not be written into the preset file.
    processor->apvts.state.setProperty ("isStateA", true, nullptr);
    // Makes the fixture's profile writer store a profile for mode 3, which should come back on
    // load.
    profileModeToWrite = 3;

    juce::String path;
    // Surrounding spaces and the typed extension are cleaned off, giving "User/My Preset" as the
    // canonical path.
    const auto result = presets().saveUserPreset ("  My Preset.zor ", path);

    EXPECT_EQ (result.code, 0);
    EXPECT_EQ (result.message, "");
    EXPECT_EQ (path, "User/My Preset");

    const auto file = presets().userFolder.getChildFile ("My Preset.zor");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (presets().resolvePresetFile (path), file);

    const auto text = file.loadFileAsString();
    // The file opens with an XML declaration, then CR LF twice, then the root element.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TAVOParams"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TAVOParams"));
    EXPECT_FALSE (xml->hasAttribute ("isStateA"));
    // Fourteen PARAM elements, each with an id and a value, followed by the profile as the last
    // child.
    EXPECT_EQ (xml->getNumChildElements(), 15);
    EXPECT_TRUE (xml->getChildElement (14)->hasTagName ("LEARN_PROFILE"));

    int params = 0;
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        params += param->hasAttribute ("id") && param->hasAttribute ("value") ? 1 : 0;
    EXPECT_EQ (params, 14);

    const auto listed = presets().listPresetFiles();
    EXPECT_TRUE (listed.contains ("User/My Preset"));
    EXPECT_TRUE (listed.contains ("Factory/Default"));
    // Eleven entries: the ten factory presets plus the new user preset.
    EXPECT_EQ (listed.size(), 11);

    setValue ("Tail", 50.0f);
    setValue ("Mode", 0.0f);
    setValue ("Threshold", -5.0f);

    ASSERT_TRUE (presets().loadPresetFile (presets().resolvePresetFile (path)));
    EXPECT_NEAR (value ("Tail"), 321.0f, 1.0e-3f);
    EXPECT_EQ (value ("Mode"), 2.0f);
    EXPECT_NEAR (value ("Threshold"), -31.0f, 1.0e-4f);
    // The profile saved for mode 3 is handed back to the reader on load.
    EXPECT_EQ (profileModeRead, std::optional<int> (3));

    // Saving the same name again replaces the file.
    setValue ("Tail", 222.0f);
    EXPECT_EQ (presets().saveUserPreset ("My Preset", path).code, 0);
    const auto resaved = juce::parseXML (file);
    ASSERT_NE (resaved, nullptr);
    auto* tail = resaved->getChildByAttribute ("id", "Tail");
    ASSERT_NE (tail, nullptr);
    EXPECT_NEAR (tail->getDoubleAttribute ("value"), 222.0, 1.0e-3);
    // One entry even when hidden files are counted, so the replacement left no temporary file,
    // whose name starts with a dot.
    EXPECT_EQ (presets().userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                          | juce::File::ignoreHiddenFiles), 1);
    EXPECT_EQ (presets().userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetFixture, NamesStartingWithTildeSaveIntoTheUserFolder)
{
    juce::String path;
    // A leading tilde is kept by the sanitiser and must not be taken as a home-folder path.
    ASSERT_EQ (presets().saveUserPreset ("~draft", path).code, 0);

    EXPECT_EQ (path, "User/~draft");
    EXPECT_TRUE (std::filesystem::is_regular_file (std::filesystem::path (presets().userFolder.getFullPathName().toStdString()) / "~draft.zor"));
    // Checks that the tilde did not send the save into the home folder.
    EXPECT_FALSE (std::filesystem::exists (home.getPath() / "draft.zor"));
    EXPECT_EQ (presets().resolvePresetFile (path).getFileName(), "~draft.zor");
    EXPECT_TRUE (presets().listPresetFiles().contains ("User/~draft"));
}

TEST_F (PresetFixture, ListingSkipsLooseAndTemporaryFilesAndLinkCycles)
{
    const auto rootPath = std::filesystem::path (root().getFullPathName().toStdString());

    // A preset lying directly in the root belongs to no folder and must not be listed.
    ASSERT_TRUE (root().getChildFile ("Loose.zor").replaceWithText ("<TAVOParams/>"));
    // What an interrupted save leaves behind.
    const auto leftover = tavo::presetio::temporaryFileFor (root().getChildFile ("User/Interrupted.zor"));
    ASSERT_TRUE (leftover.replaceWithText ("<TAVOParams/>"));
    ASSERT_TRUE (root().getChildFile ("User/notes.txt").replaceWithText ("x"));
    ASSERT_TRUE (root().getChildFile ("User/Drums").createDirectory());
    ASSERT_TRUE (root().getChildFile ("User/Drums/zeta.zor").replaceWithText ("<TAVOParams/>"));
    ASSERT_TRUE (root().getChildFile ("User/alpha.zor").replaceWithText ("<TAVOParams/>"));
    ASSERT_TRUE (root().getChildFile ("User/Beta.zor").replaceWithText ("<TAVOParams/>"));

    std::error_code error;
    // A link inside User that points back to the root. A listing that followed it would never end,
    // or would list every preset again.
    std::filesystem::create_directory_symlink (rootPath, rootPath / "User" / "loop", error);
    ASSERT_FALSE (error);

    const auto listed = presets().listPresetFiles();

    EXPECT_FALSE (listed.contains ("Loose"));
    // Thirteen entries: ten factory presets plus alpha, Beta and Drums/zeta. The loose file, the
    // temporary leftover, notes.txt and anything reached through the link are all left out.
    EXPECT_EQ (listed.size(), 13) << listed.joinIntoString (", ");
    EXPECT_EQ (listed[0], "Factory/Default");

    const auto userStart = listed.indexOf ("User/alpha");
    ASSERT_GE (userStart, 0);
    // Factory entries come first. User entries follow in case-insensitive order, with a
    // subfolder's presets listed under their folder name.
    EXPECT_EQ (listed[userStart + 1], "User/Beta");
    EXPECT_EQ (listed[userStart + 2], "User/Drums/zeta");
}

// Names of multi-byte characters reach the file system's limit of 255 bytes per file name long
// before the 64 characters a name may have. A name saves when its own file name fits; the
// temporary file written first must not need more room than that.
TEST_F (PresetFixture, NamesSaveWheneverTheirFileNameFits)
{
    const auto drum = juce::String::fromUTF8 ("\xf0\x9f\xa5\x81");   // four bytes
    const auto note = juce::String::fromUTF8 ("\xe2\x99\xaa");        // three bytes
    const auto acute = juce::String::fromUTF8 ("\xc3\xa9");            // two bytes
    const auto drums = [&drum] (int count) { return juce::String::repeatedString (drum, count); };

    struct Case { const char* what; juce::String name; size_t fileNameBytes; };

    // Byte counts include ".zor". For example, 57 four-byte characters plus "ab" plus four gives
    // 228 + 2 + 4 = 234, and 62 drums plus a three-byte note gives 248 + 3 + 4 = 255, the limit
    // itself.
    const Case cases[] {
        { "230 bytes",                      drums (57) + "ab",                                  234 },
        { "two-byte characters",            juce::String::repeatedString (acute, 64),           132 },
        { "three-byte characters",          juce::String::repeatedString (note, 64),            196 },
        { "one byte below the limit",       drums (62) + "ab",                                  254 },
        { "at the limit",                   drums (62) + note,                                  255 },
        { "at the limit, mixed",            note + drums (61) + acute + acute,                  255 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every name is at most 64 characters and free of forbidden characters, so cleaning leaves
        // it unchanged.
        ASSERT_EQ (PresetManager::sanitisePresetName (c.name), c.name);
        ASSERT_EQ ((c.name + ".zor").getNumBytesAsUTF8(), c.fileNameBytes);

        juce::String path;
        const auto result = presets().saveUserPreset (c.name, path);

        EXPECT_EQ (result.code, 0) << result.message;
        EXPECT_EQ (path, "User/" + c.name);
        EXPECT_TRUE (presets().userFolder.getChildFile (c.name + ".zor").existsAsFile());
        EXPECT_TRUE (presets().listPresetFiles().contains ("User/" + c.name));

        // The temporary file's name fits too, starts with the target's own name as far as it
        // goes, and never stays behind.
        const auto temporaryName = tavo::presetio::temporaryFileFor (presets().userFolder.getChildFile (c.name + ".zor"))
                                       .getFileName();
        EXPECT_LE (temporaryName.getNumBytesAsUTF8(), tavo::presetio::maxFileNameBytes);
        // The temporary name starts with a dot and only the first eight characters of the target's
        // name. This keeps it hidden and within maxFileNameBytes even when the target's own name
        // is at the limit.
        EXPECT_TRUE (temporaryName.startsWith ("." + c.name.substring (0, 8)));
        EXPECT_TRUE (temporaryName.endsWith (".tmp"));
    }

    // One file per case, so no temporary file is left.
    EXPECT_EQ (presets().userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), (int) std::size (cases));

    // One byte over the limit: the file system refuses the name itself. The save fails without
    // leaving anything behind.
    const auto tooLong = drums (63);
    // 63 four-byte characters plus ".zor" is 252 + 4 = 256 bytes.
    ASSERT_EQ ((tooLong + ".zor").getNumBytesAsUTF8(), tavo::presetio::maxFileNameBytes + 1);

    juce::String path ("unchanged");
    const auto result = presets().saveUserPreset (tooLong, path);

    // The temporary file can still be created because its name is shortened. The failure only
    // comes when moving it to the over-long name, hence code 6.
    EXPECT_EQ (result.code, 6);
    EXPECT_EQ (result.message, "Failed to replace preset target with temporary file.");
    EXPECT_EQ (path, "");
    // The temporary file was removed after the failed move.
    EXPECT_EQ (presets().userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), (int) std::size (cases));
}

TEST_F (PresetFixture, FailuresReturnTheirCodeAndMessageAndKeepWhatWasThere)
{
    juce::String path ("unchanged");

    // A name that cleans up to nothing touches no file.
    auto result = presets().saveUserPreset (" ... ", path);
    EXPECT_EQ (result.code, 1);
    EXPECT_EQ (result.message, "Invalid user preset name.");
    EXPECT_EQ (path, "");
    // The lower-level write also refuses a reserved device name with code 1.
    EXPECT_EQ (presets().writeUserPresetFile ("COM3").code, 1);

    // The move fails when a folder stands where the preset goes; the folder stays as it was.
    const auto blocked = presets().userFolder.getChildFile ("Blocked.zor");
    ASSERT_TRUE (blocked.createDirectory());
    ASSERT_TRUE (blocked.getChildFile ("inside.txt").replaceWithText ("mine"));

    path = "unchanged";
    result = presets().saveUserPreset ("Blocked", path);
    EXPECT_EQ (result.code, 6);
    EXPECT_EQ (result.message, "Failed to replace preset target with temporary file.");
    EXPECT_EQ (path, "");
    EXPECT_EQ (blocked.getChildFile ("inside.txt").loadFileAsString(), "mine");
    // The only entry is the blocking folder, so the temporary file was removed after the failed
    // move.
    EXPECT_EQ (presets().userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // Write access is checked on the existing preset itself, else on its folder. Root can always
    // write, so this can only be shown as another user.
    if (::geteuid() != 0)
    {
        const auto kept = presets().userFolder.getChildFile ("Kept.zor");

        // A read-only preset is refused before anything is written.
        ASSERT_TRUE (kept.replaceWithText ("old"));
        // Access is checked on the existing file, so this save fails at the check before any
        // temporary file is written.
        ASSERT_TRUE (kept.setReadOnly (true));

        path = "unchanged";
        result = presets().saveUserPreset ("Kept", path);
        // Made writable again at once, so a failed expectation below cannot leave an undeletable
        // file behind.
        kept.setReadOnly (false);

        EXPECT_EQ (result.code, 3);
        EXPECT_EQ (result.message, "Write access denied for preset target.");
        EXPECT_EQ (path, "");
        EXPECT_EQ (kept.loadFileAsString(), "old");

        // A new preset in a read-only folder is refused the same way.
        ASSERT_TRUE (presets().userFolder.setReadOnly (true));

        result = presets().saveUserPreset ("New", path);

        EXPECT_EQ (result.code, 3);
        EXPECT_EQ (result.message, "Write access denied for preset target.");
        EXPECT_FALSE (presets().userFolder.getChildFile ("New.zor").exists());

        // A writable preset in a read-only folder passes the check, but the temporary file
        // beside it cannot be created.
        result = presets().saveUserPreset ("Kept", path);
        presets().userFolder.setReadOnly (false);

        EXPECT_EQ (result.code, 4);
        EXPECT_EQ (result.message, "Failed to open temporary preset file.");
        EXPECT_EQ (path, "");
        EXPECT_EQ (kept.loadFileAsString(), "old");
        // Two entries, Blocked and Kept, so the failed attempts left nothing behind.
        EXPECT_EQ (presets().userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
    }

    // The user folder cannot be created when a file stands in its place.
    ASSERT_TRUE (presets().userFolder.deleteRecursively());
    // A plain file now stands where the user folder should be.
    ASSERT_TRUE (presets().userFolder.replaceWithText ("not a folder"));

    result = presets().saveUserPreset ("Mine", path);
    EXPECT_EQ (result.code, 2);
    EXPECT_EQ (result.message, "Failed to create preset parent directory.");
    // The file in the folder's place keeps its content.
    EXPECT_EQ (presets().userFolder.loadFileAsString(), "not a folder");
}

} // namespace
