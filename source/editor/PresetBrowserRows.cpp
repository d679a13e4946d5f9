/*
 * Turns the preset store's relative paths into the window's sorted preset list, and then into the
 * rows of the preset browser's call-out. makePresetList sorts the flat list.
 * buildPresetBrowserRows groups it by the text before the first slash. makePresetCalloutRows lays
 * the groups out as headers and preset rows, then adds a separator, a save row and a delete row.
 * presetBrowserContentHeight sizes the call-out from those rows and the folders' open states.
 */
#include "editor/PresetBrowserRows.h"

#include <algorithm>

namespace
{
    const juce::String defaultPresetPath { "Factory/Default" };

    constexpr int rowHeight = 28;
    constexpr int maxVisibleRows = 12;
    constexpr int heightMargin = 8;

    /** Natural order of the lower-cased texts: runs of digits compare by value. */
    bool naturallyBefore (const juce::String& a, const juce::String& b)
    {
        return a.toLowerCase().compareNatural (b.toLowerCase()) < 0;
    }

    void sortByPath (std::vector<PresetListEntry>& entries)
    {
        // The sort is stable, so paths that differ only in case, such as "Kick" and "kick", keep
        // the order they arrived in.
        std::stable_sort (entries.begin(), entries.end(),
                          [] (const auto& a, const auto& b) { return naturallyBefore (a.path, b.path); });
    }

    void appendPresetRows (std::vector<PresetCalloutRow>& rows, const std::vector<PresetListEntry>& entries,
                           const juce::String& currentPath)
    {
        // A row is ticked only on an exact, case-sensitive match with currentPath, so "user/kick"
        // is not ticked for "User/Kick".
        for (const auto& entry : entries)
            rows.push_back ({ PresetCalloutRow::preset, entry.path, entry.name, entry.path == currentPath, entry.isFactory });
    }
} // namespace

//==============================================================================
bool isFactoryPresetPath (const juce::String& path)
{
    // Backslashes count as separators here, so "Drums\Kick" is a factory path, while
    // splitPresetPath finds no folder in it.
    const auto p = path.trim().replaceCharacter ('\\', '/');
    return p.containsChar ('/') && ! p.substring (0, 5).equalsIgnoreCase ("User/");
}

bool isFactoryDefaultPath (const juce::String& path)
{
    return path.equalsIgnoreCase (defaultPresetPath);
}

bool splitPresetPath (const juce::String& path, juce::String& folder, juce::String& name)
{
    const auto slash = path.indexOfChar ('/');

    // slash is -1 when there is none and 0 for a leading slash; "Factory/Kits/Kick" gives folder
    // "Factory" and name "Kits/Kick".
    if (slash <= 0 || slash == path.length() - 1)
        return false;

    folder = path.substring (0, slash);
    name = path.substring (slash + 1);
    return true;
}

juce::String presetNameOfPath (const juce::String& path)
{
    const auto slash = path.lastIndexOfChar ('/');

    if (slash < 0 || slash == path.length() - 1)
        return path;

    return path.substring (slash + 1);
}

std::vector<PresetListEntry> makePresetList (const juce::StringArray& paths)
{
    std::vector<PresetListEntry> list;
    list.reserve ((size_t) paths.size());

    for (const auto& path : paths)
        list.push_back ({ path, presetNameOfPath (path), isFactoryPresetPath (path) });

    // The case-insensitive natural order of compareNatural's default.
    std::stable_sort (list.begin(), list.end(),
                      [] (const auto& a, const auto& b) { return a.path.compareNatural (b.path) < 0; });

    if (list.empty())
        list.push_back ({ defaultPresetPath, "Default", true });

    return list;
}

int findPresetListIndex (const std::vector<PresetListEntry>& list, const juce::String& path)
{
    // The full exact pass comes first because one case-insensitive pass would return "User/kick"
    // at 0 for "User/Kick", even with the exact entry at 1.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].path == path)
            return (int) i;

    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].path.equalsIgnoreCase (path))
            return (int) i;

    return -1;
}

//==============================================================================
PresetBrowserGroups buildPresetBrowserRows (const std::vector<PresetListEntry>& list)
{
    // The names of the factory presets: a loose preset named like one of them stays hidden.
    juce::StringArray factoryNames;

    for (const auto& entry : list)
        if (entry.isFactory && entry.path.containsChar ('/'))
            if (const auto name = entry.path.fromFirstOccurrenceOf ("/", false, false); name.isNotEmpty())
                factoryNames.addIfNotAlreadyThere (name, true);

    PresetBrowserGroups groups;

    for (const auto& entry : list)
    {
        juce::String folder, name;

        // A folder entry takes the text after the first slash as its name, not the list's last
        // segment; an entry that cannot be split goes to the root unless it matches a factory name
        // in any case.
        if (splitPresetPath (entry.path, folder, name))
            groups.folders[folder].push_back ({ entry.path, name, entry.isFactory });
        else if (! factoryNames.contains (entry.path, true))
            groups.rootEntries.push_back (entry);
    }

    for (auto& folder : groups.folders)
        sortByPath (folder.second);

    sortByPath (groups.rootEntries);
    return groups;
}

std::vector<PresetCalloutRow> makePresetCalloutRows (const PresetBrowserGroups& groups, const juce::String& currentPath)
{
    std::vector<juce::String> folderNames;

    for (const auto& folder : groups.folders)
        folderNames.push_back (folder.first);

    // std::map orders its keys case-sensitively, so the folder names are sorted again in natural,
    // case-insensitive order, putting "Kit 2" before "Kit 10".
    std::stable_sort (folderNames.begin(), folderNames.end(), naturallyBefore);

    std::vector<PresetCalloutRow> rows;

    for (const auto& folderName : folderNames)
    {
        rows.push_back ({ PresetCalloutRow::folderHeader, folderName, folderName.toUpperCase(), false, false });
        appendPresetRows (rows, groups.folders.at (folderName), currentPath);
    }

    // Loose presets in the preset root are user presets; they share the open state of "User".
    std::vector<PresetListEntry> userEntries;

    // A root entry whose path still holds a slash after trimming and backslash conversion, such as
    // "/x" or "Drums\Kick", counts as factory and gets no row.
    for (const auto& entry : groups.rootEntries)
        if (! isFactoryPresetPath (entry.path))
            userEntries.push_back (entry);

    if (! userEntries.empty())
    {
        rows.push_back ({ PresetCalloutRow::folderHeader, "User", "USER", false, false });
        appendPresetRows (rows, userEntries, currentPath);
    }

    rows.push_back ({ PresetCalloutRow::separator, {}, {}, false, false });
    rows.push_back ({ PresetCalloutRow::saveAction, {}, {}, false, false });
    rows.push_back ({ PresetCalloutRow::deleteAction, {}, {}, false, false });
    return rows;
}

int presetBrowserContentHeight (const std::vector<PresetCalloutRow>& rows,
                                const std::map<juce::String, bool>& folderOpenState)
{
    int visibleRows = 0;
    bool folderOpen = true;

    for (const auto& row : rows)
    {
        if (row.kind == PresetCalloutRow::folderHeader)
        {
            const auto found = folderOpenState.find (row.folderKey());
            folderOpen = found == folderOpenState.end() || found->second;
        }

        // Preset rows before any header count as open; headers, the separator and the action rows
        // always count, even after a closed folder.
        if (row.kind != PresetCalloutRow::preset || folderOpen)
            ++visibleRows;
    }

    // Two headers, five open presets and the three closing rows give 10 × 28 + 8 = 288; twenty
    // rows are capped at 12 × 28 + 8 = 344.
    return std::min (visibleRows * rowHeight, maxVisibleRows * rowHeight) + heightMargin;
}
