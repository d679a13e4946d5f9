#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "processor/TAVOAPAudioProcessor.h"

// The window's three panels (info, advanced, tuning) with their fades and the info panel's
// dismiss overlay, the stacking of everything shown over the window, the dialogs registered over
// it, and the white flash over a clicked button.

namespace
{
    constexpr int flashFadeInMs = 60;
    constexpr int flashFadeOutMs = 260;
    constexpr float flashCornerRadius = 12.0f;
    constexpr int slotButtonFlashPulses = 2;
} // namespace

//==============================================================================
void TAVOAPAudioProcessorEditor::restackOverlays()
{
    // Back to front: what is brought forward last ends up on top.
    juce::Component* const overlays[] { &bypassOverlay, &panelDismissOverlay, &infoPanel, &advancedPanel, &tuningPanel };

    for (auto* overlay : overlays)
        if (overlay->isVisible())
            overlay->toFront (false);

    // The dismiss overlay belongs to the info panel and never outlives it.
    if (! infoPanel.isVisible() && panelDismissOverlay.isVisible())
        panelDismissOverlay.setVisible (false);

    bringDialogHostToFront();
}

void TAVOAPAudioProcessorEditor::toggleInfoPanel()
{
    if (infoPanel.isVisible())
    {
        panelDismissOverlay.setVisible (false);
        fadeOutPanel (infoPanel);
    }
    else
    {
        panelDismissOverlay.setBounds (getLocalBounds());
        panelDismissOverlay.toFront (false);
        panelDismissOverlay.setVisible (true);

        infoPanel.toFront (false);
        fadeInPanel (infoPanel);
    }

    // The restacking ends with an open dialog host in front, with the focus.
    restackOverlays();
}

void TAVOAPAudioProcessorEditor::hideInfoPanel()
{
    if (! infoPanel.isVisible())
        return;

    panelDismissOverlay.setVisible (false);
    fadeOutPanel (infoPanel);
}

void TAVOAPAudioProcessorEditor::toggleAdvancedPanel()
{
    const auto on = advancedToggleButton.getToggleState();
    advancedToggleButton.setButtonText (on ? "-" : "+");

    if (on)
    {
        advancedPanel.toFront (false);
        fadeInPanel (advancedPanel);
        bringDialogHostToFront();
    }
    else
    {
        fadeOutPanel (advancedPanel);
    }
}

void TAVOAPAudioProcessorEditor::toggleTuningPanel()
{
    if (tuningPanel.isVisible())
    {
        tuningPanel.setVisible (false);
    }
    else
    {
        tuningPanel.setVisible (true);
        refreshLearnPanel();
        tuningPanel.toFront (false);
    }

    restackOverlays();
    repaint();
}

void TAVOAPAudioProcessorEditor::fadeInPanel (juce::Component& panel)
{
    // The fade makes the panel visible itself. A panel made visible first, at full alpha, would
    // not fade at all, and a fade-out still running from a close just before would hide it again
    // when it ends; the new fade replaces that one.
    panelAnimator.fadeIn (&panel, panelFadeMs);
}

void TAVOAPAudioProcessorEditor::fadeOutPanel (juce::Component& panel)
{
    // A proxy image of the panel fades while the panel itself is hidden at once.
    panelAnimator.fadeOut (&panel, panelFadeMs);
}

//==============================================================================
void TAVOAPAudioProcessorEditor::bringDialogHostToFront()
{
    if (openDialogCount.load() <= 0)
        return;

    if (auto* host = openDialogHost.getComponent())
        host->toFront (true);
}

void TAVOAPAudioProcessorEditor::registerDialogHost (juce::Component* host)
{
    openDialogHost = host;
    ++openDialogCount;

    if (host == nullptr)
        return;

    host->setBounds (0, 0, editorWidth, editorHeight);
    host->toFront (true);
    host->grabKeyboardFocus();
}

void TAVOAPAudioProcessorEditor::unregisterDialogHost (juce::Component* host)
{
    if (openDialogHost.getComponent() == host)
        openDialogHost = nullptr;

    // Never negative, whatever order the dialogs close in.
    if (openDialogCount.fetch_sub (1) < 2)
        openDialogCount = 0;
}

//==============================================================================
bool TAVOAPAudioProcessorEditor::isOnMessageThreadElsePost (void (TAVOAPAudioProcessorEditor::*operation)())
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr)
        return false;

    if (messageManager->isThisTheMessageThread())
        return true;

    if (! isBeingDestroyed.load())
        juce::MessageManager::callAsync ([editorRef = juce::Component::SafePointer<TAVOAPAudioProcessorEditor> (this), operation]
        {
            if (auto* editor = editorRef.getComponent())
                (editor->*operation)();
        });

    return false;
}

void TAVOAPAudioProcessorEditor::flashButton (juce::Component& target, float peakAlpha)
{
    // The attachments' first update clicks the Mixing and Bypass buttons while the window is
    // being built; nothing is on screen yet, so there is nothing to flash.
    if (! isShowing())
        return;

    buttonFlash.setFillColour (juce::Colours::white);

    if (auto* barButton = dynamic_cast<BarButton*> (&target))
    {
        bool topLeft = true, topRight = true, bottomLeft = true, bottomRight = true;
        barButton->getCornerFlags (topLeft, topRight, bottomLeft, bottomRight);
        buttonFlash.setCornerRadius (barButton->hasRoundedCorners() ? flashCornerRadius : 0.0f);
        buttonFlash.setCornerFlags (topLeft, topRight, bottomLeft, bottomRight);
    }
    else
    {
        buttonFlash.setCornerRadius (flashCornerRadius);
        buttonFlash.setCornerFlags (true, true, true, true);
    }

    auto* parent = target.getParentComponent();

    if (parent == nullptr)
        parent = this;

    if (buttonFlash.getParentComponent() != parent)
    {
        if (auto* oldParent = buttonFlash.getParentComponent())
            oldParent->removeChildComponent (&buttonFlash);

        parent->addAndMakeVisible (buttonFlash);
    }

    buttonFlash.setBounds (target.getBounds());
    buttonFlash.toFront (false);

    // A flash that starts while another runs restarts the overlay here.
    buttonFlash.startFade (flashFadeInMs, flashFadeOutMs, juce::jlimit (0.0f, 1.0f, peakAlpha), 1);

    bringDialogHostToFront();
}

void TAVOAPAudioProcessorEditor::flashSlotButton (int slot)
{
    if (slot != 0 && slot != 1)
        slot = 1 - activeSlot();

    flashButton (slot == 0 ? stateAButton : stateBButton, buttonFlashPeakAlpha);

    // The timer has not ticked yet: the flash simply runs a second pulse.
    buttonFlash.repeatsLeft = slotButtonFlashPulses;
}
