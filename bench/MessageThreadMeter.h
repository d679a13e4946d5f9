#pragma once

// What the message thread spends while its loop runs: its own CPU time and the times it woke up.

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <atomic>

#include <sys/resource.h>
#include <time.h>

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace tavo::bench
{

/** Runs the message loop on this (the message) thread until `finished` reads true, waiting for
    each message as a host's loop does. Whoever sets `finished` posts a message afterwards so
    that the loop sees it. Reports the thread's CPU time and wake-ups per second of `seconds`. */
class MessageThreadMeter
{
public:
    void runUntil (const std::atomic<bool>& finished)
    {
        const auto waitsBefore = threadWaits();
        const auto cpuBefore = threadCpuSeconds();

        while (! finished.load (std::memory_order_acquire))
            juce::dispatchNextMessageOnSystemQueue (false);

        cpuSeconds = threadCpuSeconds() - cpuBefore;
        waits = threadWaits() - waitsBefore;
    }

    void report (benchmark::State& state, double seconds) const
    {
        state.SetIterationTime (cpuSeconds);
        state.counters["core_percent"] = 100.0 * cpuSeconds / seconds;
        state.counters["wakeups_per_s"] = static_cast<double> (waits) / seconds;
    }

private:
    static double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
    }

    /** The times this thread gave up the processor to wait, each one a wake-up when it runs again. */
    static long threadWaits()
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    }

    double cpuSeconds = 0.0;
    long waits = 0;
};

} // namespace tavo::bench
