#pragma once

#include <juce_core/juce_core.h>

/** One row of the preset call-out list: a folder header, a preset, the separator or one of the
    two action rows. */
struct PresetCalloutRow
{
    static constexpr juce::int32 folderHeader = 0;
    static constexpr juce::int32 preset = 1;
    static constexpr juce::int32 separator = 2;
    static constexpr juce::int32 saveAction = 3;        // "Save Preset"
    static constexpr juce::int32 deleteAction = 4;      // "Delete Current Preset"

    juce::int32 kind = folderHeader;
    juce::String key;           // a header's folder key; a preset's relative path; empty otherwise
    juce::String label;         // a header's folder name in upper case; a preset's name
    bool isCurrent = false;     // the preset of the active slot
    bool isFactory = false;     // carried for the owner, not drawn

    /** The key a header's open flag is stored under: its key, or its label when the key is empty. */
    const juce::String& folderKey() const noexcept     { return key.isNotEmpty() ? key : label; }
};
