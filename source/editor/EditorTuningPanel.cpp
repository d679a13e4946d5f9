/*
 * Builds the tuning panel's sliders, captions, learn labels and buttons, and links the sliders to
 * the processor's tuning values. Row k of tuningSliders takes spec k of TuningTable and entry k of
 * tuningRows. Once installTuningCallbacks has run, the row writes field k through
 * processor.setTuningValue; clearTuningCallbacks removes that link again.
 */
#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "editor/TuningPanelRows.h"
#include "processor/TAVOAPAudioProcessor.h"

namespace
{

/** The texts the learn labels show until the learn panel's first refresh. */
constexpr const char* learnLabelTexts[] = { "LEARN IDLE", "MODE: NONE", "HITS: 0", "CONF: 0%" };

/** A label of the tuning panel: white text that clicks pass through. */
void setUpPanelLabel (juce::Component& panel, juce::Label& label, const juce::String& text, float fontHeight,
                      juce::Justification justification)
{
    // The zOrder of -1 adds the label above the panel's other children; because it takes no
    // clicks, they pass through to whatever lies under it.
    panel.addAndMakeVisible (label, -1);
    label.setText (text, juce::dontSendNotification);
    label.setFont (montserratMediumOptionsNoFallback (fontHeight));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (justification);
    label.setInterceptsMouseClicks (false, false);
}

} // namespace

void TAVOAPAudioProcessorEditor::setUpTuningSliders()
{
    const auto& specs = TuningTable::getSpecs();

    for (size_t row = 0; row < tuningSliders.size(); ++row)
    {
        const auto& spec = specs[row];
        // A step of 1 or more shows whole numbers with 0 decimals; a step of, say, 0.01 shows 2
        // decimals.
        const auto integerDisplay = spec.step >= 1.0f;
        const auto secondsDisplay = tavo::editor::tuningRows[row].secondsDisplay;
        auto& slider = tuningSliders[row];

        setUpKnobIn (tuningPanel, slider, "blue", 14.0f);
        slider.setUseMediumValueFont (true);
        slider.alwaysShowValue = true;
        slider.showValueText();
        slider.setRange (spec.minimum, spec.maximum, spec.step);
        // Set without notification, so filling in the slider does not write back to the processor.
        slider.setValue (processor.tuning.get ((TuningFloat) row), juce::dontSendNotification);
        slider.setTextValueSuffix (spec.unit);

        auto& sliderProperties = slider.getProperties();
        sliderProperties.set ("integerDisplay", integerDisplay);
        sliderProperties.set ("percentDisplay", false);
        sliderProperties.set ("showSecondsAt1000ms", secondsDisplay);
        sliderProperties.set ("allowSecondSuffixInput", secondsDisplay);

        slider.setNumDecimalPlacesToDisplay (integerDisplay ? 0 : 2);
    }
}

void TAVOAPAudioProcessorEditor::setUpTuningCaptions()
{
    const auto& specs = TuningTable::getSpecs();

    // Caption k gets spec k's caption, placed through tuningCaption, which skips four labels.
    for (int row = 0; row < numTuningSliders; ++row)
        setUpPanelLabel (tuningPanel, tuningCaption (row), specs[(size_t) row].caption, 14.0f,
                         juce::Justification::centred);
}

void TAVOAPAudioProcessorEditor::setUpLearnLabels()
{
    juce::Label* const labels[] = { &learnStatusLabel(), &learnModeLabel(), &learnHitsLabel(), &learnConfidenceLabel() };

    // The labels and learnLabelTexts share one order: status, mode, hits, confidence.
    for (size_t i = 0; i < std::size (labels); ++i)
        setUpPanelLabel (tuningPanel, *labels[i], learnLabelTexts[i], 13.0f, juce::Justification::centredLeft);
}

void TAVOAPAudioProcessorEditor::setUpTuningButtons()
{
    const std::pair<BarButton*, bool> buttons[] = {
        { &tuningPageButtons[0], false }, { &tuningPageButtons[1], false }, { &tuningPageButtons[2], false },
        { &tuningPageButtons[3], false }, { &tuningPageButtons[4], false }, { &tuningPageButtons[5], false },
        { &learnStartButton, false }, { &learnClearButton, false }, { &learnToggleButton, true },
        { &graphModeButton, false }, { &debleedModeButton, false }
    };

    for (const auto& [button, clickingTogglesState] : buttons)
    {
        tuningPanel.addAndMakeVisible (*button, -1);
        button->addListener (this);
        button->setFilledStyle (true);
        button->setCornerRadius (12.0f);
        button->setCornerFlags (true, true, true, true);
        // Only the learn toggle keeps an on/off state when clicked; all the other buttons act as
        // push buttons.
        button->setClickingTogglesState (clickingTogglesState);
    }

    // The learn start button fires on mouse down rather than on release.
    learnStartButton.setTriggeredOnMouseDown (true);
}

void TAVOAPAudioProcessorEditor::installTuningCallbacks()
{
    // Row k writes field k through the table's own write rule: clamped to the field's range, stored
    // only when it moved by more than 1e-6, and then one editor refresh asked for. The refresh sets
    // the sliders back without notification, so a move calls its callback once and never loops.
    for (size_t row = 0; row < tuningSliders.size(); ++row)
    {
        auto& slider = tuningSliders[row];
        // The lambda holds a reference to its own slider, which stays valid as long as the array
        // does.
        slider.onValueChange = [this, &slider, field = (TuningFloat) row]
        {
            processor.setTuningValue (field, (float) slider.getValue());
        };
    }
}

void TAVOAPAudioProcessorEditor::clearTuningCallbacks()
{
    // After this, moving a slider no longer reaches the processor.
    for (auto& slider : tuningSliders)
        slider.onValueChange = nullptr;
}

juce::Label& TAVOAPAudioProcessorEditor::tuningCaption (int row) noexcept
{
    // Rows 0 to 19 map straight to labels 0 to 19; from row 20 on, the index jumps by 4, e.g. row
    // 20 uses label 24, so labels 20 to 23 are never returned.
    return tuningLabels[(size_t) (row < 20 ? row : row + 4)];
}
