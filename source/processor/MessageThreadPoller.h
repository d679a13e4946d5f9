#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/**
    Runs a check on the message thread at a steady rate, between start() and stop().

    The audio thread must not post messages (posting takes the message queue's lock and may grow
    it), so whatever it has to tell the message thread it leaves in atomic flags, and a poller
    picks them up. The check should be cheap when there is nothing to do.

    The owner starts the poller as the last step of its constructor and stops it as the first step
    of its destructor: a host may build or destroy the owner off the message thread, and the check
    must never run on a half-built or half-destroyed owner.
*/
class MessageThreadPoller : private juce::Timer
{
public:
    explicit MessageThreadPoller (std::function<void()> checkToRun)
        : check (std::move (checkToRun))
    {
    }

    ~MessageThreadPoller() override
    {
        stopTimer();
    }

    void start (int intervalMs)     { startTimer (intervalMs); }
    void stop()                     { stopTimer(); }
    bool isRunning() const noexcept { return isTimerRunning(); }

    /** For a caller on the message thread that is awake for something else (a window's frame):
        runs the check now when the last one is at least `minimumGapMs` old, and starts the
        interval again from here. While such calls come more often than the interval, the timer
        never wakes the thread by itself. Nothing while the poller is stopped. */
    void checkInPassing (int minimumGapMs)
    {
        if (! isTimerRunning())
            return;

        const auto now = juce::Time::getMillisecondCounter();

        if (now - lastCheckMs < static_cast<juce::uint32> (minimumGapMs))
            return;

        startTimer (getTimerInterval());
        runCheck (now);
    }

private:
    void timerCallback() override
    {
        runCheck (juce::Time::getMillisecondCounter());
    }

    void runCheck (juce::uint32 now)
    {
        lastCheckMs = now;
        check();
    }

    const std::function<void()> check;
    juce::uint32 lastCheckMs = 0;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPoller)
};
