/*
 * Bounds how long a test program may take to end: startShutdownWatchdog stores the main thread,
 * the time and the exit code in file-static state, installs a SIGUSR2 handler that prints the
 * interrupted thread's stack, and starts a detached thread. That thread sleeps the given time,
 * signals the main thread so its stack reaches stderr, waits a second, then ends the process with
 * _exit and the stored code.
 */
#include "ShutdownWatchdog.h"

#include <csignal>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

namespace tavo::test
{

namespace
{
    // Plain static data: the watchdog thread still runs while static destructors do.
    struct WatchdogState
    {
        pthread_t mainThread;
        int seconds;
        int exitCode;
    };

    WatchdogState state;

    void writeText (const char* text)
    {
        [[maybe_unused]] const auto written = ::write (STDERR_FILENO, text, std::strlen (text));
    }

    void sleepFor (int seconds)
    {
        timespec remaining { seconds, 0 };

        // An interrupted nanosleep leaves the time still to wait in remaining, so the loop
        // finishes the full wait.
        while (::nanosleep (&remaining, &remaining) != 0) {}
    }

    extern "C" void printMainThreadStack (int)
    {
        void* frames[64];
        const auto count = ::backtrace (frames, 64);
        writeText ("shutdown watchdog: the main thread stands at\n");
        ::backtrace_symbols_fd (frames, count, STDERR_FILENO);
    }

    extern "C" void* watch (void*)
    {
        sleepFor (state.seconds);

        writeText ("shutdown watchdog: the program did not end within its time after the last test\n");
        ::pthread_kill (state.mainThread, SIGUSR2);
        // Gives the main thread's handler time to write its stack before the process ends.
        sleepFor (1);
        ::_exit (state.exitCode);
    }
}

void startShutdownWatchdog (int seconds, int exitCode)
{
    // Loads the unwinder now: the signal handler must not be the first to need it.
    void* frame[1];
    ::backtrace (frame, 1);

    // Filled before the thread is created, since watch reads it without a lock.
    state = { ::pthread_self(), seconds, exitCode };

    struct sigaction action {};
    action.sa_handler = printMainThreadStack;
    ::sigemptyset (&action.sa_mask);
    ::sigaction (SIGUSR2, &action, nullptr);

    pthread_t thread;

    if (::pthread_create (&thread, nullptr, watch, nullptr) == 0)
        ::pthread_detach (thread);
}

} // namespace tavo::test
