#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/**
    The copied state of an A/B slot, shared by every window of the process, so that a state copied
    in one plug-in instance can be pasted into another instance of the same library.

    Every read and write of the fields holds the lock, and only for copies of them. Empty until the
    first copy.
*/
struct StateClipboard
{
    juce::CriticalSection lock;
    juce::MemoryBlock stateBlob;             // the slot state, in binary XML; empty until the first copy
    juce::String presetPath;                 // the copied slot's preset path, trimmed
    bool dirty = false;                      // the copied slot's modified flag
    bool hasBaseline = false;                // whether the copied slot had a baseline
    std::vector<float> baselineValues;       // its 13 baseline values, normalised, in tracked order
};
