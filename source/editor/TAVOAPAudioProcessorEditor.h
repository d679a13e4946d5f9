#pragma once

#include "controls/dialogs/DialogHostRegistry.h"
#include "controls/look/EditorLookAndFeels.h"
#include "controls/look/EmbeddedTypefaces.h"
#include "controls/look/RuveLookAndFeel.h"
#include "controls/look/ToggleColourScheme.h"
#include "controls/waveform/WaveformDisplay.h"
#include "controls/widgets/BarButton.h"
#include "controls/widgets/EphemeralOverlay.h"
#include "controls/widgets/InfoPanel.h"
#include "controls/widgets/InteractiveSlider.h"
#include "controls/widgets/LearnProgressBar.h"
#include "controls/widgets/ThresholdThumbSlider.h"
#include "controls/widgets/ZorvikPanelToggleHitboxButton.h"
#include "editor/PrescaledBackground.h"
#include "processor/TuningTable.h"
#include "processor/presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class TAVOAPAudioProcessor;
class InfoKeyListener;
class KeyboardFocusForwarder;
class StandaloneWindowSizeLock;
struct EditorTestProbe;

/** The commands of the window's keyboard shortcuts (handleCommandMessage). */
enum EditorCommandID : int
{
    toggleAdvancedPanel   = 0xFED1,   // I
    toggleABState         = 0xFED2,   // A
    toggleBypass          = 0xFED3,   // B
    copyStateToOtherSlot  = 0xFED4,   // C
    toggleTuningPanel     = 0xFED5,   // G
    togglePresetBrowser   = 0xFEDA,   // P
    nextPreset            = 0xFEDB,   // Shift + Right
    previousPreset        = 0xFEDC    // Shift + Left
};

/** One preset of the window's preset list. */
struct PresetListEntry
{
    juce::String path;          // relative to the preset folder, "/" separated, without ".zor"
    juce::String name;          // the text after the last "/" of path
    bool isFactory = false;
};

/**
    The plug-in's window: a fixed 880 x 416 editor with the knobs, the threshold thumb, the
    waveform view, the mode buttons, the preset bar with the A/B slots, and three panels (advanced,
    tuning, info) shown over it.

    It follows the processor through a change listener and the watched parameters through a
    parameter listener whose flags an asynchronous update consumes on the message thread.
    Dialogs shown over it register with it, so that it keeps them in front and closes them with
    itself. Everything but parameterChanged runs on the message thread.
*/
class TAVOAPAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::Button::Listener,
                                   public juce::ChangeListener,
                                   public juce::ComponentListener,
                                   public juce::AudioProcessorValueTreeState::Listener,
                                   private juce::AsyncUpdater,
                                   public ZorDialog::DialogHostRegistry
{
public:
    explicit TAVOAPAudioProcessorEditor (TAVOAPAudioProcessor&);
    ~TAVOAPAudioProcessorEditor() override;

    //==============================================================================
    static constexpr int editorWidth = 880;
    static constexpr int editorHeight = 416;

    static constexpr int panelFadeMs = 150;
    static constexpr int overlayTimerIntervalMs = 16;
    static constexpr float bypassOverlayAlpha = 0.8f;
    static constexpr juce::uint32 modifiedMarkerSuppressMs = 60;
    static constexpr juce::uint32 menuHoverLockMs = 220;
    static constexpr float buttonFlashPeakAlpha = 0.4f;

    static constexpr int numSlots = 2;
    static constexpr int numWatchedParameters = 13;
    static constexpr int numTuningSliders = TuningTable::numFloatFields;   // 46
    static constexpr int numTuningLabels = numTuningSliders + 4;           // captions and learn labels
    static constexpr int numTuningPages = 6;

    /** The addresses of the MANUAL and WEBSITE buttons. */
    static const char* const manualUrl;
    static const char* const websiteUrl;

    /** Opens a web address. The default launches the desktop's browser; tests replace it. */
    using UrlOpener = std::function<void (const juce::URL&)>;
    static void setUrlOpener (UrlOpener newOpener);
    static void openUrl (const juce::URL&);

    //==============================================================================
    // Component
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    /** The window's background picture, as paint draws it. */
    void paintBackground (juce::Graphics&);
    void resized() override;
    void handleCommandMessage (int commandId) override;

    // ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // ComponentListener (the call-outs the window opens)
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    // AudioProcessorValueTreeState::Listener; any thread
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // DialogHostRegistry
    void registerDialogHost (juce::Component* host) override;
    void unregisterDialogHost (juce::Component* host) override;

    //==============================================================================
    bool hasOpenDialog() const noexcept                     { return openDialogCount.load() > 0; }
    juce::Component* getOpenDialogHost() const noexcept     { return openDialogHost.getComponent(); }

    /** Runs a keyboard shortcut as the key listener does after its focus and enable checks; returns
        whether the key was one of the shortcuts. */
    bool handleShortcutKey (const juce::KeyPress&);

    void requestPresetLabelRefresh();
    void recaptureSlotBaseline (int slot);
    void refreshSlotFromProcessor (int slot);
    void flashButton (juce::Component& target, float peakAlpha);
    void flashSlotButton (int slot);
    void updatePresetDisplay();
    void syncSlotBaseline (int slot);
    void suppressModifiedMarker();
    bool isModifiedMarkerSuppressed() const;
    void startMenuHoverLock();
    bool isMenuHoverLocked() const;
    void restackOverlays();
    void toggleInfoPanel();
    void hideInfoPanel();
    void toggleAdvancedPanel();
    void toggleTuningPanel();
    void selectMode (int index);
    void syncModeButtons();
    void syncMixingButton();
    void syncShortcutsButton();
    void applyButtonScheme (BarButton&, const ToggleColourScheme&);
    void clearNavHoverAfterMenuClosed();
    void showTuningPage();

    // Preset browser and preset loading.
    void showPresetBrowser();
    void closePresetBrowser();
    void rescanPresetList();
    void stepPreset (int delta);
    void loadPresetByPath (const juce::String& path);

    // State menu of the A and B buttons.
    void showStateMenu (int slot, juce::Component& anchor);
    void closeStateMenu();

    // Learn panel.
    void refreshLearnPanel();

private:
    friend class InfoKeyListener;
    friend struct EditorTestProbe;

    //==============================================================================
    // Button::Listener
    void buttonClicked (juce::Button*) override;

    // AsyncUpdater
    void handleAsyncUpdate() override;

    //==============================================================================
    // Construction.
    void setUpMainKnob (InteractiveSlider&, const juce::String& knobType, float valueFontHeight);
    void setUpAdvancedKnob (InteractiveSlider&, const juce::String& knobType, float valueFontHeight);
    static void setIntegerDisplay (InteractiveSlider&);
    static void setPercentDisplay (InteractiveSlider&);
    void addBarButton (BarButton&, bool clickingTogglesState);
    void addModeButton (BarButton&);
    void addAttachedToggle (BarButton&, const juce::String& parameterID,
                            std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>& slot);

    /** Makes the knob's slider attachment unless the tree lacks the parameter. */
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachKnob (const juce::String& parameterID,
                                                                                     InteractiveSlider&);

    // The tuning panel's contents: the 46 sliders with their captions and callbacks.
    void setUpTuningSliders();
    void setUpTuningCaptions();
    void setUpLearnLabels();
    void installTuningCallbacks();
    void clearTuningCallbacks();

    juce::Label& tuningCaption (int row) noexcept;
    juce::Label& learnStatusLabel() noexcept            { return tuningLabels[20]; }
    juce::Label& learnModeLabel() noexcept              { return tuningLabels[21]; }
    juce::Label& learnHitsLabel() noexcept              { return tuningLabels[22]; }
    juce::Label& learnConfidenceLabel() noexcept        { return tuningLabels[23]; }

    // Layout.
    void layOutTopBar();
    void layOutMainArea();
    void layOutInfoPanel();
    void layOutAdvancedPanel();
    void layOutTuningPanel();

    /** Brings an open dialog host to the front with keyboard focus. */
    void bringDialogHostToFront();

    /** Deletes an open dialog host at once, without delivering its result (the window is going). */
    void deleteOpenDialogHost();

    /** Fades a panel out over panelFadeMs and hides it. */
    void fadeOutPanel (juce::Component& panel);

    /** The parameter of the tree with this ID, or null. */
    juce::RangedAudioParameter* findParameter (const juce::String& parameterID) const;

    int activeSlot() const noexcept;
    void switchSlotFromButton (int slot);
    void togglePresetBrowserFrom (bool fromClick);
    void releaseNavigationHover();
    void startBypassOverlayFade();

    /** Runs the asynchronous update soon: posted on the message thread, and from any other thread
        carried by the processor's poller and change message, so the audio thread posts nothing. */
    void requestUpdateFromAnyThread();

    /** The message thread, on which the window is built. */
    const juce::Thread::ThreadID messageThreadId = juce::Thread::getCurrentThreadId();

    //==============================================================================
    juce::String slotPresetPath[numSlots] { "Factory/Default", "Factory/Default" };
    std::atomic<bool> slotModified[numSlots] {};
    float slotBaseline[numSlots][numWatchedParameters] {};
    std::atomic<bool> slotBaselineValid[numSlots] {};
    std::vector<juce::String> watchedParameterIDs;
    std::unordered_map<juce::String, int> parameterIndexById;
    std::atomic<juce::uint32> modifiedMarkerSuppressedUntilMs { 0 };

    TAVOAPAudioProcessor& processor;
    RuveLookAndFeel knobLookAndFeel;
    juce::Image backgroundImage;
    PrescaledBackground backgroundCache;     // backgroundImage scaled to the window once
    PresetManager* presetManager = nullptr;

    std::vector<PresetListEntry> presetList;
    bool presetListScanned = false;
    std::map<juce::String, bool> presetFolderOpenState;

    std::atomic<bool> presetLabelDirty { false }, bypassChanged { false }, mixingChanged { false },
                      modeChanged { false }, thresholdChanged { false }, bypassOn { false };

    std::atomic<int> openDialogCount { 0 };
    juce::Component::SafePointer<juce::Component> openDialogHost;

    InteractiveSlider reductionKnob, tailKnob, inKnob, debleedKnob, holdKnob, outKnob,
                      scHpfKnob, scTransientKnob, scLpfKnob;
    std::array<InteractiveSlider, numTuningSliders> tuningSliders;

    ThresholdThumbSlider thresholdThumb;   // built with the processor in the constructor
    WaveformDisplay waveformDisplay;
    BarButton modeButtons[4] { { "BASIC", montserratBoldOptionsNoFallback (17.0f) },
                               { "KICK", montserratBoldOptionsNoFallback (17.0f) },
                               { "SNARE", montserratBoldOptionsNoFallback (17.0f) },
                               { "TOMS", montserratBoldOptionsNoFallback (17.0f) } };

    juce::Component::SafePointer<juce::CallOutBox> presetBrowserCallout, stateMenuCallout;
    juce::Component::SafePointer<juce::Component> presetBrowserContent;
    juce::uint32 menuHoverLockUntilMs = 0;

    std::unique_ptr<InfoKeyListener> keyListener;
    std::unique_ptr<KeyboardFocusForwarder> focusForwarder;
    std::unique_ptr<StandaloneWindowSizeLock> standaloneWindowSizeLock;
    std::unique_ptr<TransparentCalloutLaf_Global> calloutLookAndFeel;
    std::unique_ptr<ZorvikHitboxLNF> hitboxLookAndFeel;
    std::atomic<bool> isBeingDestroyed { false };

    /** On each of the window's display frames the processor takes the audio thread's notices if
        they are due, so its poll does not wake the message thread once more between the frames. */
    std::unique_ptr<juce::VBlankAttachment> noticesOnFrames;

    BarButton presetDisplayButton { "Default", montserratMediumOptions (17.0f) };
    BarButton previousPresetButton { "<", montserratMediumOptionsNoFallback (18.0f) },
              nextPresetButton { ">", montserratMediumOptionsNoFallback (18.0f) },
              stateAButton { "A", montserratMediumOptionsNoFallback (18.0f) },
              stateBButton { "B", montserratMediumOptionsNoFallback (18.0f) };
    BarButton advancedToggleButton { "+", montserratMediumOptionsNoFallback (23.0f) };
    BarButton bypassButton { "BYP", montserratMediumOptionsNoFallback (18.0f) };

    InfoPanel infoPanel;
    ZorvikPanelToggleHitboxButton panelToggleHitbox { "zorvikPanelToggleHitbox" };
    juce::TextButton panelDismissOverlay { {} };
    InfoPanel advancedPanel, tuningPanel;

    BarButton manualButton { "MANUAL", montserratMediumOptionsNoFallback (15.0f) },
              websiteButton { "WEBSITE", montserratMediumOptionsNoFallback (15.0f) },
              shortcutsButton { "SHORTCUTS", montserratMediumOptionsNoFallback (15.0f) };
    BarButton tuningPageButtons[numTuningPages] { { "P1", montserratMediumOptionsNoFallback (14.0f) },
                                                  { "P2", montserratMediumOptionsNoFallback (14.0f) },
                                                  { "P3", montserratMediumOptionsNoFallback (14.0f) },
                                                  { "P4", montserratMediumOptionsNoFallback (14.0f) },
                                                  { "P5", montserratMediumOptionsNoFallback (14.0f) },
                                                  { "P6", montserratMediumOptionsNoFallback (14.0f) } };
    BarButton learnStartButton { "START", montserratMediumOptionsNoFallback (14.0f) },
              learnClearButton { "CLEAR", montserratMediumOptionsNoFallback (14.0f) },
              learnToggleButton { "LEARN: OFF", montserratMediumOptionsNoFallback (14.0f) };
    BarButton graphModeButton { "GRAPH: A", montserratMediumOptionsNoFallback (13.0f) },
              debleedModeButton { "Deb MIX", montserratMediumOptionsNoFallback (13.0f) };
    LearnProgressBar learnProgressBar;
    BarButton mixingButton { "FILTER", montserratMediumOptionsNoFallback (15.0f) };

    std::array<juce::Label, 3> sideChainKnobLabels;
    std::array<juce::Label, numTuningLabels> tuningLabels;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments[9];
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment, mixingAttachment;

    EphemeralOverlay bypassOverlay, presetLoadFlash, buttonFlash;
    bool bypassOverlayShown = false;
    int tuningPage = 0;
    juce::Label versionLabel;
    juce::ComponentAnimator panelAnimator;

    //==============================================================================
    // A: set-up shared by the knobs and the tuning sliders, and the teardown of animations.
    static void setUpKnobIn (juce::Component& parent, InteractiveSlider&, const juce::String& knobType,
                             float valueFontHeight);
    void setUpParameterKnobs (int firstRow, int numRows);
    void setUpTuningButtons();
    void cancelOwnAnimations();

    // B: copies the processor's baseline, dirty and has-baseline flags of a slot into the mirror.
    void copySlotMirrorFromProcessor (int slot);

    // B: fades a hidden panel in over panelFadeMs, replacing a fade-out that still runs.
    void fadeInPanel (juce::Component& panel);

    /** True on the message thread. Elsewhere false, and (unless the window is going) the
        operation is posted to run there later, for as long as the window exists; with no
        message manager at all, false and nothing posted. */
    bool isOnMessageThreadElsePost (void (TAVOAPAudioProcessorEditor::*operation)());

    /** Runs a click on one of the learn panel's buttons; false if the button is not one of them. */
    bool handleLearnButton (juce::Button*);

    // 16: tuning and learn panel additions.

    // 17: preset browser and preset dialogs additions.
    void releaseLockedNavigationHover();
    void setProcessorSlotPath (int slot, const juce::String& path);
    void flashPresetDisplay();
    void finishDeletePreset (int result, const juce::File& file, const juce::String& path);
    void showConfirmDialog (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                            const juce::String& cancelText, std::function<void (int)> onResult);
    void showMessageDialog (const juce::String& title, const juce::String& message);
    void showPresetNameDialog (const juce::String& title, const juce::String& prompt, const juce::String& initialText,
                               std::function<void (int, const juce::String&)> onResult);
    void promptSavePreset();
    void handleSavePresetName (int result, const juce::String& text);
    void saveUserPreset (const juce::String& name);
    void promptDeletePreset();

    // 17s: state menu and state clipboard additions.
    /** The process-wide clipboard of slot states, shared by every window of the process. */
    static struct StateClipboard& getStateClipboard();

    /** Copies a slot's state, preset path, flags and baseline to the clipboard; false, leaving the
        clipboard as it was, when the slot holds no usable state. */
    bool copySlotToClipboard (int slot);

    /** Makes the clipboard's state, path, flags and baseline the slot's; false when the clipboard
        holds no usable state or the processor refuses it. */
    bool pasteClipboardIntoSlot (int slot);

    /** Resets a slot to the default parameters and "Factory/Default"; the processor's result. */
    bool resetSlotToDefault (int slot);

    /** The "A" button for slot 0, the "B" button for slot 1. */
    BarButton& slotButton (int slot) noexcept     { return slot == 1 ? stateBButton : stateAButton; }

    /** Dismisses the state menus still fading out after a close (the window is going). */
    void dismissFadingStateMenus();

    /** State menus closed but still fading out; dismissed at once when the window goes. */
    std::vector<juce::Component::SafePointer<juce::CallOutBox>> fadingStateMenuCallouts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TAVOAPAudioProcessorEditor)
};
