#pragma once

#include <juce_core/juce_core.h>

/** What the engine tells the editor about learning; published by the audio thread. */
struct LearnStatus
{
    bool learning = false;
    bool hasProfile = false;
    int hits = 0;
    float seconds = 0.0f;
    int mode = 0;
    float confidencePercent = 0.0f;
};

/** Values of the learn mailbox the editor writes and the engine takes. */
enum LearnCommand : int
{
    learnCommandNone  = 0,
    learnCommandStart = 1,
    learnCommandStop  = 2,
    learnCommandClear = 3
};
