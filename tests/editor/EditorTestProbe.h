/*
 * Gives tests direct access to TAVOAPAudioProcessorEditor's private members and methods, so it
 * compiles only where the editor lets this struct reach them. The macro generates one static
 * accessor per member, named after it, which returns a reference to that member. Because the
 * result is a reference, tests can write editor state as well as read it, for example by setting
 * tuningPage or openDialogCount. Further static functions forward to private methods, so tests can
 * drive handlers, prompts and asynchronous updates without going through mouse or message loop.
 */
#pragma once

#include "editor/TAVOAPAudioProcessorEditor.h"

/** The tests' way to the window's private widgets and state: one accessor per member, by its own
    name. */
struct EditorTestProbe
{
    using Editor = TAVOAPAudioProcessorEditor;

   // The deduced auto& return type makes the result refer to the editor's own member, so a write
   // through it changes the editor itself.
   #define TAVO_EDITOR_PROBE(member) \
    static auto& member (Editor& e) noexcept { return e.member; }

    // Each line below expands to one static accessor taking the editor.
    TAVO_EDITOR_PROBE (slotPresetPath)
    TAVO_EDITOR_PROBE (slotModified)
    TAVO_EDITOR_PROBE (slotBaseline)
    TAVO_EDITOR_PROBE (slotBaselineValid)
    TAVO_EDITOR_PROBE (watchedParameterIDs)
    TAVO_EDITOR_PROBE (parameterIndexById)
    TAVO_EDITOR_PROBE (modifiedMarkerSuppressedUntilMs)
    TAVO_EDITOR_PROBE (knobLookAndFeel)
    TAVO_EDITOR_PROBE (backgroundImage)
    TAVO_EDITOR_PROBE (presetManager)
    TAVO_EDITOR_PROBE (bypassOn)
    TAVO_EDITOR_PROBE (bypassChanged)
    TAVO_EDITOR_PROBE (openDialogCount)
    TAVO_EDITOR_PROBE (openDialogHost)
    TAVO_EDITOR_PROBE (reductionKnob)
    TAVO_EDITOR_PROBE (tailKnob)
    TAVO_EDITOR_PROBE (inKnob)
    TAVO_EDITOR_PROBE (debleedKnob)
    TAVO_EDITOR_PROBE (holdKnob)
    TAVO_EDITOR_PROBE (outKnob)
    TAVO_EDITOR_PROBE (scHpfKnob)
    TAVO_EDITOR_PROBE (scTransientKnob)
    TAVO_EDITOR_PROBE (scLpfKnob)
    TAVO_EDITOR_PROBE (tuningSliders)
    TAVO_EDITOR_PROBE (thresholdThumb)
    TAVO_EDITOR_PROBE (waveformDisplay)
    TAVO_EDITOR_PROBE (modeButtons)
    TAVO_EDITOR_PROBE (presetBrowserCallout)
    TAVO_EDITOR_PROBE (stateMenuCallout)
    TAVO_EDITOR_PROBE (menuHoverLockUntilMs)
    TAVO_EDITOR_PROBE (keyListener)
    TAVO_EDITOR_PROBE (calloutLookAndFeel)
    TAVO_EDITOR_PROBE (hitboxLookAndFeel)
    TAVO_EDITOR_PROBE (isBeingDestroyed)
    TAVO_EDITOR_PROBE (presetDisplayButton)
    TAVO_EDITOR_PROBE (previousPresetButton)
    TAVO_EDITOR_PROBE (nextPresetButton)
    TAVO_EDITOR_PROBE (stateAButton)
    TAVO_EDITOR_PROBE (stateBButton)
    TAVO_EDITOR_PROBE (advancedToggleButton)
    TAVO_EDITOR_PROBE (bypassButton)
    TAVO_EDITOR_PROBE (infoPanel)
    TAVO_EDITOR_PROBE (panelToggleHitbox)
    TAVO_EDITOR_PROBE (panelDismissOverlay)
    TAVO_EDITOR_PROBE (advancedPanel)
    TAVO_EDITOR_PROBE (tuningPanel)
    TAVO_EDITOR_PROBE (manualButton)
    TAVO_EDITOR_PROBE (websiteButton)
    TAVO_EDITOR_PROBE (shortcutsButton)
    TAVO_EDITOR_PROBE (tuningPageButtons)
    TAVO_EDITOR_PROBE (learnStartButton)
    TAVO_EDITOR_PROBE (learnClearButton)
    TAVO_EDITOR_PROBE (learnToggleButton)
    TAVO_EDITOR_PROBE (graphModeButton)
    TAVO_EDITOR_PROBE (debleedModeButton)
    TAVO_EDITOR_PROBE (learnProgressBar)
    TAVO_EDITOR_PROBE (mixingButton)
    TAVO_EDITOR_PROBE (sideChainKnobLabels)
    TAVO_EDITOR_PROBE (tuningLabels)
    TAVO_EDITOR_PROBE (sliderAttachments)
    TAVO_EDITOR_PROBE (bypassAttachment)
    TAVO_EDITOR_PROBE (mixingAttachment)
    TAVO_EDITOR_PROBE (bypassOverlay)
    TAVO_EDITOR_PROBE (presetLoadFlash)
    TAVO_EDITOR_PROBE (buttonFlash)
    TAVO_EDITOR_PROBE (bypassOverlayShown)
    TAVO_EDITOR_PROBE (tuningPage)
    TAVO_EDITOR_PROBE (versionLabel)
    TAVO_EDITOR_PROBE (panelAnimator)

    // 16: tuning and learn panel additions.
    static bool handleLearnButton (Editor& e, juce::Button& b)   { return e.handleLearnButton (&b); }

    // 17: preset browser and preset dialogs additions.
    TAVO_EDITOR_PROBE (presetList)
    TAVO_EDITOR_PROBE (presetListScanned)
    TAVO_EDITOR_PROBE (presetFolderOpenState)
    TAVO_EDITOR_PROBE (presetBrowserContent)
    static void promptSavePreset (Editor& e)                { e.promptSavePreset(); }
    static void promptDeletePreset (Editor& e)              { e.promptDeletePreset(); }
    // Calls the save-name handler with a result code and text directly, without showing a dialog.
    static void handleSavePresetName (Editor& e, int result, const juce::String& text) { e.handleSavePresetName (result, text); }
    static void saveUserPreset (Editor& e, const juce::String& name) { e.saveUserPreset (name); }

    // 17s: state menu and state clipboard additions.
    TAVO_EDITOR_PROBE (fadingStateMenuCallouts)
    static bool copySlotToClipboard (Editor& e, int slot)       { return e.copySlotToClipboard (slot); }
    // Returns the editor method's bool result unchanged for the given slot index.
    static bool pasteClipboardIntoSlot (Editor& e, int slot)    { return e.pasteClipboardIntoSlot (slot); }
    static bool resetSlotToDefault (Editor& e, int slot)        { return e.resetSlotToDefault (slot); }
    // Static and called on the class, so it needs no editor instance.
    static auto& getStateClipboard()                            { return Editor::getStateClipboard(); }

   #undef TAVO_EDITOR_PROBE

    // Picks a tuning caption by row through the editor's own accessor.
    static juce::Label& tuningCaption (Editor& e, int row)  { return e.tuningCaption (row); }
    static juce::Label& learnStatusLabel (Editor& e)        { return e.learnStatusLabel(); }
    static juce::Label& learnModeLabel (Editor& e)          { return e.learnModeLabel(); }
    static juce::Label& learnHitsLabel (Editor& e)          { return e.learnHitsLabel(); }
    static juce::Label& learnConfidenceLabel (Editor& e)    { return e.learnConfidenceLabel(); }

    // Runs the editor's click handling synchronously, with no mouse event or hit-testing involved.
    static void clickButton (Editor& e, juce::Button& b)    { e.buttonClicked (&b); }
    // Runs the asynchronous update at once instead of waiting for the message loop to deliver it.
    static void runAsyncUpdate (Editor& e)                  { e.handleAsyncUpdate(); }
    // Tells whether an asynchronous update has been triggered and not yet handled.
    static bool isAsyncUpdatePending (Editor& e)            { return e.isUpdatePending(); }
};
