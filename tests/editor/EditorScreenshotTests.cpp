#include "EditorTestSupport.h"

using tavo::test::EditorFixture;
using Editor = TAVOAPAudioProcessorEditor;
using Probe = EditorTestProbe;

namespace
{

/** Shows a panel at full opacity in front of the window's other children. */
void showPanel (juce::Component& panel)
{
    panel.setAlpha (1.0f);
    panel.setVisible (true);
    panel.toFront (false);
}

void saveWindow (Editor& editor, const juce::String& name)
{
    tavo::test::saveScreenshot (tavo::test::renderComponent (editor), name);
}

} // namespace

// Pictures of the window for a person to look at: the default window, each panel open and each
// tuning page.
TEST_F (EditorFixture, ScreenshotsOfTheWindowPanelsAndTuningPages)
{
    saveWindow (*editor, "editor-default");

    showPanel (Probe::infoPanel (*editor));
    saveWindow (*editor, "editor-info-panel");
    Probe::infoPanel (*editor).setVisible (false);

    showPanel (Probe::advancedPanel (*editor));
    saveWindow (*editor, "editor-advanced-panel");
    Probe::advancedPanel (*editor).setVisible (false);

    showPanel (Probe::tuningPanel (*editor));

    for (int page = 0; page < Editor::numTuningPages; ++page)
    {
        Probe::tuningPage (*editor) = page;
        editor->showTuningPage();
        saveWindow (*editor, "editor-tuning-P" + juce::String (page + 1));
    }

    Probe::tuningPanel (*editor).setVisible (false);

    tavo::test::setParameter (*processor, "Bypass", 1.0f);
    closeEditor();
    openEditor();
    saveWindow (*editor, "editor-bypassed");

    EXPECT_EQ (editor->getWidth(), 880);
}

// Each mode chosen with its button while drum hits play, so the pictures show the waveform view
// with its traces.
TEST_F (EditorFixture, ScreenshotsOfEachModeWithDrumHitsPlaying)
{
    constexpr int blockSize = 256;
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int sampleIndex = 0;

    const auto playFor = [&] (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
        {
            for (int b = 0; b < 2; ++b)
            {
                for (int i = 0; i < blockSize; ++i, ++sampleIndex)
                {
                    const auto t = (double) (sampleIndex % 12000) / 48000.0;    // a hit every 250 ms
                    const auto hit = 0.8 * std::exp (-t * 25.0) * std::sin (juce::MathConstants<double>::twoPi * 70.0 * t);
                    const auto bleed = 0.03 * std::sin (sampleIndex * 0.37) * std::sin (sampleIndex * 0.011);
                    block.setSample (0, i, (float) (hit + bleed));
                    block.setSample (1, i, (float) (hit + bleed));
                }

                processor->processBlock (block, midi);
            }

            tavo::test::pumpMessages (10);
        }
    };

    const char* const names[] = { "BASIC", "KICK", "SNARE", "TOMS" };

    for (int mode = 0; mode < 4; ++mode)
    {
        clickAt (centreOf (Probe::modeButtons (*editor)[mode]));
        playFor (1500);
        EXPECT_TRUE (Probe::modeButtons (*editor)[mode].isSelected()) << names[mode];
        saveWindow (*editor, juce::String ("editor-mode-") + names[mode]);
    }
}
