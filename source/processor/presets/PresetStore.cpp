// The preset store: listing the preset files, cleaning up user-typed names and saving user presets.

#include "processor/presets/PresetManager.h"
#include "processor/presets/PresetFileIO.h"

namespace
{

// Sanitised names are cut to this many characters and then trimmed again.
constexpr int maxPresetNameLength = 64;

// Any nonzero code marks a failure, because wasOk tests only for code 0.
PresetStoreResult failure (juce::int32 code, const char* message)
{
    return { code, message };
}

PresetStoreResult invalidName()              { return failure (1, "Invalid user preset name."); }
PresetStoreResult cannotCreateFolder()       { return failure (2, "Failed to create preset parent directory."); }

PresetStoreResult resultOf (tavo::presetio::WriteStatus status)
{
    using tavo::presetio::WriteStatus;

    // moveFailed and missingAfterMove share code 6 and differ only in their message.
    switch (status)
    {
        case WriteStatus::ok:                   return {};
        case WriteStatus::cannotCreateFolder:   return cannotCreateFolder();
        case WriteStatus::noWriteAccess:        return failure (3, "Write access denied for preset target.");
        case WriteStatus::cannotOpenTemporary:  return failure (4, "Failed to open temporary preset file.");
        case WriteStatus::writeFailed:          return failure (5, "Failed while writing temporary preset file.");
        case WriteStatus::moveFailed:           return failure (6, "Failed to replace preset target with temporary file.");
        case WriteStatus::missingAfterMove:     return failure (6, "Preset file missing after commit.");
    }

    // Reached only for a value outside the listed enumerators, which is reported as a write
    // failure.
    return failure (5, "Failed while writing temporary preset file.");
}

juce::String withoutTrailingSpacesAndDots (juce::String text)
{
    // The loop repeats, so "Kick . ." becomes "Kick".
    while (text.endsWithChar (' ') || text.endsWithChar ('.'))
        text = text.dropLastCharacters (1);

    return text;
}

bool isReservedDeviceName (const juce::String& name)
{
    // Only the part before the first dot is compared, without case, so "con.txt" and "Com1.backup"
    // are both reserved.
    const auto stem = name.toUpperCase().upToFirstOccurrenceOf (".", false, false);

    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;

    // A single digit from 1 to 9 is required, so "COM1" is reserved but "COM0" and "COM10" are
    // not.
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT"))
        && stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

//==============================================================================
juce::StringArray PresetManager::listPresetFiles() const
{
    juce::StringArray paths;

    if (presetRoot == juce::File() || ! presetRoot.isDirectory())
        return paths;

    // Symbolic links to folders are followed unless they lead back into a folder already listed.
    for (const auto& file : presetRoot.findChildFiles (juce::File::findFiles, true, "*.zor",
                                                       juce::File::FollowSymlinks::noCycles))
    {
        // The path is relative to presetRoot, so "Factory/Default.zor" becomes "Factory/Default"
        // once the extension is cut.
        auto path = file.getRelativePathFrom (presetRoot);
        const auto extension = path.lastIndexOf (".zor");

        if (extension >= 0)
            path = path.substring (0, extension);

        path = path.replaceCharacter ('\\', '/');

        // Files directly in the root have no "/" and are left out. Every listed path therefore
        // names a folder, the form resolvePresetFile resolves inside presetRoot.
        if (path.containsChar ('/'))
            paths.add (path);
    }

    // The true argument makes the sort ignore case.
    paths.sort (true);
    return paths;
}

juce::String PresetManager::sanitisePresetName (const juce::String& name)
{
    // Example: "  My:Kick..  .zor" gives "My:Kick..", then "My Kick..", and finally "My Kick".
    auto text = name.trim();

    if (text.endsWithIgnoreCase (".zor"))
        text = text.dropLastCharacters (4).trim();

    juce::String cleaned;

    for (auto c : text)
        cleaned << (c < 32 || juce::String ("\"*/:<>?\\|").containsChar (c) ? juce::String (" ")
                                                                              : juce::String::charToString (c));

    text = cleaned.trim();

    while (text.contains ("  "))
        text = text.replace ("  ", " ");

    text = withoutTrailingSpacesAndDots (text).trim();

    if (text.isEmpty() || text == "." || text == "..")
        return {};

    // Cutting to 64 characters can leave a trailing space or dot, so both are stripped again
    // afterwards.
    if (text.length() > maxPresetNameLength)
        text = text.substring (0, maxPresetNameLength).trim();

    text = withoutTrailingSpacesAndDots (text);

    // The reserved-name test runs on the final text, so truncation cannot turn a name into "CON"
    // after the check.
    if (isReservedDeviceName (text))
        return {};

    return text.trim();
}

PresetStoreResult PresetManager::saveUserPreset (const juce::String& name, juce::String& outPresetPath)
{
    // The output is cleared first, so a failure leaves it empty. On success it gets the
    // extensionless "User/<name>" form that resolvePresetFile accepts.
    outPresetPath = {};
    const auto clean = sanitisePresetName (name);

    if (clean.isEmpty())
        return invalidName();

    auto result = writeUserPresetFile (clean);

    if (result.wasOk())
        outPresetPath = "User/" + clean;

    return result;
}

PresetStoreResult PresetManager::writeUserPresetFile (const juce::String& name)
{
    // The name is sanitised again because this method is public and may be called with raw text.
    // An empty userFolder means no application-data folder was found.
    const auto clean = sanitisePresetName (name);

    if (clean.isEmpty())
        return invalidName();

    if (userFolder == juce::File())
        return cannotCreateFolder();

    // Joined literally, so that a name such as "~draft" stays inside the user folder.
    const auto target = tavo::presetio::childFileLiterally (userFolder, clean + ".zor");

    if (target == juce::File())
        return invalidName();

    return writePresetFileAtomically (target);
}

PresetStoreResult PresetManager::prepareTargetFile (const juce::File& target) const
{
    return resultOf (tavo::presetio::prepareFolderFor (target));
}

PresetStoreResult PresetManager::writePresetFileAtomically (const juce::File& target)
{
    // Folder creation and the write-access check come first, and their failure codes (2 or 3) are
    // returned unchanged.
    if (auto prepared = prepareTargetFile (target); ! prepared.wasOk())
        return prepared;

    auto state = apvts.copyState();
    // isStateA is removed to match loadPresetFile, which strips it on the way in.
    state.removeProperty ("isStateA", nullptr);

    const auto xml = state.createXml();

    if (xml == nullptr)
        return failure (7, "Could not serialise preset state.");

    // The callback may add to the XML before it is serialised, for example the learned profile
    // that loading hands back through the read callback.
    if (writeCallback)
        writeCallback (*xml);

    juce::MemoryOutputStream text;
    xml->writeTo (text);

    constexpr size_t writeBufferSize = 32768;
    return resultOf (tavo::presetio::writeThroughTemporary (target, text.getData(), text.getDataSize(), writeBufferSize));
}
