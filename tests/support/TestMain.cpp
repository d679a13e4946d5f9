// Entry point of every test program: each test process runs with HOME pointing at a fresh
// temporary folder, so nothing a test does (nor a plug-in it loads) can touch the real preset
// folder of the user running it.

#include "ShutdownWatchdog.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    const tavo::test::TempHome home;

    int result = 1;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
        tavo::test::startShutdownWatchdog (60, result);
    }

    return result;
}
