/*
 * Puts the factory presets, which ship as embedded binary resources, into a Presets folder under
 * the user's application data, turns preset paths into files, and loads preset files into the
 * processor's parameter tree. The constructor picks and creates the folders. The first manager in
 * the process then rewrites every factory file unconditionally, and every manager runs
 * installShippedPresets afterwards. That call rewrites only files whose bytes differ, deletes the
 * shipped files the previous marker listed that the table no longer holds, and rewrites the
 * marker. Loading runs readPresetXml, a type check, PARAM repair, the read callback, LEARN_PROFILE
 * removal and then replaceState, in that order.
 */
#include "processor/presets/PresetManager.h"
#include "processor/presets/PresetFileIO.h"

#include <BinaryData.h>

#include <atomic>

namespace tavo
{
namespace
{

// The FileOutputStream buffer sizes handed to writeThroughTemporary: presets and the marker use
// the larger one, and the once-per-process resource writes use the smaller.
constexpr size_t presetWriteBufferSize = 32768;
constexpr size_t resourceWriteBufferSize = 8192;

/** Set by the first preset manager of the process, which rewrites every factory file once. */
std::atomic<bool> embeddedPresetsWritten { false };

// A single replace pass is not enough: "a///b" becomes "a//b" on the first pass and "a/b" on the
// second, so the loop repeats until no "//" is left.
juce::String collapseDoubleSlashes (juce::String text)
{
    while (text.contains ("//"))
        text = text.replace ("//", "/");

    return text;
}

// Removes every leading "/", so "//Factory/X" becomes "Factory/X" and stays relative to the preset
// root.
juce::String dropLeadingSlashes (const juce::String& text)
{
    return text.trimCharactersAtStart ("/");
}

/** A shipped preset path the installer may write or delete: inside a folder, never under "User/". */
bool isInstallablePath (const juce::String& path)
{
    // A path needs at least one "/", so a bare name never lands directly in the root. Any "..",
    // even inside a name, rejects it, as do ":" and a trailing "/". The "User/" test ignores case,
    // so "user/X" is never written or deleted either.
    return path.isNotEmpty() && path.containsChar ('/') && ! path.endsWithChar ('/')
        && ! path.contains ("..") && ! path.containsChar (':')
        && ! path.startsWithIgnoreCase ("User/");
}

/** The embedded data for fileName: by resource name, else by original file name. */
juce::MemoryBlock findShippedData (const juce::String& fileName)
{
    // It looks up by the name toResourceName produces first. The loop below runs only while that
    // failed, and stops as soon as a matching original file name yields data. A size of zero or
    // less counts as missing.
    int size = 0;
    auto* data = BinaryData::getNamedResource (toResourceName (fileName).toRawUTF8(), size);

    for (int i = 0; (data == nullptr || size <= 0) && i < BinaryData::namedResourceListSize; ++i)
        if (fileName == BinaryData::originalFilenames[i])
            data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);

    if (data == nullptr || size <= 0)
        return {};

    return { data, (size_t) size };
}

bool holdsExactly (const juce::File& file, const juce::MemoryBlock& data)
{
    // Comparing sizes first rejects most changed files without reading them.
    if (! file.existsAsFile() || file.getSize() != (juce::int64) data.getSize())
        return false;

    juce::MemoryBlock content;
    return file.loadFileAsData (content) && content == data;
}

// A missing or oversized marker gives an empty list, so the cleanup step then deletes nothing.
// Blank lines fail isInstallablePath later and are ignored.
juce::StringArray readMarker (const juce::File& presetRoot)
{
    const auto marker = presetRoot.getChildFile (shippedPresetMarkerName);

    if (! marker.existsAsFile() || marker.getSize() > presetio::maxPresetFileBytes)
        return {};

    return juce::StringArray::fromLines (marker.loadFileAsString());
}

/** A "PARAM" whose value is not a finite number takes the parameter's live value instead, so the
    parameter neither takes NaN, infinity or a text it would read as 0, nor falls back to its
    default (which is what a missing "PARAM" does). Such a PARAM of an unknown parameter goes. */
void replaceUnusableParamValues (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& apvts)
{
    // The loop counts down so that removeChild(i) shifts only children that have already been
    // visited.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        auto child = tree.getChild (i);

        // It skips anything that is not a PARAM, a PARAM without a value, and one whose value is
        // already a finite number.
        if (! child.hasType ("PARAM") || ! child.hasProperty ("value")
            || presetio::isFiniteNumberText (child.getProperty ("value").toString()))
            continue;

        // getRawParameterValue gives null for an id the state does not know, and that PARAM is
        // dropped.
        if (auto* live = apvts.getRawParameterValue (child.getProperty ("id").toString()))
            child.setProperty ("value", (double) live->load(), nullptr);
        else
            tree.removeChild (i, nullptr);
    }
}

} // namespace

//==============================================================================
juce::String normalisePresetPath (const juce::String& path)
{
    // Backslashes become "/" before leading slashes are dropped, so " \Factory\\Default " gives
    // "/Factory//Default", then "Factory//Default", then "Factory/Default".
    return collapseDoubleSlashes (dropLeadingSlashes (path.trim().replaceCharacter ('\\', '/')));
}

juce::String canonicalPresetPath (const juce::String& path)
{
    auto text = path.trim().replaceCharacter ('\\', '/');

    // The extension is matched in any case and the rest is trimmed again, so "Default .ZOR" gives
    // "Default".
    if (text.endsWithIgnoreCase (".zor"))
        text = text.dropLastCharacters (4).trim();

    return collapseDoubleSlashes (dropLeadingSlashes (text));
}

juce::String toResourceName (const juce::String& fileName)
{
    juce::String name;

    // Each ASCII letter or digit is kept and every other character becomes "_". A leading digit
    // gets a "_" prefix, so "3 Band.zor" gives "_3_Band_zor".
    for (auto c : fileName)
        name << (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128 ? juce::String::charToString (c) : "_");

    return name.isNotEmpty() && juce::CharacterFunctions::isDigit (name[0]) ? "_" + name : name;
}

std::vector<ShippedPreset> buildFactoryPresetTable()
{
    static constexpr const char* names[] {
        "Default",
        "Kick Natural Decay", "Kick Starting Point", "Kick Super Tight",
        "Snare Natural Decay", "Snare Starting Point", "Snare Super Tight",
        "Toms Natural Decay", "Toms Starting Point", "Toms Super Tight"
    };

    std::vector<ShippedPreset> table;

    // Each entry is "<name>.zor" as its file name and "Factory/<name>.zor" as its path below the
    // root.
    for (auto* name : names)
        table.push_back ({ juce::String (name) + ".zor", "Factory/" + juce::String (name) + ".zor" });

    return table;
}

bool writeFileAtomically (const juce::File& target, const void* data, size_t size)
{
    // Null or empty data is refused. As a result an empty marker text is never written, and
    // installShippedPresets then returns false. The size comparison after the write confirms that
    // every byte arrived.
    if (data == nullptr || size == 0)
        return false;

    return presetio::writeThroughTemporary (target, data, size, presetWriteBufferSize) == presetio::WriteStatus::ok
        && target.getSize() == (juce::int64) size;
}

// Unlike findShippedData, this looks only by resource name, with no fallback to original file
// names. It writes without first comparing with what is on disk.
bool installEmbeddedResourceFile (const juce::String& fileName, const juce::File& target)
{
    int size = 0;
    auto* data = BinaryData::getNamedResource (toResourceName (fileName).toRawUTF8(), size);

    if (data == nullptr || size <= 0)
        return false;

    return presetio::writeThroughTemporary (target, data, (size_t) size, resourceWriteBufferSize) == presetio::WriteStatus::ok;
}

bool installShippedPresets (const juce::File& presetRoot, const std::vector<ShippedPreset>& table)
{
    if (presetRoot == juce::File())
        return false;

    if (! presetRoot.isDirectory() && ! presetRoot.createDirectory().wasOk())
        return false;

    if (! presetRoot.hasWriteAccess())
        return false;

    // The previous marker is read before anything is written, so it still lists the earlier
    // installation's files.
    const auto previous = readMarker (presetRoot);
    juce::StringArray current;
    auto failures = 0;

    for (const auto& entry : table)
    {
        const auto path = normalisePresetPath (entry.relativePath);

        if (! isInstallablePath (path))
        {
            ++failures;
            continue;
        }

        // The path is counted as current before its data is checked. A path that then fails still
        // makes the whole call return false before any cleanup.
        current.addIfNotAlreadyThere (path);

        const auto data = findShippedData (entry.fileName);
        const auto target = presetio::childFileLiterally (presetRoot, path);

        if (data.isEmpty() || target == juce::File())
        {
            ++failures;
            continue;
        }

        // An identical file is left alone, so a construction with nothing to change does no
        // writes.
        if (holdsExactly (target, data))
            continue;

        // The file is read back after the write, and only a byte-for-byte match counts as
        // installed.
        if (presetio::writeThroughTemporary (target, data.getData(), data.getSize(), presetWriteBufferSize) != presetio::WriteStatus::ok
            || ! holdsExactly (target, data))
            ++failures;
    }

    // Only a complete installation may clean up: a partial one must not lose anything.
    if (failures > 0)
        return false;

    auto deletionFailures = 0;

    for (const auto& line : previous)
    {
        const auto path = normalisePresetPath (line);

        // Only installable paths that were dropped from the table are deleted, so nothing under
        // "User/" is ever touched. childFileLiterally keeps each deletion inside presetRoot.
        if (! isInstallablePath (path) || current.contains (path))
            continue;

        const auto stale = presetio::childFileLiterally (presetRoot, path);

        // A stale file that is already gone is not a failure.
        if (stale != juce::File() && stale.existsAsFile() && ! stale.deleteFile())
            ++deletionFailures;
    }

    if (deletionFailures > 0)
        return false;

    // Sorting makes the marker text independent of table order, so an unchanged installation
    // produces identical bytes and the comparison below skips the write.
    current.sortNatural();
    const auto markerText = current.isEmpty() ? juce::String() : current.joinIntoString ("\n") + "\n";
    const auto markerFile = presetRoot.getChildFile (shippedPresetMarkerName);

    // Every instance gets here, so a marker that already reads right is left alone like the
    // presets above: rewriting it would make each construction wait for the disk.
    if (markerText.isNotEmpty()
        && holdsExactly (markerFile, juce::MemoryBlock (markerText.toRawUTF8(), markerText.getNumBytesAsUTF8())))
        return true;

    return writeFileAtomically (markerFile, markerText.toRawUTF8(), markerText.getNumBytesAsUTF8());
}

} // namespace tavo

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state, const juce::String& productName)
    : apvts (state),
      stateType (state.state.getType())
{
    const auto base = getApplicationDataFolder();

    // Without an application-data folder there is nowhere safe to put presets: do no file work.
    if (base == juce::File())
        return;

    // presetRoot sits three levels below the application-data folder, with productName as the
    // middle level, and Factory and User are its children.
    presetRoot    = base.getChildFile ("Zorvik").getChildFile (productName).getChildFile ("Presets");
    factoryFolder = presetRoot.getChildFile ("Factory");
    userFolder    = presetRoot.getChildFile ("User");

    // The results are ignored here: installShippedPresets checks the root again, and later writes
    // go through prepareFolderFor.
    presetRoot.createDirectory();
    factoryFolder.createDirectory();
    userFolder.createDirectory();

    const auto table = tavo::buildFactoryPresetTable();

    // compare_exchange_strong succeeds only for the first caller in the process. Later managers
    // rely on the compare-before-write in installShippedPresets instead of rewriting every file.
    if (auto expected = false; tavo::embeddedPresetsWritten.compare_exchange_strong (expected, true))
        for (const auto& entry : table)
            tavo::installEmbeddedResourceFile (entry.fileName, factoryFolder.getChildFile (entry.fileName));

    tavo::installShippedPresets (presetRoot, table);
}

juce::File PresetManager::getApplicationDataFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    // An empty path or a root folder gives no data folder.
    if (folder.getFullPathName().isEmpty() || folder.isRoot())
        return {};

    // Never a folder directly in the file-system root, as an empty or "/" home would give.
    const auto parent = folder.getParentDirectory();

    // For example, a folder at "/x" has the root as its parent and is rejected. So is a folder
    // whose parent is not a directory.
    if (parent.isRoot() || ! parent.isDirectory())
        return {};

    return folder;
}

// Both callbacks are replaced together. An empty function turns that hook off, because loading and
// saving test each callback before calling it.
void PresetManager::setCallbacks (std::function<void (juce::XmlElement&)> newWriteCallback,
                                  std::function<void (const juce::XmlElement&)> newReadCallback)
{
    writeCallback = std::move (newWriteCallback);
    readCallback  = std::move (newReadCallback);
}

juce::File PresetManager::resolvePresetFile (const juce::String& presetPath) const
{
    // Canonicalising first makes "Factory/Default.zor", "/Factory//Default" and "Factory\Default"
    // give the same key.
    const auto key = tavo::canonicalPresetPath (presetPath);

    if (presetRoot == juce::File() || key.isEmpty() || key.startsWithChar ('/')
        || key.contains ("..") || key.containsChar (':'))
        return {};

    // A bare name is returned only when the file exists. A path with "/" returns its file even
    // when it is missing, and loadPresetFile checks that.
    if (! key.containsChar ('/'))
    {
        // A bare name: a user preset wins over a factory preset of the same name.
        for (const auto& folder : { userFolder, factoryFolder })
        {
            const auto file = tavo::presetio::childFileLiterally (folder, key + ".zor");

            if (file != juce::File() && file.existsAsFile())
                return file;
        }

        return {};
    }

    return tavo::presetio::childFileLiterally (presetRoot, key + ".zor");
}

bool PresetManager::loadPresetFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return false;

    const auto xml = tavo::presetio::readPresetXml (file);

    if (xml == nullptr)
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);

    // The root type must match the processor's state type, so XML saved by other code is refused.
    if (! tree.isValid() || ! tree.hasType (stateType))
        return false;

    // Dropping isStateA keeps a preset from changing that property of the live state.
    tree.removeProperty ("isStateA", nullptr);
    tavo::replaceUnusableParamValues (tree, apvts);

    // The callback gets the parsed XML as read, LEARN_PROFILE included. It does not see the PARAM
    // repairs made to the tree.
    if (readCallback)
        readCallback (*xml);

    // The learned profile reaches the processor only through the callback, never through
    // replaceState.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType ("LEARN_PROFILE"))
            tree.removeChild (i, nullptr);

    apvts.replaceState (tree);
    return true;
}
