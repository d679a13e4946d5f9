/*
 * Builds and tears down the plugin's editor window. The constructor creates, styles and parents
 * the knobs, bar buttons, panels and overlays, binds them to the processor's parameters, registers
 * the editor as a listener and fixes the window at one size. Knob set-up is table-driven: each
 * entry of parameterKnobRows is applied by setUpParameterKnobs, which binds the parameter last,
 * and the main and advanced rows are set up at two separate points of the constructor. The
 * destructor undoes this in a careful order: it stops frame callbacks and animations, clears
 * callbacks that capture the editor, and drops attachments and listeners before the look-and-feels
 * are detached.
 */
#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "editor/KeyboardFocusForwarder.h"
#include "editor/StandaloneWindowSizeLock.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <BinaryData.h>

namespace
{

// Value-text colours for the knobs: setUpKnobIn gives every knob whiteText, and rows with
// blackValueText replace it with blackText.
const juce::Colour blackText { 0xff000000 };
const juce::Colour whiteText { 0xffffffff };

/** One parameter knob: its parameter, its look and the value-text settings it gets before its
    attachment binds it. Rows in the order of the editor's sliderAttachments. */
struct ParameterKnobRow
{
    // Parameter ID in the processor's tree state; if no such parameter exists, attachKnob returns
    // null and the knob stays unbound.
    const char* parameterID;
    // Chooses the parent: true puts the knob in advancedPanel, false puts it directly on the
    // editor.
    bool inAdvancedPanel;
    // Stored on the knob as its "knob_type" property.
    const char* knobType;
    float valueFontHeight;
    // Only true changes anything; false leaves the knob's own default value font untouched.
    bool mediumValueFont;
    // True sets a "%" suffix and the percentDisplay property; a non-empty suffix in this row is
    // applied afterwards and would replace the "%".
    bool percentDisplay;
    const char* suffix;                          // empty: none
    bool blackValueText;                         // on the white knob images
    // Up to two extra boolean properties; null entries are skipped.
    std::array<const char*, 2> trueProperties;   // further properties set to true (null: none)
};

// Row i configures the i-th knob of the list in setUpParameterKnobs and fills
// sliderAttachments[i], so the two orders must match. For example, row 7 sets up scTransientKnob
// in the advanced panel with percent display and no suffix of its own, so its value reads with
// "%".
const std::array<ParameterKnobRow, 9> parameterKnobRows {{
    { "Reduction",           false, "pink",  26.0f, false, false, "dB", false, { "showMaxAtMinimum", nullptr } },
    { "Tail",                false, "pink",  26.0f, false, false, "ms", false, { "allowSecondSuffixInput", "showSecondsAt1000ms" } },
    { "In",                  false, "white", 14.0f, true,  false, "dB", true,  { nullptr, nullptr } },
    { "Debleed",             false, "blue",  14.0f, true,  false, "%",  false, { nullptr, nullptr } },
    { "Hold",                false, "blue",  14.0f, true,  false, "ms", false, { nullptr, nullptr } },
    { "Out",                 false, "white", 14.0f, true,  false, "dB", true,  { nullptr, nullptr } },
    { "ScHpfFreq",           true,  "white", 14.0f, false, false, "",   true,  { nullptr, nullptr } },
    { "ScTransientDesigner", true,  "white", 14.0f, false, true,  "",   true,  { nullptr, nullptr } },
    { "ScLpfFreq",           true,  "white", 14.0f, false, false, "",   true,  { nullptr, nullptr } },
}};

// Rows 0 to 5 are main-window knobs, set up early in the constructor; rows 6 to 8 follow later,
// after the mixing button. This must equal the number of leading rows whose inAdvancedPanel is
// false.
constexpr int numMainKnobs = 6;

// Appended to the "TAVO v" prefix of versionLabel in the constructor.
const char* const versionText = "1.0.1";

/** The four colours of a text button made fully transparent: it draws nothing, it only clicks. */
void makeTransparent (juce::TextButton& button)
{
    // All four colour IDs are covered, so neither the fill nor the text shows in either toggle
    // state.
    for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                           juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        button.setColour (id, juce::Colour (0x00000000));
}

// Rounds all four corners with a 12 pixel radius; used for the mixing button and the three
// info-panel buttons.
void setUpFilledButton (BarButton& button)
{
    button.setFilledStyle (true);
    button.setCornerRadius (12.0f);
    button.setCornerFlags (true, true, true, true);
}

/** Every component below root, collected first: cancelling an animation can delete a proxy. */
void collectDescendants (juce::Component& root, std::vector<juce::Component::SafePointer<juce::Component>>& into)
{
    // Depth-first, with each parent listed before its own children. The entries are SafePointers,
    // so a component deleted later reads back as null.
    for (auto* child : root.getChildren())
    {
        into.emplace_back (child);
        collectDescendants (*child, into);
    }
}

} // namespace

//==============================================================================
TAVOAPAudioProcessorEditor::TAVOAPAudioProcessorEditor (TAVOAPAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p), presetManager (p.getPresetManager()),
      thresholdThumb (&p), waveformDisplay (&p)
{
    // The window takes the keyboard focus on a click anywhere in it, and whenever its window
    // becomes the focused one (focusForwarder), so that the keyboard shortcuts work.
    setWantsKeyboardFocus (true);
    panelDismissOverlay.setName ("zorvikPanelDismissOverlay");

    // Children with no look-and-feel of their own inherit this one. The destructor resets it to
    // nullptr last, before the member itself is destroyed.
    setLookAndFeel (&knobLookAndFeel);
    calloutLookAndFeel = std::make_unique<TransparentCalloutLaf_Global>();
    // Removed again in the destructor.
    processor.addChangeListener (this);
    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::TAVO_BGA_png, BinaryData::TAVO_BGA_pngSize);

    // The picture covers every pixel of the window, so nothing behind the window needs drawing and
    // a repaint need not clear the area first.
    setOpaque (backgroundImage.isValid() && ! backgroundImage.hasAlphaChannel());

    // The main knobs are added before the display, panels and overlays. Later children sit in
    // front of earlier ones, so everything added afterwards draws over these knobs.
    setUpParameterKnobs (0, numMainKnobs);

    addAndMakeVisible (thresholdThumb);
    addAndMakeVisible (waveformDisplay);

    // The view draws the window's background behind it itself, so a frame of the view does not
    // repaint the window under it.
    waveformDisplay.setBackdrop ([this] (juce::Graphics& g)
    {
        // Shifts the origin to window coordinates. With the view at (432, 144), the origin becomes
        // (-432, -144), so the part of the picture drawn inside the view lines up with the window
        // behind it.
        g.setOrigin (-waveformDisplay.getPosition());
        paintBackground (g);
    });

    for (auto& button : modeButtons)
        addModeButton (button);

    // Runs once every mode button exists, so all of them get their initial state.
    syncModeButtons();

    // The panels start hidden (addChildComponent) and non-opaque, so the background shows through
    // wherever a panel does not draw.
    for (auto* panel : { &advancedPanel, &tuningPanel, &infoPanel })
    {
        panel->setOpaque (false);
        addChildComponent (*panel);
    }

    // Hidden at first. It covers the whole window, and a click on it closes the info panel.
    addChildComponent (panelDismissOverlay);
    panelDismissOverlay.setButtonText ({});
    makeTransparent (panelDismissOverlay);
    panelDismissOverlay.setWantsKeyboardFocus (false);
    // The overlay takes clicks itself but lets none through to children of its own.
    panelDismissOverlay.setInterceptsMouseClicks (true, false);
    panelDismissOverlay.setLookAndFeel (&transparentButtonLookAndFeel());
    panelDismissOverlay.onClick = [this] { hideInfoPanel(); };

    // Always visible but drawing nothing: a click in its area at the top left toggles the info
    // panel.
    addAndMakeVisible (panelToggleHitbox);
    panelToggleHitbox.setButtonText ({});
    makeTransparent (panelToggleHitbox);
    panelToggleHitbox.setWantsKeyboardFocus (false);
    hitboxLookAndFeel = std::make_unique<ZorvikHitboxLNF>();
    panelToggleHitbox.setLookAndFeel (hitboxLookAndFeel.get());
    panelToggleHitbox.onClick = [this] { toggleInfoPanel(); };

    mixingButton.setButtonText ("MIXING");
    // Lives in the advanced panel; its attachment exists only if the processor has a "Mixing"
    // parameter.
    addAttachedToggle (mixingButton, "Mixing", mixingAttachment);

    // The remaining advanced rows, 6 to 8 (nine rows minus six).
    setUpParameterKnobs (numMainKnobs, (int) parameterKnobRows.size() - numMainKnobs);

    // Indexed like sideChainKnobLabels: 0 is hpf, 1 is td, 2 is lpf. The layout places them lpf,
    // td, hpf from top to bottom.
    const char* const sideChainTexts[] = { "hpf", "td", "lpf" };

    for (size_t i = 0; i < sideChainKnobLabels.size(); ++i)
    {
        auto& label = sideChainKnobLabels[i];
        advancedPanel.addAndMakeVisible (label);
        label.setText (sideChainTexts[i], juce::dontSendNotification);
        label.setFont (montserratMediumOptionsNoFallback (16.0f));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffcecdc9));
        label.setJustificationType (juce::Justification::centred);
    }

    const std::pair<BarButton*, const char*> infoButtons[] = { { &manualButton, "manual" },
                                                               { &websiteButton, "website" },
                                                               { &shortcutsButton, "shortcut" } };

    // Each info button gets its "role" property and reports clicks to the editor's button
    // listener.
    for (const auto& [button, role] : infoButtons)
    {
        infoPanel.addAndMakeVisible (*button);
        button->addListener (this);
        button->setAlwaysLightText (false);
        button->getProperties().set ("role", juce::String (role));
    }

    advancedPanel.addAndMakeVisible (versionLabel);
    versionLabel.setText (juce::String ("TAVO v") + versionText, juce::dontSendNotification);
    versionLabel.setFont (montserratBoldOptionsNoFallback (16.0f));
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd368ac));
    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setInterceptsMouseClicks (false, false);

    setUpTuningSliders();
    setUpTuningCaptions();
    setUpLearnLabels();
    setUpTuningButtons();
    tuningPanel.addAndMakeVisible (learnProgressBar);
    installTuningCallbacks();

    // Every tuning toggle starts in the "off" colours; showTuningPage later recolours the page
    // buttons and the learn buttons by their state.
    for (auto* button : { &tuningPageButtons[0], &tuningPageButtons[1], &tuningPageButtons[2],
                          &tuningPageButtons[3], &tuningPageButtons[4], &tuningPageButtons[5],
                          &learnStartButton, &learnClearButton, &learnToggleButton,
                          &graphModeButton, &debleedModeButton })
        applyToggleColourScheme (*button, toggleColourScheme (false));

    // Set with dontSendNotification, so setting the initial state fires no click handling.
    learnToggleButton.setToggleState (processor.isLearnEnabled(), juce::dontSendNotification);
    learnToggleButton.setButtonText (processor.isLearnEnabled() ? "LEARN: ON" : "LEARN: OFF");

    // The top bar.
    for (auto* button : { &previousPresetButton, &nextPresetButton, &presetDisplayButton,
                          &stateAButton, &stateBButton })
    {
        // Passing false keeps these as momentary buttons that do not toggle on click.
        addBarButton (*button, false);
        button->setAlwaysLightText (true);
        button->setWantsKeyboardFocus (false);
    }

    presetDisplayButton.setJustification (juce::Justification::centred);
    // Opens on mouse-down rather than on release.
    presetDisplayButton.setTriggeredOnMouseDown (true);
    presetDisplayButton.getProperties().set ("isPresetDisplay", true);
    stateAButton.setSelected (processor.getIsStateA());
    stateBButton.setSelected (! processor.getIsStateA());
    // 0 and 1 select which state slot the right-click menu acts on.
    stateAButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (0, stateAButton); };
    stateBButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (1, stateBButton); };

    // Unlike the buttons above, the advanced and bypass buttons toggle their state on each click.
    addBarButton (advancedToggleButton, true);
    advancedToggleButton.onClick = [this] { toggleAdvancedPanel(); };
    addBarButton (bypassButton, true);

    for (auto* button : { &previousPresetButton, &nextPresetButton, &presetDisplayButton, &stateAButton,
                          &stateBButton, &advancedToggleButton, &bypassButton })
    {
        button->setBarStyle (true);
        button->setCornerRadius (12.0f);
        button->setCornerFlags (true, true, true, true);
    }

    // "<" | preset | ">" and "A" | "B" read as two segmented bars.
    previousPresetButton.setCornerFlags (true, false, true, false);
    // This must come after the loop above, which rounded all four corners. Left pieces keep only
    // their left corners, right pieces their right corners, and the preset display none.
    stateAButton.setCornerFlags (true, false, true, false);
    nextPresetButton.setCornerFlags (false, true, false, true);
    stateBButton.setCornerFlags (false, true, false, true);
    presetDisplayButton.setCornerFlags (false, false, false, false);

    for (auto* button : { &previousPresetButton, &nextPresetButton, &stateAButton, &stateBButton, &bypassButton })
        button->setFont (montserratMediumOptionsNoFallback (18.0f));

    advancedToggleButton.setFont (montserratMediumOptionsNoFallback (23.0f));

    for (auto* button : { &mixingButton, &manualButton, &websiteButton, &shortcutsButton })
        setUpFilledButton (*button);

    for (auto* button : { &manualButton, &websiteButton, &shortcutsButton })
        applyToggleColourScheme (*button, toggleColourScheme (false));

    syncShortcutsButton();

    // Bound only when "Bypass" exists; otherwise the button toggles without moving any parameter.
    if (findParameter ("Bypass") != nullptr)
        bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts, "Bypass",
                                                                                                  bypassButton);

    addChildComponent (bypassOverlay);
    // Lets clicks pass through to the controls under the dark overlay.
    bypassOverlay.setInterceptsMouseClicks (false, false);
    bypassOverlay.setFillColour (juce::Colour (0xff000000));
    bypassOverlay.setCornerRadius (0.0f);

    addChildComponent (presetLoadFlash);
    presetLoadFlash.setFillColour (juce::Colour (0xffffffff));
    presetLoadFlash.setCornerRadius (12.0f);
    presetLoadFlash.setCornerFlags (false, false, false, false);

    for (int slot = 0; slot < numSlots; ++slot)
    {
        // An empty or whitespace-only path falls back to "Factory/Default".
        const auto path = processor.getSlotPresetPath (slot).trim();
        slotPresetPath[slot] = path.isEmpty() ? juce::String ("Factory/Default") : path;
    }

    // An editor opened on a bypassed processor shows the overlay at once, without a fade.
    if (auto* bypass = findParameter ("Bypass"))
    {
        // The normalised value is read as on above 0.5: for example, 1.0 shows the overlay at once
        // at bypassOverlayAlpha.
        bypassOverlayShown = bypass->getValue() > 0.5f;
        bypassOverlay.setAlpha (bypassOverlayShown ? bypassOverlayAlpha : 0.0f);
        bypassOverlay.setVisible (bypassOverlayShown);
    }

    syncMixingButton();
    refreshLearnPanel();

    keyListener = std::make_unique<InfoKeyListener> (*this);
    addKeyListener (keyListener.get());
    focusForwarder = std::make_unique<KeyboardFocusForwarder> (*this);

    // Maps each watched ID to its position in trackedParamOrder. If an ID were listed twice, the
    // later index would win.
    watchedParameterIDs.assign (tavo::trackedParamOrder.begin(), tavo::trackedParamOrder.end());
    parameterIndexById.clear();

    for (size_t i = 0; i < watchedParameterIDs.size(); ++i)
        parameterIndexById[watchedParameterIDs[i]] = (int) i;

    // Each slot's mirror is copied first, then the baselines of slots 0 and 1 are taken from it.
    for (int slot = 0; slot < numSlots; ++slot)
        copySlotMirrorFromProcessor (slot);

    syncSlotBaseline (0);
    syncSlotBaseline (1);

    // Only IDs that resolve to a parameter get a listener. The destructor removes the listener for
    // every watched ID and for "Bypass".
    for (const auto& id : watchedParameterIDs)
        if (findParameter (id) != nullptr)
            processor.apvts.addParameterListener (id, this);

    // The size is set first, then pinned by resize limits that use the same width and height as
    // both minimum and maximum.
    setSize (editorWidth, editorHeight);

    // One size only: a wrapper that asks the editor for its limits (the Standalone's window does
    // so whenever it is resized) gets this size back, and the editor is never stretched.
    setResizeLimits (editorWidth, editorHeight, editorWidth, editorHeight);

    processor.noteEditorOpened();
    // Runs once per display frame on the message thread. The destructor resets it first, so no
    // frame callback runs during teardown.
    noticesOnFrames = std::make_unique<juce::VBlankAttachment> (this, [this] { processor.takeAudioThreadNoticesInPassing(); });
}

TAVOAPAudioProcessorEditor::~TAVOAPAudioProcessorEditor()
{
    // Makes parentHierarchyChanged and visibilityChanged return early while children are detached
    // during destruction.
    isBeingDestroyed = true;
    noticesOnFrames.reset();
    processor.noteEditorClosed();

    // Animations stop while the components they move still exist; a pending asynchronous update is
    // dropped as well.
    cancelOwnAnimations();
    cancelPendingUpdate();

    // Cleared so that no lambda capturing this can run on an editor that is half destroyed.
    panelDismissOverlay.onClick = nullptr;
    panelToggleHitbox.onClick = nullptr;
    advancedToggleButton.onClick = nullptr;
    stateAButton.onRightClick = nullptr;
    stateBButton.onRightClick = nullptr;
    clearTuningCallbacks();

    // Attachments are dropped while their sliders and buttons still exist, because each one
    // listens to both its parameter and its control.
    for (auto& attachment : sliderAttachments)
        attachment.reset();

    bypassAttachment.reset();
    mixingAttachment.reset();

    // Closes any open inline text editor on each knob and tuning slider.
    for (auto* knob : { &reductionKnob, &tailKnob, &inKnob, &debleedKnob, &holdKnob, &outKnob,
                        &scHpfKnob, &scTransientKnob, &scLpfKnob })
        knob->hideInlineEditor();

    for (auto& slider : tuningSliders)
        slider.hideInlineEditor();

    processor.removeChangeListener (this);

    for (const auto& id : watchedParameterIDs)
        processor.apvts.removeParameterListener (id, this);

    processor.apvts.removeParameterListener ("Bypass", this);

    removeKeyListener (keyListener.get());
    keyListener.reset();
    focusForwarder.reset();
    standaloneWindowSizeLock.reset();

    // The listener is removed before closing, so closing the callout does not call back into this
    // editor.
    if (auto* callout = presetBrowserCallout.getComponent())
    {
        callout->removeComponentListener (this);
        callout->setLookAndFeel (nullptr);
        closePresetBrowser();
    }

    if (auto* callout = stateMenuCallout.getComponent())
        callout->removeComponentListener (this);

    // The state menu and any open dialog are closed as well, like the preset browser above.
    closeStateMenu();
    deleteOpenDialogHost();

    // Each look-and-feel is detached from its component before it is destroyed: the hitbox's
    // look-and-feel is reset only after panelToggleHitbox stops using it.
    calloutLookAndFeel.reset();
    panelDismissOverlay.setLookAndFeel (nullptr);
    panelToggleHitbox.setLookAndFeel (nullptr);
    hitboxLookAndFeel.reset();
    setLookAndFeel (nullptr);
}

//==============================================================================
void TAVOAPAudioProcessorEditor::setUpKnobIn (juce::Component& parent, InteractiveSlider& knob,
                                              const juce::String& knobType, float valueFontHeight)
{
    // Passing -1 adds the knob in front of the parent's existing children. There is no built-in
    // text box, yet the text colour set below is still stored on the slider.
    parent.addAndMakeVisible (knob, -1);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.getProperties().set ("knob_type", knobType);
    knob.valueFontHeight = valueFontHeight;
    knob.setColour (juce::Slider::textBoxTextColourId, whiteText);
}

void TAVOAPAudioProcessorEditor::setUpMainKnob (InteractiveSlider& knob, const juce::String& knobType, float valueFontHeight)
{
    setUpKnobIn (*this, knob, knobType, valueFontHeight);
}

void TAVOAPAudioProcessorEditor::setUpAdvancedKnob (InteractiveSlider& knob, const juce::String& knobType, float valueFontHeight)
{
    setUpKnobIn (advancedPanel, knob, knobType, valueFontHeight);
}

// Clears any suffix. setUpParameterKnobs may set a suffix again afterwards.
void TAVOAPAudioProcessorEditor::setIntegerDisplay (InteractiveSlider& knob)
{
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix ({});
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", false);
}

void TAVOAPAudioProcessorEditor::setPercentDisplay (InteractiveSlider& knob)
{
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix ("%");
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", true);
}

// Applies rows firstRow to firstRow + numRows - 1. For example, (0, 6) covers the main knobs. Row
// 1 gives tailKnob a main-window place, the pink look, a 26-point value font, integer display, the
// "ms" suffix and two true properties.
void TAVOAPAudioProcessorEditor::setUpParameterKnobs (int firstRow, int numRows)
{
    InteractiveSlider* const knobs[] = { &reductionKnob, &tailKnob, &inKnob, &debleedKnob, &holdKnob, &outKnob,
                                         &scHpfKnob, &scTransientKnob, &scLpfKnob };

    for (int index = firstRow; index < firstRow + numRows; ++index)
    {
        const auto& row = parameterKnobRows[(size_t) index];
        auto& knob = *knobs[index];

        if (row.inAdvancedPanel)
            setUpAdvancedKnob (knob, row.knobType, row.valueFontHeight);
        else
            setUpMainKnob (knob, row.knobType, row.valueFontHeight);

        if (row.mediumValueFont)
            knob.setUseMediumValueFont (true);

        if (row.percentDisplay)
            setPercentDisplay (knob);
        else
            setIntegerDisplay (knob);

        // Tests the first character, so an empty suffix leaves the one set by the display mode in
        // place.
        if (*row.suffix != 0)
            knob.setTextValueSuffix (row.suffix);

        for (const auto* property : row.trueProperties)
            if (property != nullptr)
                knob.getProperties().set (property, true);

        if (row.blackValueText)
            knob.setColour (juce::Slider::textBoxTextColourId, blackText);

        // Last, so that the attachment's first update meets a fully configured knob.
        sliderAttachments[index] = attachKnob (row.parameterID, knob);
    }
}

// Bar buttons go on the editor itself, in front of its existing children, and report clicks to the
// editor.
void TAVOAPAudioProcessorEditor::addBarButton (BarButton& button, bool clickingTogglesState)
{
    addAndMakeVisible (button, -1);
    button.addListener (this);

    if (clickingTogglesState)
        button.setClickingTogglesState (true);
}

// Mode buttons round only their top two corners, so they read as tabs above the display.
void TAVOAPAudioProcessorEditor::addModeButton (BarButton& button)
{
    addAndMakeVisible (button, -1);
    button.addListener (this);
    button.getProperties().set ("role", "mode");
    button.setCornerRadius (12.0f);
    button.setCornerFlags (true, true, false, false);
}

// The old attachment in slot is released first. If the parameter is missing, slot stays null.
void TAVOAPAudioProcessorEditor::addAttachedToggle (BarButton& button, const juce::String& parameterID,
                                                    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>& slot)
{
    advancedPanel.addAndMakeVisible (button, -1);
    button.addListener (this);
    button.setClickingTogglesState (true);
    slot.reset();

    if (findParameter (parameterID) != nullptr)
        slot = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts, parameterID, button);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
TAVOAPAudioProcessorEditor::attachKnob (const juce::String& parameterID, InteractiveSlider& knob)
{
    // A missing parameter gives a null attachment rather than a throw, and the knob stays unbound.
    if (findParameter (parameterID) == nullptr)
        return {};

    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, parameterID, knob);
}

// Returns nullptr for an ID the tree state does not know.
juce::RangedAudioParameter* TAVOAPAudioProcessorEditor::findParameter (const juce::String& parameterID) const
{
    return processor.apvts.getParameter (parameterID);
}

//==============================================================================
void TAVOAPAudioProcessorEditor::cancelOwnAnimations()
{
    // The desktop's animator is shared by every window of the process (other instances in the same
    // host): only the animations of this window's own components are cancelled there.
    panelAnimator.cancelAllAnimations (true);

    // buttonFlash is listed on its own, in addition to the editor's descendants.
    std::vector<juce::Component::SafePointer<juce::Component>> own;
    own.emplace_back (&buttonFlash);
    collectDescendants (*this, own);

    auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();

    // Entries whose components were deleted while earlier animations were cancelled read as null
    // and are skipped.
    for (auto& component : own)
        if (auto* c = component.getComponent())
            desktopAnimator.cancelAnimation (c, true);
}

void TAVOAPAudioProcessorEditor::deleteOpenDialogHost()
{
    // The window is going: the dialog goes with it at once, and its result is never delivered.
    if (auto* host = openDialogHost.getComponent())
    {
        // The pointer and count are cleared before the delete, so anything reached while the host
        // is deleted sees no dialog open.
        openDialogHost = nullptr;
        openDialogCount = 0;
        host->setLookAndFeel (nullptr);
        delete host;
    }
}
