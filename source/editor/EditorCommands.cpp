/*
 * Routes the editor's button clicks, command messages and shortcut keys to the processor and the
 * editor's panels. Keys arrive through InfoKeyListener, which passes them to handleShortcutKey
 * only when no text editor holds focus and the processor's uiShortcutsEnabled flag is set.
 * handleShortcutKey turns keys into command IDs for handleCommandMessage, and the preset-step
 * commands replay buttonClicked. Parameter changes are made as begin, set and end gesture triples.
 * Closing the preset browser starts a hover lock, timed on the millisecond counter, that blocks
 * reopening it.
 */
#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "processor/TAVOAPAudioProcessor.h"

// What the window does on a click, a command and a shortcut key: the button actions, the command
// table of the keyboard shortcuts, the mode, mixing and shortcuts buttons, the preset browser
// toggle with its hover lock, and the web links.

const char* const TAVOAPAudioProcessorEditor::manualUrl = "https://tavo.audio/manual";

const char* const TAVOAPAudioProcessorEditor::websiteUrl = "https://tavo.audio/";

namespace
{
    /** The opener the web links go through; empty means the desktop's browser. */
    TAVOAPAudioProcessorEditor::UrlOpener& urlOpener()
    {
        // A function-local static, so one opener is shared by every editor instance, and
        // setUrlOpener replaces it for all of them.
        static TAVOAPAudioProcessorEditor::UrlOpener opener;
        return opener;
    }

    /** The letter keys, either case, and the command each runs. */
    struct LetterShortcut
    {
        juce::juce_wchar letter;
        EditorCommandID command;
    };

    // The key's text character is upper-cased before lookup, so 'a' and 'A' both run
    // toggleABState.
    constexpr LetterShortcut letterShortcuts[] {
        { 'I', EditorCommandID::toggleAdvancedPanel },
        { 'A', EditorCommandID::toggleABState },
        { 'B', EditorCommandID::toggleBypass },
        { 'C', EditorCommandID::copyStateToOtherSlot },
        { 'G', EditorCommandID::toggleTuningPanel },
        { 'P', EditorCommandID::togglePresetBrowser },
    };

    // Both selectMode and syncModeButtons clamp indices to 0..3 with this count.
    constexpr int numModes = 4;

    bool isCalloutShowing (const juce::Component::SafePointer<juce::CallOutBox>& callout)
    {
        return callout != nullptr && callout->isShowing();
    }

    /** Clears the hover lock of the buttons and fades their hover out; with onlyLocked, only of
        those that were locked. */
    void releaseHover (std::initializer_list<BarButton*> buttons, bool onlyLocked)
    {
        for (auto* button : buttons)
        {
            // With onlyLocked, a button whose hover was never locked keeps its current fade.
            if (onlyLocked && ! button->hoverLocked)
                continue;

            button->hoverLocked = false;
            button->animateHoverTo (0.0f);
        }
    }
} // namespace

//==============================================================================
void TAVOAPAudioProcessorEditor::setUrlOpener (UrlOpener newOpener)
{
    urlOpener() = std::move (newOpener);
}

void TAVOAPAudioProcessorEditor::openUrl (const juce::URL& url)
{
    // An empty std::function tests false, so without an installed opener the link goes to the
    // default browser.
    if (const auto& opener = urlOpener())
        opener (url);
    else
        url.launchInDefaultBrowser();
}

//==============================================================================
void TAVOAPAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    // The flash runs before the action, for every BarButton except the preset display button.
    if (dynamic_cast<BarButton*> (button) != nullptr && button != &presetDisplayButton)
        flashButton (*button, buttonFlashPeakAlpha);

    // Each match returns at once, so at most one action runs per click.
    if (button == &stateAButton)         { switchSlotFromButton (0); return; }
    if (button == &stateBButton)         { switchSlotFromButton (1); return; }
    if (button == &previousPresetButton) { stepPreset (-1); return; }
    if (button == &nextPresetButton)     { stepPreset (1); return; }
    if (button == &presetDisplayButton)  { togglePresetBrowserFrom (true); return; }
    if (button == &manualButton)         { openUrl (juce::URL (manualUrl)); return; }
    if (button == &websiteButton)        { openUrl (juce::URL (websiteUrl)); return; }

    // handleLearnButton reports true when the button was one it handles, ending the search.
    if (handleLearnButton (button))
        return;

    if (button == &shortcutsButton)
    {
        // The flag is read and then written back inverted, after which the button is brought in
        // line with it.
        processor.uiShortcutsEnabled = ! processor.uiShortcutsEnabled.load();
        syncShortcutsButton();
        return;
    }

    for (int i = 0; i < numModes; ++i)
    {
        if (button == &modeButtons[i])
        {
            selectMode (i);
            return;
        }
    }

    for (int page = 0; page < numTuningPages; ++page)
    {
        if (button == &tuningPageButtons[page])
        {
            // The page index is stored first and then the page is shown.
            tuningPage = page;
            showTuningPage();
            return;
        }
    }

    // "+", "BYP" and the mixing button act through their click actions and attachments.
}

void TAVOAPAudioProcessorEditor::switchSlotFromButton (int slot)
{
    suppressModifiedMarker();

    // The processor captures the slot being left, applies the other and settles the dirty flags
    // under its slot lock, which the host's session saving takes too.
    if (activeSlot() != slot)
    {
        if (slot == 0)
            processor.switchToStateA();
        else
            processor.switchToStateB();
    }

    stateAButton.setSelected (slot == 0);
    stateBButton.setSelected (slot == 1);

    // activeSlot() is read again after the switch, so the baseline follows the slot the processor
    // ended on.
    syncSlotBaseline (activeSlot());
    updatePresetDisplay();
}

//==============================================================================
void TAVOAPAudioProcessorEditor::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case EditorCommandID::toggleAdvancedPanel:
        {
            // The synchronous click runs the flash and the "+" click action; the panel is then
            // brought to the same state once more in case the click action is not installed.
            const auto wasOn = advancedToggleButton.getToggleState();
            // The toggle is set with sendNotificationSync, so its listeners and click action run
            // before toggleAdvancedPanel is called.
            advancedToggleButton.setToggleState (! wasOn, juce::sendNotificationSync);
            toggleAdvancedPanel();
            break;
        }

        case EditorCommandID::toggleABState:
            // 1 - activeSlot() flips between slot 0 and slot 1.
            switchSlotFromButton (1 - activeSlot());
            break;

        case EditorCommandID::toggleBypass:
            if (auto* bypass = findParameter ("Bypass"))
            {
                bypass->beginChangeGesture();
                // A normalised value below 0.5 counts as off and becomes 1; anything else becomes
                // 0.
                bypass->setValueNotifyingHost (bypass->getValue() < 0.5f ? 1.0f : 0.0f);
                bypass->endChangeGesture();
            }
            break;

        case EditorCommandID::copyStateToOtherSlot:
        {
            const auto from = activeSlot();
            const auto to = 1 - from;

            // Only a successful copy refreshes the target slot, while the flash runs either way.
            if (processor.copySlotState (from, to))
                refreshSlotFromProcessor (to);

            flashSlotButton (-1);
            break;
        }

        case EditorCommandID::toggleTuningPanel:
            toggleTuningPanel();
            break;

        case EditorCommandID::togglePresetBrowser:
            togglePresetBrowserFrom (false);
            break;

        case EditorCommandID::nextPreset:
            // Going through buttonClicked gives the shortcut the same flash and step as a click.
            buttonClicked (&nextPresetButton);
            break;

        case EditorCommandID::previousPreset:
            buttonClicked (&previousPresetButton);
            break;

        default:
            break;
    }
}

bool TAVOAPAudioProcessorEditor::handleShortcutKey (const juce::KeyPress& key)
{
    const auto letter = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());

    for (const auto& shortcut : letterShortcuts)
    {
        if (letter == shortcut.letter)
        {
            handleCommandMessage (shortcut.command);
            return true;
        }
    }

    // Letter shortcuts need no modifier, and a Shift+letter also matches above. The arrow keys
    // count only with Shift held.
    if (! key.getModifiers().isShiftDown())
        return false;

    if (key.getKeyCode() == juce::KeyPress::rightKey)
    {
        handleCommandMessage (EditorCommandID::nextPreset);
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::leftKey)
    {
        handleCommandMessage (EditorCommandID::previousPreset);
        return true;
    }

    return false;
}

//==============================================================================
void TAVOAPAudioProcessorEditor::selectMode (int index)
{
    // An out-of-range index is clamped, so the mode parameter always receives one of the four
    // modes.
    index = juce::jlimit (0, numModes - 1, index);

    if (auto* mode = findParameter ("Mode"))
    {
        mode->beginChangeGesture();
        // The index is converted to the parameter's normalised value before it is sent to the
        // host.
        mode->setValueNotifyingHost (mode->convertTo0to1 ((float) index));
        mode->endChangeGesture();
    }

    syncModeButtons();
}

void TAVOAPAudioProcessorEditor::syncModeButtons()
{
    int selected = 0;

    if (auto* mode = findParameter ("Mode"))
    {
        // A choice parameter's index is used directly; any other parameter is denormalised,
        // rounded and clamped, so 2.4 selects mode 2 and 7 selects mode 3.
        const auto value = dynamic_cast<juce::AudioParameterChoice*> (mode) != nullptr
                               ? (float) static_cast<juce::AudioParameterChoice*> (mode)->getIndex()
                               : mode->convertFrom0to1 (mode->getValue());
        selected = juce::jlimit (0, numModes - 1, juce::roundToInt (value));
    }

    for (int i = 0; i < numModes; ++i)
        modeButtons[i].setSelected (i == selected);
}

void TAVOAPAudioProcessorEditor::syncMixingButton()
{
    const auto* mixing = findParameter ("Mixing");
    // A missing "Mixing" parameter shows as "LIVE".
    const auto on = mixing != nullptr && mixing->getValue() > 0.5f;

    mixingButton.setButtonText (on ? "MIXING" : "LIVE");
    applyButtonScheme (mixingButton, toggleColourScheme (on));
}

void TAVOAPAudioProcessorEditor::syncShortcutsButton()
{
    const auto enabled = processor.uiShortcutsEnabled.load();

    // dontSendNotification keeps this sync from running buttonClicked again.
    shortcutsButton.setToggleState (enabled, juce::dontSendNotification);
    applyButtonScheme (shortcutsButton, toggleColourScheme (enabled));
}

void TAVOAPAudioProcessorEditor::applyButtonScheme (BarButton& button, const ToggleColourScheme& scheme)
{
    applyToggleColourScheme (button, scheme);
}

//==============================================================================
void TAVOAPAudioProcessorEditor::togglePresetBrowserFrom (bool fromClick)
{
    // Toggling is ignored once teardown has begun.
    if (isBeingDestroyed.load())
        return;

    if (! isCalloutShowing (presetBrowserCallout))
    {
        // While the lock set by the last close is running, a request to open does nothing, so a
        // toggle arriving within menuHoverLockMs does not reopen the browser.
        if (isMenuHoverLocked())
            return;

        showPresetBrowser();

        if (fromClick)
            presetDisplayButton.animateHoverTo (0.0f);

        return;
    }

    // Closing first releases every navigation button's hover lock and fade, then starts the lock
    // window.
    releaseNavigationHover();
    closePresetBrowser();
    startMenuHoverLock();
}

void TAVOAPAudioProcessorEditor::releaseNavigationHover()
{
    releaseHover ({ &previousPresetButton, &presetDisplayButton, &nextPresetButton }, false);
}

void TAVOAPAudioProcessorEditor::clearNavHoverAfterMenuClosed()
{
    // While either callout is still open, locked hovers stay as they are.
    if (isCalloutShowing (presetBrowserCallout) || isCalloutShowing (stateMenuCallout))
        return;

    releaseHover ({ &previousPresetButton, &presetDisplayButton, &nextPresetButton }, true);
}

void TAVOAPAudioProcessorEditor::startMenuHoverLock()
{
    // The deadline is stored; isMenuHoverLocked compares the counter against it.
    menuHoverLockUntilMs = juce::Time::getMillisecondCounter() + menuHoverLockMs;
}

bool TAVOAPAudioProcessorEditor::isMenuHoverLocked() const
{
    return juce::Time::getMillisecondCounter() < menuHoverLockUntilMs;
}

//==============================================================================
InfoKeyListener::InfoKeyListener (TAVOAPAudioProcessorEditor& editor) : editorRef (&editor) {}

InfoKeyListener::~InfoKeyListener()
{
    editorRef = nullptr;
}

bool InfoKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The SafePointer reads null once the editor is gone, and then the key is not consumed.
    auto* editor = dynamic_cast<TAVOAPAudioProcessorEditor*> (editorRef.getComponent());

    if (editor == nullptr)
        return false;

    // Letters typed into a value field or a dialog are text, never shortcuts.
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return false;

    // The flag is checked only after focus, so typing into a field never depends on it.
    if (! editor->processor.uiShortcutsEnabled.load())
        return false;

    return editor->handleShortcutKey (key);
}
