/*
 * Checks how factory presets are installed, how preset paths are resolved and how preset files are
 * loaded. Each fixture test starts from a PresetFixture whose processor has already installed the
 * embedded factory presets and their marker under a scoped home folder. Tests then change files on
 * disk and either construct another processor or call installShippedPresets directly, to see what
 * the next installation rewrites, deletes or leaves alone. Loading tests read parameters back
 * through the fixture's value helper and count how often the learned-profile reader ran. Installed
 * files are compared byte for byte with the embedded resources.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "processor/presets/PresetManager.h"

#include <BinaryData.h>

#include <array>

namespace
{

using tavo::test::PresetFixture;
using tavo::test::ScopedHome;

// The exact marker an installation writes: each shipped file's path relative to the preset root,
// ended by a single LF, in this order. Tests compare the whole file against it, so a change of
// order, separator or line end fails them.
const juce::String expectedMarker =
    "Factory/Default.zor\n"
    "Factory/Kick Natural Decay.zor\n"
    "Factory/Kick Starting Point.zor\n"
    "Factory/Kick Super Tight.zor\n"
    "Factory/Snare Natural Decay.zor\n"
    "Factory/Snare Starting Point.zor\n"
    "Factory/Snare Super Tight.zor\n"
    "Factory/Toms Natural Decay.zor\n"
    "Factory/Toms Starting Point.zor\n"
    "Factory/Toms Super Tight.zor\n";

constexpr std::array<const char*, 10> factoryNames {
    "Default", "Kick Natural Decay", "Kick Starting Point", "Kick Super Tight", "Snare Natural Decay",
    "Snare Starting Point", "Snare Super Tight", "Toms Natural Decay", "Toms Starting Point", "Toms Super Tight"
};

// The embedded bytes for a preset file name, found under the resource name that toResourceName
// derives ("Kick Natural Decay.zor" gives "Kick_Natural_Decay_zor"). An unknown name gives an
// empty block, so a comparison with a missing resource fails instead of reading through a null
// pointer.
juce::MemoryBlock embedded (const juce::String& fileName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (tavo::toResourceName (fileName).toRawUTF8(), size);
    return data == nullptr ? juce::MemoryBlock() : juce::MemoryBlock (data, (size_t) size);
}

// Raw bytes, not text, so the comparison with the embedded data is exact. A missing file gives an
// empty block.
juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

/** Writes text as it stands (File::replaceWithText would turn every line end into CR LF). */
bool writeText (const juce::File& file, const juce::String& text)
{
    // The two false flags ask for no wide encoding and no byte-order header, so the file holds
    // exactly the bytes of the text.
    return file.replaceWithText (text, false, false, nullptr);
}

juce::File marker (const juce::File& root)    { return root.getChildFile (tavo::shippedPresetMarkerName); }

//==============================================================================
TEST_F (PresetFixture, FreshInstallWritesTheFactoryPresetsAndTheMarker)
{
    // The root sits at a fixed place under the scoped home's .config folder, so no test touches
    // the real user's presets.
    const auto expectedRoot = juce::File (juce::String (home.getPath().string())).getChildFile (".config/Zorvik/TAVO/Presets");

    EXPECT_EQ (root(), expectedRoot);
    EXPECT_TRUE (presets().factoryFolder.isDirectory());
    EXPECT_TRUE (presets().userFolder.isDirectory());

    for (auto* name : factoryNames)
    {
        const auto file = presets().factoryFolder.getChildFile (juce::String (name) + ".zor");
        EXPECT_TRUE (file.existsAsFile()) << name;
        EXPECT_EQ (contentOf (file), embedded (file.getFileName())) << name;
    }

    EXPECT_EQ (marker (root()).loadFileAsString(), expectedMarker);
    // Exactly ten entries, so no leftover temporary file or extra folder sits beside the presets.
    EXPECT_EQ (presets().factoryFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 10);
}

TEST_F (PresetFixture, DeletedOrEditedFactoryPresetsAreRepairedAtTheNextConstruction)
{
    const auto deleted = presets().factoryFolder.getChildFile ("Kick Super Tight.zor");
    const auto edited  = presets().factoryFolder.getChildFile ("Snare Natural Decay.zor");

    ASSERT_TRUE (deleted.deleteFile());
    ASSERT_TRUE (writeText (edited, "<TAVOParams/>"));

    // Constructing a processor installs again. The deleted file is recreated and the edited one is
    // overwritten with the embedded bytes.
    const TAVOAPAudioProcessor next;

    EXPECT_EQ (contentOf (deleted), embedded ("Kick Super Tight.zor"));
    EXPECT_EQ (contentOf (edited), embedded ("Snare Natural Decay.zor"));
}

// Only the listed stale file goes. A file nobody listed, a listed user preset, a listed path that
// climbs out of Factory, and a listed entry that is a folder all survive.
TEST_F (PresetFixture, MarkerCleanUpDeletesOnlyListedShippedFiles)
{
    const auto stale       = root().getChildFile ("Factory/Old Preset.zor");
    const auto unlisted    = root().getChildFile ("Factory/Mine.zor");
    const auto userPreset  = root().getChildFile ("User/Old Preset.zor");
    const auto userFolder  = root().getChildFile ("Factory/Folder.zor");

    for (const auto& file : std::array<juce::File, 3> { stale, unlisted, userPreset })
        ASSERT_TRUE (writeText (file, "keep?"));

    ASSERT_TRUE (userFolder.createDirectory());
    // The stale entry ends in CR LF, so a match must ignore the CR. The following entries test a
    // listed user file, a ".." path and a folder.
    ASSERT_TRUE (writeText (marker (root()), expectedMarker + "Factory/Old Preset.zor\r\nUser/Old Preset.zor\n"
                                                "Factory/../User/Old Preset.zor\nFactory/Folder.zor\n"));

    const TAVOAPAudioProcessor next;

    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (unlisted.existsAsFile());
    EXPECT_TRUE (userPreset.existsAsFile());
    EXPECT_TRUE (userFolder.isDirectory());
    // After the cleanup the marker is rewritten to list only what the current table ships.
    EXPECT_EQ (marker (root()).loadFileAsString(), expectedMarker);
}

TEST_F (PresetFixture, AnInstallationThatFindsEverythingInPlaceWritesNothing)
{
    // Each instance installs again; when the shipped files and the marker already read right,
    // none of them is written (a write would show as a new modification time).
    const auto table = tavo::buildFactoryPresetTable();
    // Any fixed time works here: the check below only holds if no install step wrote to these
    // files.
    const juce::Time longAgo (2001, 0, 1, 12, 0);

    auto files = presets().factoryFolder.findChildFiles (juce::File::findFiles, false);
    files.add (marker (root()));

    for (const auto& file : files)
        ASSERT_TRUE (file.setLastModificationTime (longAgo)) << file.getFullPathName();

    // True means the installation succeeded even though it had nothing to do.
    EXPECT_TRUE (tavo::installShippedPresets (root(), table));

    for (const auto& file : files)
        EXPECT_EQ (file.getLastModificationTime(), longAgo) << file.getFileName() << " was written again";

    EXPECT_EQ (marker (root()).loadFileAsString(), expectedMarker);
    // The search is recursive, so no temporary file remains anywhere under the root.
    EXPECT_EQ (root().findChildFiles (juce::File::findFiles, true, "*.tmp").size(), 0);
}

TEST_F (PresetFixture, AFailedInstallationLosesNothing)
{
    const auto stale = root().getChildFile ("Factory/Old Preset.zor");
    ASSERT_TRUE (writeText (stale, "old"));

    const auto markerText = expectedMarker + "Factory/Old Preset.zor\n";
    ASSERT_TRUE (writeText (marker (root()), markerText));

    // A shipped preset whose data is missing.
    auto table = tavo::buildFactoryPresetTable();
    // An entry with no embedded resource behind it makes the whole installation return false.
    // Neither the stale file nor the old marker is touched, so the cleanup can still be done by a
    // later successful run.
    table.push_back ({ "Missing.zor", "Factory/Missing.zor" });

    EXPECT_FALSE (tavo::installShippedPresets (root(), table));
    EXPECT_TRUE (stale.existsAsFile());
    EXPECT_EQ (marker (root()).loadFileAsString(), markerText);

    // A shipped preset that cannot be written: a folder stands where the file goes.
    const auto blocked = root().getChildFile ("Factory/Toms Super Tight.zor");
    ASSERT_TRUE (blocked.deleteFile());
    // A folder holding a file now stands where a shipped preset goes, so writing that preset must
    // fail.
    ASSERT_TRUE (blocked.getChildFile ("inside.txt").create().wasOk());

    // The write failure is handled like the missing resource: the marker, the stale file and the
    // blocking folder's content all stay as they were.
    EXPECT_FALSE (tavo::installShippedPresets (root(), tavo::buildFactoryPresetTable()));
    EXPECT_TRUE (stale.existsAsFile());
    EXPECT_EQ (marker (root()).loadFileAsString(), markerText);
    EXPECT_TRUE (blocked.getChildFile ("inside.txt").existsAsFile());

    // Nothing is left behind by the failed writes.
    EXPECT_EQ (presets().factoryFolder.findChildFiles (juce::File::findFiles, false, "*.tmp").size(), 0);
}

TEST_F (PresetFixture, PresetPathsResolveInsideTheirFolders)
{
    const auto factoryDefault = presets().factoryFolder.getChildFile ("Default.zor");

    struct Case { const char* path; juce::File expected; };

    // Backslashes, doubled slashes, surrounding spaces and any case of ".zor" all resolve to one
    // file. A bare name is looked up in the folders, and a missing factory name still resolves to
    // its path. The user ~draft is built by concatenation because getChildFile treats a leading
    // tilde as a home path. A bare "~draft" with no such user file gives nothing, and "~/" stays
    // literal under the root. Escapes through "..", drive letters, empty paths and unknown top
    // folders give an empty File.
    const Case cases[] {
        { "Factory/Default",           factoryDefault },
        { "Factory\\Default.zor",      factoryDefault },
        { " /Factory//Default.ZOR ",   factoryDefault },
        { "Default",                   factoryDefault },
        { "Factory/Missing",           presets().factoryFolder.getChildFile ("Missing.zor") },
        { "User/~draft",               juce::File (presets().userFolder.getFullPathName() + "/~draft.zor") },
        { "~draft",                    {} },
        { "~/Default",                 juce::File (root().getFullPathName() + "/~/Default.zor") },
        { "../Presets/Factory/Default", {} },
        { "Factory/../../escape",      {} },
        { "C:/Factory/Default",        {} },
        { "",                          {} },
        { "Nowhere",                   {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (presets().resolvePresetFile (c.path).getFullPathName(), c.expected.getFullPathName()) << c.path;

    // A user preset wins over a factory preset of the same bare name.
    const auto userDefault = presets().userFolder.getChildFile ("Default.zor");
    ASSERT_TRUE (writeText (userDefault, "<TAVOParams/>"));
    // With both folders holding Default.zor, a bare name picks the user folder.
    EXPECT_EQ (presets().resolvePresetFile ("Default"), userDefault);

    const auto userDraft = juce::File (presets().userFolder.getFullPathName() + "/~draft.zor");
    ASSERT_TRUE (writeText (userDraft, "<TAVOParams/>"));
    // A bare tilde name does resolve once that user file exists.
    EXPECT_EQ (presets().resolvePresetFile ("~draft"), userDraft);
}

TEST_F (PresetFixture, LoadingByPathAppliesValuesAndTheLearnedProfile)
{
    setValue ("Tail", 300.0f);
    setValue ("Mode", 3.0f);

    ASSERT_TRUE (presets().loadPresetFile (presets().resolvePresetFile ("Factory/Kick Natural Decay")));

    // These are the values stored in the embedded Kick Natural Decay preset, checked within a
    // tolerance.
    EXPECT_NEAR (value ("Tail"), 499.99997f, 1.0e-3f);
    EXPECT_NEAR (value ("Debleed"), 19.76484489440918f, 1.0e-4f);
    EXPECT_NEAR (value ("Hold"), 221.8507995605469f, 1.0e-3f);
    EXPECT_EQ (value ("Mode"), 1.0f);
    EXPECT_EQ (value ("Threshold"), -24.0f);
    // Loading called the profile reader once and passed it mode 0. The profile node is not left
    // behind in the state tree.
    EXPECT_EQ (profileReads, 1);
    EXPECT_EQ (profileModeRead, std::optional<int> (0));
    EXPECT_FALSE (processor->apvts.state.getChildWithName ("LEARN_PROFILE").isValid());

    // "Default" has no profile: the reader is told there is none.
    ASSERT_TRUE (presets().loadPresetFile (presets().resolvePresetFile ("Factory/Default")));
    EXPECT_EQ (value ("Tail"), 100.0f);
    EXPECT_EQ (value ("Mode"), 0.0f);
    EXPECT_EQ (profileReads, 2);
    // The reader is still called, but with no mode.
    EXPECT_FALSE (profileModeRead.has_value());
}

TEST_F (PresetFixture, BadPresetFilesFailAndChangeNothing)
{
    // A file outside the preset folders. If the external entity were resolved, its "12.5" would
    // show up as Tail.
    const auto secret = juce::File (juce::String (home.getPath().string())).getChildFile ("secret.txt");
    ASSERT_TRUE (writeText (secret, "12.5"));

    // The first 400 bytes of a real preset: a valid start that breaks off mid-document.
    const auto kick = juce::String::fromUTF8 (static_cast<const char*> (embedded ("Kick Super Tight.zor").getData()), 400);

    // 100000 nested open tags that are never closed.
    const auto deep = "<TAVOParams>" + juce::String::repeatedString ("<a>", 100000);

    juce::String oversized ("<TAVOParams>");
    // More than a megabyte of spaces before one valid PARAM, so this file is well-formed and must
    // be refused for its size alone.
    oversized << juce::String::repeatedString (" ", 1024 * 1024) << "<PARAM id=\"Tail\" value=\"12.5\"/></TAVOParams>";

    struct Case { const char* what; juce::String text; };

    const Case cases[] {
        { "empty",           "" },
        { "not XML",         "this is not a preset" },
        { "truncated",       kick },
        { "foreign root",    "<TAVOStateV3_RESET><PARAM id=\"Tail\" value=\"12.5\"/></TAVOStateV3_RESET>" },
        { "internal entity", "<?xml version=\"1.0\"?><!DOCTYPE TAVOParams [<!ENTITY v \"12.5\">]>"
                             "<TAVOParams><PARAM id=\"Tail\" value=\"&v;\"/></TAVOParams>" },
        { "external entity", "<?xml version=\"1.0\"?><!DOCTYPE TAVOParams [<!ENTITY v SYSTEM \"" + secret.getFullPathName() + "\">]>"
                             "<TAVOParams><PARAM id=\"Tail\" value=\"&v;\"/></TAVOParams>" },
        { "deeply nested",   deep },
        { "oversized",       oversized },
    };

    const auto file = presets().userFolder.getChildFile ("Bad.zor");

    for (const auto& c : cases)
    {
        // Tail is reset before each case, so a load that wrongly applied a value would show as a
        // change from 300.
        setValue ("Tail", 300.0f);
        ASSERT_TRUE (writeText (file, c.text)) << c.what;

        EXPECT_FALSE (presets().loadPresetFile (file)) << c.what;
        EXPECT_EQ (value ("Tail"), 300.0f) << c.what;
    }

    // A missing file, a default File and a folder all fail as well. Across all these cases the
    // profile reader never runs.
    EXPECT_FALSE (presets().loadPresetFile (presets().userFolder.getChildFile ("Missing.zor")));
    EXPECT_FALSE (presets().loadPresetFile ({}));
    EXPECT_FALSE (presets().loadPresetFile (presets().userFolder));
    EXPECT_EQ (profileReads, 0);
}

TEST_F (PresetFixture, ParamValuesThatAreNotFiniteNumbersKeepTheLiveValue)
{
    setValue ("Tail", 300.0f);
    setValue ("Hold", 40.0f);
    setValue ("Debleed", 30.0f);
    setValue ("Out", -6.0f);
    setValue ("In", 3.0f);

    const auto liveTail = value ("Tail"), liveHold = value ("Hold"), liveDebleed = value ("Debleed"), liveOut = value ("Out");
    const auto file = presets().userFolder.getChildFile ("Odd.zor");
    // "1e999" is too large for a float, and "abc" is not a number. Only "In" and "Threshold" hold
    // finite values, and the isStateA attribute must not reach the state tree.
    ASSERT_TRUE (writeText (file, "<TAVOParams isStateA=\"1\">"
                                       "<PARAM id=\"Tail\" value=\"nan\"/>"
                                       "<PARAM id=\"Hold\" value=\"inf\"/>"
                                       "<PARAM id=\"Debleed\" value=\"abc\"/>"
                                       "<PARAM id=\"Out\" value=\"1e999\"/>"
                                       "<PARAM id=\"In\" value=\"-1.5e0\"/>"
                                       "<PARAM id=\"Threshold\" value=\"-12.5\"/>"
                                       "</TAVOParams>"));

    ASSERT_TRUE (presets().loadPresetFile (file));

    EXPECT_NEAR (value ("Tail"), liveTail, 1.0e-3f);
    EXPECT_NEAR (value ("Hold"), liveHold, 1.0e-3f);
    EXPECT_NEAR (value ("Debleed"), liveDebleed, 1.0e-3f);
    EXPECT_NEAR (value ("Out"), liveOut, 1.0e-3f);
    EXPECT_EQ (value ("In"), -1.5f);
    EXPECT_EQ (value ("Threshold"), -12.5f);
    EXPECT_FALSE (processor->apvts.state.hasProperty ("isStateA"));
}

// With HOME set to "/", the manager gets no preset folders and creates nothing under the root's
// .config. Every file operation then fails or returns empty.
TEST (PresetManagerWithoutHome, DoesNoFileWorkWithoutAnApplicationDataFolder)
{
    const ScopedHome home;
    const juce::File rootConfig ("/.config/Zorvik");
    const auto existedBefore = rootConfig.exists();

    ::setenv ("HOME", "/", 1);
    TAVOAPAudioProcessor processor;
    auto& presets = *processor.getPresetManager();

    EXPECT_EQ (presets.presetRoot, juce::File());
    EXPECT_EQ (presets.factoryFolder, juce::File());
    EXPECT_EQ (presets.userFolder, juce::File());
    EXPECT_EQ (rootConfig.exists(), existedBefore);
    EXPECT_EQ (presets.resolvePresetFile ("Factory/Default"), juce::File());
    EXPECT_TRUE (presets.listPresetFiles().isEmpty());

    juce::String path ("unchanged");
    // Code 2 is the same code a failed parent-folder creation returns, and the path out-parameter
    // is cleared.
    EXPECT_EQ (presets.saveUserPreset ("Mine", path).code, 2);
    EXPECT_TRUE (path.isEmpty());
    EXPECT_EQ (rootConfig.exists(), existedBefore);
}

// normalisePresetPath trims spaces, turns backslashes into slashes, collapses repeated slashes and
// drops the leading one. canonicalPresetPath also drops ".zor" in any case. toResourceName turns
// spaces and dots into underscores and puts an underscore before a leading digit.
TEST (PresetPaths, NormaliseCanonicaliseAndResourceNames)
{
    EXPECT_EQ (tavo::normalisePresetPath (" \\Factory\\\\Default.zor "), "Factory/Default.zor");
    EXPECT_EQ (tavo::normalisePresetPath ("///User////Mine"), "User/Mine");
    EXPECT_EQ (tavo::canonicalPresetPath ("Factory\\Default.zor"), "Factory/Default");
    EXPECT_EQ (tavo::canonicalPresetPath ("/Factory//Default.ZOR"), "Factory/Default");
    EXPECT_EQ (tavo::toResourceName ("Kick Natural Decay.zor"), "Kick_Natural_Decay_zor");
    EXPECT_EQ (tavo::toResourceName ("TAVO GRID.png"), "TAVO_GRID_png");
    EXPECT_EQ (tavo::toResourceName ("9 Lives.zor"), "_9_Lives_zor");
}

} // namespace
