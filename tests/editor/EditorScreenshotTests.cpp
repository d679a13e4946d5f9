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
