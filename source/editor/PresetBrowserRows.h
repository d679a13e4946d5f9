#pragma once

#include "controls/dialogs/PresetCalloutRow.h"
#include "editor/TAVOAPAudioProcessorEditor.h"

#include <map>
#include <vector>

/*  The window's preset list and the rows of its preset browser, as plain functions of the list:
    the path tests, the sorted list from the store's paths, the grouping by folder, the call-out
    rows with the tick on the current preset, and the browser's height. Message thread only. */

/** True for a path in a folder other than "User" ("Factory/Default", "Factory/...", any other
    folder); false for a "User/" path in any letter case, a path without "/" and the empty path. */
bool isFactoryPresetPath (const juce::String& path);

/** True for "Factory/Default" in any letter case. */
bool isFactoryDefaultPath (const juce::String& path);

/** Splits at the first "/": false when there is none or it is the first or last character. */
bool splitPresetPath (const juce::String& path, juce::String& folder, juce::String& name);

/** The text after the last "/" of path; the whole path when it has none or ends with it. */
juce::String presetNameOfPath (const juce::String& path);

/** The list entries of the store's paths in natural order ("Kick 2" before "Kick 10"); never
    empty: an empty store gives the factory default alone. */
std::vector<PresetListEntry> makePresetList (const juce::StringArray& paths);

/** The position of path in list: an entry with exactly that path, else the first that equals it
    without regard to case, else -1. Linux file names are case-sensitive, so an exact match wins. */
int findPresetListIndex (const std::vector<PresetListEntry>& list, const juce::String& path);

/** The list grouped by folder for the browser. */
struct PresetBrowserGroups
{
    std::map<juce::String, std::vector<PresetListEntry>> folders;   // entries named "rest after first /"
    std::vector<PresetListEntry> rootEntries;                         // entries without a usable folder
};

PresetBrowserGroups buildPresetBrowserRows (const std::vector<PresetListEntry>& list);

/** The call-out rows: each folder with its header and presets, the loose user presets under a
    "USER" header, then the separator and the two action rows. currentPath gets the tick. */
std::vector<PresetCalloutRow> makePresetCalloutRows (const PresetBrowserGroups& groups, const juce::String& currentPath);

/** The browser's content height: the rows shown (a preset row only when its folder is open; an
    absent key counts as open), at most twelve of 28 px, plus an 8 px margin. */
int presetBrowserContentHeight (const std::vector<PresetCalloutRow>& rows,
                                const std::map<juce::String, bool>& folderOpenState);
