#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
    // Part of JUCE's Linux event loop; the plug-in is built without modal loops, so tests pump
    // the message queue through it directly.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace tavo::test
{

/** Delivers the messages that are waiting, for up to the given time. */
inline void pumpMessages (int milliseconds = 30)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Delivers the messages that are waiting right now, without waiting for more. */
inline void deliverPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}
}

/** Pumps messages until the condition holds or the time has passed (generous by default: under
    the sanitizers a busy window delivers its timer messages late). */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition() && juce::Time::getMillisecondCounter() < end)
        pumpMessages (5);

    return condition();
}

} // namespace tavo::test
