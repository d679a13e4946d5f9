#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/**
    Runs a check on the message thread at a steady rate, from construction to destruction.

    The audio thread must not post messages (posting takes the message queue's lock and may grow
    it), so whatever it has to tell the message thread it leaves in atomic flags, and a poller
    picks them up. The check should be cheap when there is nothing to do.
*/
class MessageThreadPoller : private juce::Timer
{
public:
    MessageThreadPoller (std::function<void()> checkToRun, int intervalMs)
        : check (std::move (checkToRun))
    {
        startTimer (intervalMs);
    }

    ~MessageThreadPoller() override
    {
        stopTimer();
    }

private:
    void timerCallback() override
    {
        check();
    }

    const std::function<void()> check;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPoller)
};
