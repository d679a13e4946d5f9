#include "editor/TAVOAPAudioProcessorEditor.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <cmath>

// The learn panel on the tuning panel: its texts, progress and buttons. The panel keeps no state of
// its own; every refresh rebuilds its texts and values from the processor.

namespace
{

constexpr int learnHitTarget = 10;                  // the hits of a full profile
constexpr int readyHits = 3, strongHits = 6;        // the profile strengths below complete
constexpr float progressChangeThreshold = 0.001f;

juce::String modeDisplayName (int mode)
{
    switch (mode)
    {
        case 1:  return "KICK";
        case 2:  return "SNARE";
        case 3:  return "TOMS";
        default: return "NONE";
    }
}

juce::String learnStatusText (const LearnStatusValues& status)
{
    if (status.learning)
        return "LEARNING " + juce::String (status.learnSeconds, 1) + "s";

    if (! status.hasProfile)
        return "LEARN IDLE";

    if (status.hits >= learnHitTarget)  return "PROFILE COMPLETE";
    if (status.hits >= strongHits)      return "PROFILE STRONG";
    if (status.hits >= readyHits)       return "PROFILE READY";

    return "PROFILE WEAK";
}

/** The confidence in whole percent, halves rounded away from zero (72.5 reads 73). */
juce::String confidenceText (float confidencePercent)
{
    const auto percent = std::isfinite (confidencePercent) ? juce::jlimit (0.0f, 100.0f, confidencePercent) : 0.0f;
    return "CONF: " + juce::String ((int) std::lround (percent)) + "%";
}

juce::String graphModeText (int graphMode)
{
    return "GRAPH: " + juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 2, graphMode)));
}

} // namespace

void TAVOAPAudioProcessorEditor::refreshLearnPanel()
{
    // Without notification, so that no slider callback writes the value back.
    for (size_t row = 0; row < tuningSliders.size(); ++row)
        tuningSliders[row].setValue (processor.tuning.get ((TuningFloat) row), juce::dontSendNotification);

    const auto learnEnabled = processor.isLearnEnabled();
    learnToggleButton.setToggleState (learnEnabled, juce::dontSendNotification);
    learnToggleButton.setButtonText (learnEnabled ? "LEARN: ON" : "LEARN: OFF");

    // The audio thread publishes the status field by field; one read of each is enough, the next
    // refresh corrects a mix of two publications.
    const auto status = processor.learnStatus.load();

    learnStatusLabel().setText (learnStatusText (status), juce::dontSendNotification);
    learnModeLabel().setText ("MODE: " + modeDisplayName (status.profileMode), juce::dontSendNotification);
    learnHitsLabel().setText ("HITS: " + juce::String (status.hits) + "/" + juce::String (learnHitTarget),
                              juce::dontSendNotification);
    learnConfidenceLabel().setText (confidenceText (status.confidencePercent), juce::dontSendNotification);

    const auto progress = juce::jlimit (0.0f, 1.0f, (float) status.hits / (float) learnHitTarget);

    if (std::abs (progress - learnProgressBar.progress) > progressChangeThreshold)
    {
        learnProgressBar.progress = progress;
        learnProgressBar.repaint();
    }

    learnStartButton.setButtonText (status.learning ? "STOP" : "START");
    graphModeButton.setButtonText (graphModeText (processor.tuning.graphMode.load()));
    debleedModeButton.setButtonText (processor.debleedLiveMode.load() ? "Deb LIV" : "Deb MIX");

    showTuningPage();
    restackOverlays();
}

bool TAVOAPAudioProcessorEditor::handleLearnButton (juce::Button* button)
{
    if (button == &learnStartButton)
    {
        // The text shows at once what the click leads to; the audio thread takes the command at its
        // next block, so the refresh still sees the old status and the text is set again after it.
        const auto wasLearning = processor.learnStatus.learning.load();
        const auto text = wasLearning ? "START" : "STOP";

        learnStartButton.setButtonText (text);
        processor.learnCommand.store (wasLearning ? learnCommandStop : learnCommandStart);
        processor.requestUiUpdate();
        refreshLearnPanel();
        learnStartButton.setButtonText (text);
        return true;
    }

    if (button == &learnClearButton)
    {
        processor.learnCommand.store (learnCommandClear);
        processor.requestUiUpdate();
        refreshLearnPanel();
        return true;
    }

    if (button == &learnToggleButton)
    {
        // The click has flipped the toggle already.
        processor.setLearnEnabled (learnToggleButton.getToggleState());
        refreshLearnPanel();
        return true;
    }

    if (button == &graphModeButton)
    {
        processor.setGraphMode (processor.tuning.graphMode.load() != 2 ? 2 : 1);
        refreshLearnPanel();
        return true;
    }

    if (button == &debleedModeButton)
    {
        // A switch of the engine only: nothing else in the window depends on it.
        processor.debleedLiveMode.store (! processor.debleedLiveMode.load());
        refreshLearnPanel();
        return true;
    }

    return false;
}
