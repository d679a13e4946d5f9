#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "processor/TAVOAPAudioProcessor.h"

TAVOAPAudioProcessorEditor::TAVOAPAudioProcessorEditor (TAVOAPAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p),
      thresholdThumb (&p), waveformDisplay (&p)
{
    // Throw-away wiring so that the listeners, commands and panels can be tried in a real window.
    presetManager = processor.getPresetManager();
    setLookAndFeel (&knobLookAndFeel);
    calloutLookAndFeel = std::make_unique<TransparentCalloutLaf_Global>();
    processor.addChangeListener (this);

    struct KnobPlace { InteractiveSlider* knob; const char* id; juce::Component* parent; juce::Rectangle<int> bounds; };
    const KnobPlace knobs[] {
        { &reductionKnob, "Reduction", this, { 56, 224, 128, 128 } },
        { &tailKnob, "Tail", this, { 216, 224, 128, 128 } },
        { &inKnob, "In", this, { 48, 112, 64, 64 } },
        { &debleedKnob, "Debleed", this, { 128, 112, 64, 64 } },
        { &holdKnob, "Hold", this, { 208, 112, 64, 64 } },
        { &outKnob, "Out", this, { 288, 112, 64, 64 } },
        { &scHpfKnob, "ScHpfFreq", &advancedPanel, { 32, 224, 64, 64 } },
        { &scTransientKnob, "ScTransientDesigner", &advancedPanel, { 32, 136, 64, 64 } },
        { &scLpfKnob, "ScLpfFreq", &advancedPanel, { 32, 48, 64, 64 } },
    };

    for (size_t i = 0; i < std::size (knobs); ++i)
    {
        const auto& k = knobs[i];
        k.knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        k.knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        k.parent->addAndMakeVisible (*k.knob);
        k.knob->setBounds (k.bounds);

        if (findParameter (k.id) != nullptr)
            sliderAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, k.id, *k.knob);
    }

    addAndMakeVisible (thresholdThumb);
    thresholdThumb.setBounds (392, 144, 32, 240);
    addAndMakeVisible (waveformDisplay);
    waveformDisplay.setBounds (432, 144, 304, 224);

    for (int i = 0; i < 4; ++i)
    {
        addAndMakeVisible (modeButtons[i]);
        modeButtons[i].addListener (this);
        modeButtons[i].getProperties().set ("role", "mode");
        modeButtons[i].setBounds (456 + 64 * i, 112, 64, 32);
    }

    syncModeButtons();

    for (auto* panel : { &advancedPanel, &tuningPanel, &infoPanel })
    {
        addChildComponent (*panel);
        panel->setOpaque (false);
    }

    infoPanel.setBounds (8, 72, 240, 288);
    advancedPanel.setBounds (744, 72, 128, 336);
    tuningPanel.setBounds (216, 84, 448, 344);

    addChildComponent (panelDismissOverlay);
    panelDismissOverlay.setWantsKeyboardFocus (false);
    panelDismissOverlay.setLookAndFeel (&transparentButtonLookAndFeel());
    panelDismissOverlay.onClick = [this] { hideInfoPanel(); };
    panelDismissOverlay.setBounds (0, 0, editorWidth, editorHeight);

    addAndMakeVisible (panelToggleHitbox);
    panelToggleHitbox.setWantsKeyboardFocus (false);
    hitboxLookAndFeel = std::make_unique<ZorvikHitboxLNF>();
    panelToggleHitbox.setLookAndFeel (hitboxLookAndFeel.get());
    panelToggleHitbox.onClick = [this] { toggleInfoPanel(); };
    panelToggleHitbox.setBounds (32, 0, 128, 64);

    mixingButton.setButtonText ("MIXING");
    advancedPanel.addAndMakeVisible (mixingButton);
    mixingButton.setClickingTogglesState (true);
    mixingButton.addListener (this);
    mixingButton.setBounds (16, 8, 96, 32);

    if (findParameter ("Mixing") != nullptr)
        mixingAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts, "Mixing", mixingButton);

    int row = 0;

    for (auto* b : { &manualButton, &websiteButton, &shortcutsButton })
    {
        infoPanel.addAndMakeVisible (*b);
        b->addListener (this);
        b->setFilledStyle (true);
        b->setBounds (56, 152 + 40 * row++, 128, 32);
    }

    for (int i = 0; i < numTuningPages; ++i)
    {
        tuningPanel.addAndMakeVisible (tuningPageButtons[i]);
        tuningPageButtons[i].addListener (this);
        tuningPageButtons[i].setBounds (16 + 60 * i, 10, 52, 28);
    }

    struct BarPlace { BarButton* button; juce::Rectangle<int> bounds; };
    const BarPlace bar[] {
        { &previousPresetButton, { 172, 15, 34, 34 } }, { &nextPresetButton, { 610, 15, 34, 34 } },
        { &presetDisplayButton, { 206, 15, 404, 34 } }, { &stateAButton, { 656, 15, 34, 34 } },
        { &stateBButton, { 690, 15, 34, 34 } }, { &advancedToggleButton, { 736, 15, 34, 34 } },
        { &bypassButton, { 782, 15, 50, 34 } },
    };

    for (const auto& b : bar)
    {
        addAndMakeVisible (*b.button);
        b.button->addListener (this);
        b.button->setWantsKeyboardFocus (false);
        b.button->setBarStyle (true);
        b.button->setBounds (b.bounds);
    }

    previousPresetButton.setCornerFlags (true, false, true, false);
    stateAButton.setCornerFlags (true, false, true, false);
    nextPresetButton.setCornerFlags (false, true, false, true);
    stateBButton.setCornerFlags (false, true, false, true);
    presetDisplayButton.setCornerFlags (false, false, false, false);
    stateAButton.setSelected (processor.getIsStateA());
    stateBButton.setSelected (! processor.getIsStateA());
    advancedToggleButton.setClickingTogglesState (true);
    advancedToggleButton.onClick = [this] { toggleAdvancedPanel(); };
    bypassButton.setClickingTogglesState (true);

    syncShortcutsButton();

    if (findParameter ("Bypass") != nullptr)
        bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts, "Bypass", bypassButton);

    addChildComponent (bypassOverlay);
    bypassOverlay.setFillColour (juce::Colours::black);
    bypassOverlay.setCornerRadius (0.0f);
    bypassOverlay.setBounds (0, 60, editorWidth, editorHeight - 60);
    addChildComponent (presetLoadFlash);

    for (int slot = 0; slot < numSlots; ++slot)
    {
        const auto path = processor.getSlotPresetPath (slot).trim();
        slotPresetPath[slot] = path.isEmpty() ? juce::String ("Factory/Default") : path;
    }

    if (auto* bypass = findParameter ("Bypass"))
    {
        bypassOverlayShown = bypass->getValue() > 0.5f;
        bypassOverlay.setAlpha (bypassOverlayShown ? bypassOverlayAlpha : 0.0f);
        bypassOverlay.setVisible (bypassOverlayShown);
    }

    syncMixingButton();

    keyListener = std::make_unique<InfoKeyListener> (*this);
    addKeyListener (keyListener.get());

    watchedParameterIDs = { "In", "Out", "Threshold", "Tail", "Reduction", "Debleed", "Hold", "Mode", "Mixing",
                            "ScHpfFreq", "ScTransientDesigner", "ScLpfFreq", "Bypass" };
    parameterIndexById.clear();

    for (size_t i = 0; i < watchedParameterIDs.size(); ++i)
        parameterIndexById[watchedParameterIDs[i]] = (int) i;

    for (int slot = 0; slot < numSlots; ++slot)
        copySlotMirrorFromProcessor (slot);

    syncSlotBaseline (0);
    syncSlotBaseline (1);

    for (const auto& id : watchedParameterIDs)
        if (findParameter (id) != nullptr)
            processor.apvts.addParameterListener (id, this);

    setSize (editorWidth, editorHeight);
    processor.noteEditorOpened();
}

TAVOAPAudioProcessorEditor::~TAVOAPAudioProcessorEditor()
{
    isBeingDestroyed = true;
    processor.noteEditorClosed();
    panelAnimator.cancelAllAnimations (true);
    cancelPendingUpdate();

    panelDismissOverlay.onClick = nullptr;
    panelToggleHitbox.onClick = nullptr;
    advancedToggleButton.onClick = nullptr;

    for (auto& attachment : sliderAttachments)
        attachment.reset();

    bypassAttachment.reset();
    mixingAttachment.reset();

    for (auto* knob : { &reductionKnob, &tailKnob, &inKnob, &debleedKnob, &holdKnob, &outKnob,
                        &scHpfKnob, &scTransientKnob, &scLpfKnob })
        knob->hideInlineEditor();

    processor.removeChangeListener (this);

    for (const auto& id : watchedParameterIDs)
        processor.apvts.removeParameterListener (id, this);

    removeKeyListener (keyListener.get());
    keyListener.reset();

    calloutLookAndFeel.reset();
    panelDismissOverlay.setLookAndFeel (nullptr);
    panelToggleHitbox.setLookAndFeel (nullptr);
    hitboxLookAndFeel.reset();
    setLookAndFeel (nullptr);
}

void TAVOAPAudioProcessorEditor::setUpMainKnob (InteractiveSlider&, const juce::String&, float)
{
}

void TAVOAPAudioProcessorEditor::setUpAdvancedKnob (InteractiveSlider&, const juce::String&, float)
{
}

void TAVOAPAudioProcessorEditor::setIntegerDisplay (InteractiveSlider&)
{
}

void TAVOAPAudioProcessorEditor::setPercentDisplay (InteractiveSlider&)
{
}

void TAVOAPAudioProcessorEditor::addBarButton (BarButton&, bool)
{
}

void TAVOAPAudioProcessorEditor::addModeButton (BarButton&)
{
}

void TAVOAPAudioProcessorEditor::addAttachedToggle (BarButton&, const juce::String&,
                                                    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>&)
{
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
TAVOAPAudioProcessorEditor::attachKnob (const juce::String&, InteractiveSlider&)
{
    return {};
}

juce::RangedAudioParameter* TAVOAPAudioProcessorEditor::findParameter (const juce::String& parameterID) const
{
    return processor.apvts.getParameter (parameterID);
}

void TAVOAPAudioProcessorEditor::deleteOpenDialogHost()
{
}
