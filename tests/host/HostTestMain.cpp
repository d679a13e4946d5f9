// Entry point of the host tests: HOME points at a fresh temporary folder first, so the plug-ins
// loaded here create their preset folders there and never in the real home of whoever runs this.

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
    }

    return result;
}
