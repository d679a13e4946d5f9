#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "editor/StandaloneWindowSizeLock.h"
#include "editor/TuningPanelRows.h"
#include "processor/TAVOAPAudioProcessor.h"

namespace
{

using Bounds = juce::Rectangle<int>;
using Placement = std::pair<juce::Component*, Bounds>;

void place (std::initializer_list<Placement> placements)
{
    for (const auto& [component, bounds] : placements)
        component->setBounds (bounds);
}

// The top bar: one line of 34 pixel high buttons.
constexpr int barY = 15;
constexpr int barHeight = 34;
constexpr int squareButtonWidth = 34;

// The tuning panel's grids.
constexpr int largeGridLeft = 16, largeGridTop = 48, largeGridPitchX = 80, largeGridPitchY = 104, largeSliderSize = 64;
constexpr int smallGridLeft = 16, smallGridTop = 48, smallGridPitchX = 70, smallGridPitchY = 98, smallSliderSize = 58;
constexpr int captionHeight = 16;

/** Where a grid slider of the tuning panel sits, and the gap between it and its caption. */
struct GridCell
{
    Bounds slider;
    int captionGap;
};

GridCell gridCell (const tavo::editor::TuningRow& row)
{
    if (row.place == tavo::editor::TuningPlace::smallGrid)
        return { { smallGridLeft + smallGridPitchX * row.column, smallGridTop + smallGridPitchY * row.line,
                   smallSliderSize, smallSliderSize }, 1 };

    return { { largeGridLeft + largeGridPitchX * row.column, largeGridTop + largeGridPitchY * row.line,
               largeSliderSize, largeSliderSize }, 2 };
}

} // namespace

void TAVOAPAudioProcessorEditor::resized()
{
    layOutTopBar();
    layOutMainArea();
    layOutInfoPanel();
    layOutAdvancedPanel();
    layOutTuningPanel();

    if (openDialogCount.load() > 0)
    {
        if (auto* host = openDialogHost.getComponent())
            host->setBounds (getLocalBounds());

        bringDialogHostToFront();
    }

    showTuningPage();
}

void TAVOAPAudioProcessorEditor::layOutTopBar()
{
    // Right of the preset display, the buttons are placed from the window's right edge leftwards.
    const auto bypassX = getWidth() - 98;
    const auto advancedX = bypassX - 46;
    const auto stateBX = advancedX - 46;
    const auto stateAX = stateBX - squareButtonWidth;
    const auto nextX = stateAX - 46;

    previousPresetButton.setBounds (172, barY, squareButtonWidth, barHeight);
    const auto displayX = previousPresetButton.getRight();

    place ({ { &bypassButton,         { bypassX, barY, 50, barHeight } },
             { &advancedToggleButton, { advancedX, barY, squareButtonWidth, barHeight } },
             { &stateBButton,         { stateBX, barY, squareButtonWidth, barHeight } },
             { &stateAButton,         { stateAX, barY, squareButtonWidth, barHeight } },
             { &nextPresetButton,     { nextX, barY, squareButtonWidth, barHeight } },
             { &presetDisplayButton,  { displayX, barY, nextX - displayX, barHeight } } });
}

void TAVOAPAudioProcessorEditor::layOutMainArea()
{
    const auto w = getWidth();
    const auto h = getHeight();

    place ({ { &reductionKnob,       { 56, 224, 128, 128 } },
             { &tailKnob,            { 216, 224, 128, 128 } },
             { &inKnob,              { 48, 112, 64, 64 } },
             { &debleedKnob,         { 128, 112, 64, 64 } },
             { &holdKnob,            { 208, 112, 64, 64 } },
             { &outKnob,             { 288, 112, 64, 64 } },
             { &thresholdThumb,      { 392, 144, 32, 240 } },
             { &modeButtons[0],      { 456, 112, 64, 32 } },
             { &modeButtons[1],      { 520, 112, 64, 32 } },
             { &modeButtons[2],      { 584, 112, 64, 32 } },
             { &modeButtons[3],      { 648, 112, 64, 32 } },
             { &waveformDisplay,     { 432, 144, 304, 224 } },
             { &panelToggleHitbox,   { 32, 0, 128, 64 } },
             { &panelDismissOverlay, { 0, 0, w, h } },
             { &infoPanel,           { 8, 72, 240, 288 } },
             { &advancedPanel,       { 744, 72, 128, 336 } },
             // 12 pixels taller than the window below it: the window clips the panel's bottom.
             { &tuningPanel,         { 216, 84, 448, 344 } },
             { &bypassOverlay,       { 0, 60, w, juce::jmax (h - 60, 0) } } });
}

void TAVOAPAudioProcessorEditor::layOutInfoPanel()
{
    place ({ { &manualButton,    { 56, 152, 128, 32 } },
             { &websiteButton,   { 56, 192, 128, 32 } },
             { &shortcutsButton, { 56, 232, 128, 32 } } });
}

void TAVOAPAudioProcessorEditor::layOutAdvancedPanel()
{
    mixingButton.setBounds (16, 8, 96, 32);

    // Low-pass at the top, high-pass at the bottom, each with its label under it.
    const std::pair<InteractiveSlider*, juce::Label*> knobs[] = { { &scLpfKnob, &sideChainKnobLabels[2] },
                                                                  { &scTransientKnob, &sideChainKnobLabels[1] },
                                                                  { &scHpfKnob, &sideChainKnobLabels[0] } };
    auto y = 48;

    for (const auto& [knob, label] : knobs)
    {
        knob->setBounds (32, y, 64, 64);
        label->setBounds (knob->getX(), knob->getY() + 66, 64, 16);
        y += 88;
    }

    versionLabel.setBounds (8, 312, 112, 16);
}

void TAVOAPAudioProcessorEditor::layOutTuningPanel()
{
    using tavo::editor::TuningPlace;
    using tavo::editor::tuningRows;

    for (size_t i = 0; i < std::size (tuningPageButtons); ++i)
        tuningPageButtons[i].setBounds (16 + 60 * (int) i, 10, 52, 28);

    const auto placeSlider = [this] (size_t row, Bounds bounds, int captionGap)
    {
        tuningSliders[row].setBounds (bounds);
        tuningCaption ((int) row).setBounds (bounds.getX(), bounds.getBottom() + captionGap, bounds.getWidth(), captionHeight);
    };

    for (size_t row = 0; row < tuningRows.size(); ++row)
    {
        if (tuningRows[row].place == TuningPlace::largeGrid || tuningRows[row].place == TuningPlace::smallGrid)
        {
            const auto cell = gridCell (tuningRows[row]);
            placeSlider (row, cell.slider, cell.captionGap);
        }
    }

    // The rest of P1 hangs under the grid's second line. The panel runs past the window's bottom
    // edge and shows only its top 332 pixels, so "GRAPH SPD" sits beside the graph-mode button,
    // under "W ROUND", where its caption is still inside the window.
    const auto strTrim = (int) TuningFloat::strTrim;
    const auto hfExp = (int) TuningFloat::hfExp;
    const auto wRound = (int) TuningFloat::wRound;
    graphModeButton.setBounds (tuningSliders[(size_t) strTrim].getX(), tuningCaption (strTrim).getBottom() + 2, 64, 24);
    debleedModeButton.setBounds (tuningSliders[(size_t) hfExp].getX(), tuningCaption (hfExp).getBottom() + 2, 64, 24);
    placeSlider ((size_t) TuningFloat::graphSpd,
                 { tuningSliders[(size_t) wRound].getX(), tuningCaption (wRound).getBottom() + 2, largeSliderSize, largeSliderSize }, 2);

    // P3: the learn buttons in a line, INFLUENCE under them, the status labels to its right and
    // the progress bar at the right end.
    learnStartButton.setBounds (16, 54, 82, 28);
    learnClearButton.setBounds (learnStartButton.getRight() + 10, 54, 82, 28);
    learnToggleButton.setBounds (learnClearButton.getRight() + 10, 54, 116, 28);

    const auto influence = (size_t) TuningFloat::influence;
    placeSlider (influence, { 16, 96, largeSliderSize, largeSliderSize }, 2);

    const auto progressX = tuningPanel.getWidth() - 80;
    const auto labelX = tuningSliders[influence].getRight() + 22;
    const auto labelWidth = juce::jmax (100, progressX - labelX - 10);
    auto labelY = 98;

    for (auto* label : { &learnStatusLabel(), &learnModeLabel(), &learnHitsLabel(), &learnConfidenceLabel() })
    {
        label->setBounds (labelX, labelY, labelWidth, 20);
        labelY = label->getBottom() + 8;
    }

    learnProgressBar.setBounds (progressX, learnModeLabel().getY(), 64, 32);
}

void TAVOAPAudioProcessorEditor::showTuningPage()
{
    const std::array<std::vector<juce::Component*>, numTuningPages> pageExtras {{
        { &graphModeButton, &debleedModeButton },
        {},
        { &learnStartButton, &learnClearButton, &learnToggleButton, &learnStatusLabel(), &learnModeLabel(),
          &learnHitsLabel(), &learnConfidenceLabel(), &learnProgressBar },
        {}, {}, {}
    }};

    for (int page = 0; page < numTuningPages; ++page)
    {
        const auto shown = page == tuningPage;

        for (size_t row = 0; row < tavo::editor::tuningRows.size(); ++row)
        {
            if (tavo::editor::tuningRows[row].page == page)
            {
                tuningSliders[row].setVisible (shown);
                tuningCaption ((int) row).setVisible (shown);
            }
        }

        for (auto* extra : pageExtras[(size_t) page])
            extra->setVisible (shown);
    }

    for (int page = 0; page < numTuningPages; ++page)
        applyToggleColourScheme (tuningPageButtons[page], toggleColourScheme (page == tuningPage));

    applyToggleColourScheme (learnToggleButton, toggleColourScheme (learnToggleButton.getToggleState()));
    applyToggleColourScheme (learnStartButton, toggleColourScheme (processor.learnStatus.learning.load()));
    applyToggleColourScheme (learnClearButton, toggleColourScheme (false));
    applyToggleColourScheme (graphModeButton, toggleColourScheme (false));
}

void TAVOAPAudioProcessorEditor::paint (juce::Graphics& g)
{
    paintBackground (g);

    if (standaloneWindowSizeLock != nullptr)
        standaloneWindowSizeLock->noteWindowPainted();
}

void TAVOAPAudioProcessorEditor::paintBackground (juce::Graphics& g)
{
    // The background picture is drawn at twice the window's size, for sharp edges on dense screens.
    // Repainting it on each change of a control would resample it each time, so a copy scaled to
    // the window is kept and copied.
    if (backgroundCache.getImage() != backgroundImage)
        backgroundCache.setImage (backgroundImage);

    backgroundCache.draw (g, getLocalBounds());
}

void TAVOAPAudioProcessorEditor::parentHierarchyChanged()
{
    if (isBeingDestroyed || processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    // The Standalone's window is JUCE's, around the editor: it is held at the editor's size.
    auto* window = dynamic_cast<juce::ResizableWindow*> (getTopLevelComponent());

    if (window == nullptr)
        standaloneWindowSizeLock.reset();
    else if (standaloneWindowSizeLock == nullptr || ! standaloneWindowSizeLock->locks (*window))
        standaloneWindowSizeLock = std::make_unique<StandaloneWindowSizeLock> (*window);
}

void TAVOAPAudioProcessorEditor::visibilityChanged()
{
    if (isBeingDestroyed)
        return;

    if (processor.openEditorCount.load() >= 1 && ! processor.displayFeedEnabled.load())
        processor.displayFeedEnabled.store (true);

    // The Standalone's window asks for the focus once shown, so that the keyboard shortcuts work
    // at once; when its window then gives the focus to the frame around the editor,
    // focusForwarder hands it on.
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone && isVisible())
    {
        juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<juce::Component> (this)]
        {
            if (safeThis != nullptr && safeThis->isShowing())
                safeThis->grabKeyboardFocus();
        });
    }
}
