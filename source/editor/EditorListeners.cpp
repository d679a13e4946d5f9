#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "processor/TAVOAPAudioProcessor.h"

// How the window follows the processor: the parameter listener (any thread) raises atomic flags
// that the asynchronous update consumes on the message thread; the change listener mirrors the
// processor's slot bookkeeping; the call-out listener releases the preset navigation's hover once
// a call-out has closed.

namespace
{
    const juce::String defaultPresetPath { "Factory/Default" };

    /** A slot path as the window shows it: trimmed, and the default preset when empty. */
    juce::String pathOrDefault (const juce::String& path)
    {
        const auto trimmed = path.trim();
        return trimmed.isEmpty() ? defaultPresetPath : trimmed;
    }

    bool isValidSlot (int slot) noexcept     { return slot == 0 || slot == 1; }

    juce::uint32 nowMs() noexcept            { return juce::Time::getMillisecondCounter(); }
} // namespace

//==============================================================================
void TAVOAPAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == "Bypass")
    {
        bypassOn = newValue > 0.5f;
        bypassChanged = true;
        requestUpdateFromAnyThread();
    }
    else if (parameterID == "Mixing")
    {
        mixingChanged = true;
        requestUpdateFromAnyThread();
    }
    else if (parameterID == "Mode")
    {
        modeChanged = true;
        requestUpdateFromAnyThread();
    }
    else if (parameterID == "Threshold")
    {
        thresholdChanged = true;
        requestUpdateFromAnyThread();
    }

    // The changes that an A/B switch or a preset load makes must not light the modified marker.
    if (isModifiedMarkerSuppressed())
        return;

    if (parameterIndexById.find (parameterID) == parameterIndexById.end())
        return;

    const auto slot = activeSlot();

    if (! slotBaselineValid[slot].load())
        return;

    const auto dirty = processor.isSlotDirty (slot);

    if (slotModified[slot].exchange (dirty) != dirty)
    {
        presetLabelDirty = true;
        requestUpdateFromAnyThread();
    }
}

void TAVOAPAudioProcessorEditor::requestUpdateFromAnyThread()
{
    // Hosts automate on the audio thread, which must not post a message: the message queue takes a
    // lock. Off the message thread the processor's poller picks the notice up within its interval
    // and sends its change message, whose handling runs the update. The thread is told by the ID
    // kept at construction: JUCE's own test of the message thread takes a lock as well.
    if (juce::Thread::getCurrentThreadId() == messageThreadId)
        triggerAsyncUpdate();
    else
        processor.requestUiUpdateFromAudioThread();
}

void TAVOAPAudioProcessorEditor::handleAsyncUpdate()
{
    if (isBeingDestroyed.load())
        return;

    if (bypassChanged.exchange (false) && bypassOn.load() != bypassOverlayShown)
        startBypassOverlayFade();

    if (mixingChanged.exchange (false))
        syncMixingButton();

    if (modeChanged.exchange (false))
        syncModeButtons();

    if (thresholdChanged.exchange (false))
    {
        thresholdThumb.repaint();
        waveformDisplay.repaint();
    }

    if (presetLabelDirty.exchange (false))
        updatePresetDisplay();
}

void TAVOAPAudioProcessorEditor::startBypassOverlayFade()
{
    bypassOverlayShown = bypassOn.load();
    bypassOverlay.toFront (false);

    // Each fade starts from where the overlay is now, so a change in mid-fade turns it round
    // without a jump.
    const auto currentAlpha = bypassOverlay.getAlpha();

    if (bypassOverlayShown)
    {
        bypassOverlay.holdAtPeak = true;
        bypassOverlay.fadeInMs = panelFadeMs;
        bypassOverlay.fadeOutMs = 0;
        bypassOverlay.peakAlpha = bypassOverlayAlpha;
        bypassOverlay.startAlpha = currentAlpha;
        bypassOverlay.elapsed = 0.0f;
        bypassOverlay.phase = 0;
        bypassOverlay.setVisible (true);
        bypassOverlay.toFront (false);
        bypassOverlay.startTimer (overlayTimerIntervalMs);
    }
    else
    {
        bypassOverlay.fadeOutMs = panelFadeMs;
        bypassOverlay.startAlpha = currentAlpha;

        if (bypassOverlay.isVisible() && currentAlpha > 0.001f)
        {
            bypassOverlay.holdAtPeak = true;
            bypassOverlay.elapsed = 0.0f;
            bypassOverlay.phase = 1;
            bypassOverlay.startTimer (overlayTimerIntervalMs);
        }
        else
        {
            bypassOverlay.stopTimer();
            bypassOverlay.setAlpha (0.0f);
            bypassOverlay.setVisible (false);
        }
    }

    // The restacking ends with an open dialog host in front, with the focus.
    restackOverlays();
}

//==============================================================================
void TAVOAPAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != static_cast<juce::ChangeBroadcaster*> (&processor))
        return;

    for (int slot = 0; slot < numSlots; ++slot)
    {
        slotModified[slot] = processor.isSlotDirty (slot);

        const auto path = processor.getSlotPresetPath (slot).trim();

        if (path.isNotEmpty())
            slotPresetPath[slot] = path;
        else
            slotPresetPath[slot] = pathOrDefault (slotPresetPath[slot]);
    }

    syncMixingButton();
    refreshLearnPanel();
    syncModeButtons();
    updatePresetDisplay();

    // Parameter changes made off the message thread arrive here: take their flags now.
    cancelPendingUpdate();
    handleAsyncUpdate();

    repaint();
}

//==============================================================================
void TAVOAPAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    if (isBeingDestroyed.load())
        return;

    const auto isOurCallout = &component == presetBrowserCallout.getComponent()
                           || &component == stateMenuCallout.getComponent();

    if (! isOurCallout || component.isShowing())
        return;

    // The call-out is still inside its own hiding; the hover is released once that has finished.
    juce::MessageManager::callAsync ([editorRef = juce::Component::SafePointer<TAVOAPAudioProcessorEditor> (this)]
    {
        if (auto* editor = editorRef.getComponent())
            editor->clearNavHoverAfterMenuClosed();
    });
}

void TAVOAPAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (&component == presetBrowserCallout.getComponent())
        presetBrowserCallout = nullptr;

    if (&component == stateMenuCallout.getComponent())
        stateMenuCallout = nullptr;
}

//==============================================================================
void TAVOAPAudioProcessorEditor::requestPresetLabelRefresh()
{
    presetLabelDirty = true;
    triggerAsyncUpdate();
}

void TAVOAPAudioProcessorEditor::copySlotMirrorFromProcessor (int slot)
{
    for (size_t i = 0; i < watchedParameterIDs.size() && i < (size_t) numWatchedParameters; ++i)
        slotBaseline[slot][i] = processor.getSlotBaselineValue (slot, (int) i);

    slotModified[slot] = processor.isSlotDirty (slot);
    slotBaselineValid[slot] = processor.hasSlotBaseline (slot);
}

void TAVOAPAudioProcessorEditor::recaptureSlotBaseline (int slot)
{
    if (! isValidSlot (slot))
        return;

    processor.captureSlotBaseline (slot);
    copySlotMirrorFromProcessor (slot);
    requestPresetLabelRefresh();
}

void TAVOAPAudioProcessorEditor::refreshSlotFromProcessor (int slot)
{
    if (! isValidSlot (slot))
        return;

    copySlotMirrorFromProcessor (slot);

    // A path the window already has stays: a copied or pasted path arrives through the
    // processor's refresh request and the change listener.
    if (slotPresetPath[slot].trim().isEmpty())
        slotPresetPath[slot] = pathOrDefault (processor.getSlotPresetPath (slot));

    requestPresetLabelRefresh();
    repaint();
}

void TAVOAPAudioProcessorEditor::syncSlotBaseline (int slot)
{
    if (! isValidSlot (slot))
        return;

    if (! slotBaselineValid[slot].load())
    {
        slotPresetPath[slot] = pathOrDefault (slotPresetPath[slot]);

        if (! processor.hasSlotBaseline (slot))
            processor.captureSlotBaseline (slot);

        copySlotMirrorFromProcessor (slot);
    }

    updatePresetDisplay();
}

void TAVOAPAudioProcessorEditor::updatePresetDisplay()
{
    const auto slot = activeSlot();
    auto text = pathOrDefault (slotPresetPath[slot]);

    const auto lastSlash = text.lastIndexOfChar ('/');

    if (lastSlash >= 0 && lastSlash < text.length() - 1)
        text = text.substring (lastSlash + 1);

    if (slotModified[slot].load())
        text << " *";

    presetDisplayButton.setButtonText (text);
}

//==============================================================================
void TAVOAPAudioProcessorEditor::suppressModifiedMarker()
{
    const auto deadline = nowMs() + modifiedMarkerSuppressMs;
    auto current = modifiedMarkerSuppressedUntilMs.load();

    // Only ever raised: a later deadline set by another caller survives.
    while (current < deadline && ! modifiedMarkerSuppressedUntilMs.compare_exchange_weak (current, deadline))
    {
    }
}

bool TAVOAPAudioProcessorEditor::isModifiedMarkerSuppressed() const
{
    return nowMs() < modifiedMarkerSuppressedUntilMs.load();
}

int TAVOAPAudioProcessorEditor::activeSlot() const noexcept
{
    return processor.getIsStateA() ? 0 : 1;
}
