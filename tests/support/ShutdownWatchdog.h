#pragma once

namespace tavo::test
{

/** Bounds what a test program does after its last test: shutting JUCE down (its timer thread,
    its X connection), removing the temporary HOME and running static destructors.

    Call it once every result is in. Should that shutdown stall for longer than the given time,
    the watchdog writes the main thread's stack to stderr (ctest keeps it in its log) and ends the
    process with the given exit code, the tests' own result, instead of leaving the run to a
    timeout that says nothing about where it stood. */
void startShutdownWatchdog (int seconds, int exitCode);

} // namespace tavo::test
