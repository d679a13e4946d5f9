#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/PresetBrowserRows.h"
#include "controls/dialogs/CalloutLauncher.h"
#include "controls/dialogs/PresetCalloutContent.h"
#include "processor/TAVOAPAudioProcessor.h"

// The preset browser call-out, preset stepping and loading, and the end of a confirmed deletion.

namespace
{
    const juce::String defaultPresetPath { "Factory/Default" };

    constexpr int calloutTargetRaise = 12;
    constexpr int calloutFadeInMs = 150;

    constexpr int loadFlashFadeInMs = 50;
    constexpr int loadFlashFadeOutMs = 300;
    constexpr float loadFlashPeakAlpha = 0.4f;

    bool isExistingFile (const juce::File& file)
    {
        return file != juce::File() && file.existsAsFile();
    }

    /** The union of the bounds; a rectangle of zero width or height is left out. */
    juce::Rectangle<int> unionOfBounds (std::initializer_list<const juce::Component*> components)
    {
        juce::Rectangle<int> area;

        for (const auto* c : components)
        {
            const auto bounds = c->getBounds();

            if (bounds.isEmpty())
                continue;

            area = area.isEmpty() ? bounds : area.getUnion (bounds);
        }

        return area;
    }
} // namespace

//==============================================================================
void TAVOAPAudioProcessorEditor::rescanPresetList()
{
    if (presetManager == nullptr)
        return;

    presetList = makePresetList (presetManager->listPresetFiles());
    presetListScanned = true;
}

void TAVOAPAudioProcessorEditor::showPresetBrowser()
{
    if (isBeingDestroyed.load())
        return;

    closeStateMenu();

    // One browser at a time: a second call replaces the first box.
    if (presetBrowserCallout != nullptr)
        closePresetBrowser();

    if (! presetListScanned)
        rescanPresetList();

    const auto& currentPath = slotPresetPath[activeSlot()];
    auto rows = makePresetCalloutRows (buildPresetBrowserRows (presetList), currentPath);
    const auto contentHeight = presetBrowserContentHeight (rows, presetFolderOpenState);

    const juce::Component::SafePointer<TAVOAPAudioProcessorEditor> editorRef (this);

    // "Save Preset" and "Delete Current Preset" close the browser before their dialog opens.
    const auto closeThen = [editorRef] (void (TAVOAPAudioProcessorEditor::*prompt)())
    {
        return [editorRef, prompt]
        {
            if (auto* editor = editorRef.getComponent())
            {
                editor->releaseLockedNavigationHover();
                editor->closePresetBrowser();
                (editor->*prompt)();
            }
        };
    };

    auto content = std::make_unique<ZorDialog::PresetCalloutContent> (
        std::move (rows),
        [editorRef] (const juce::String& path)
        {
            if (auto* editor = editorRef.getComponent())
                editor->loadPresetByPath (path);
        },
        closeThen (&TAVOAPAudioProcessorEditor::promptSavePreset),
        closeThen (&TAVOAPAudioProcessorEditor::promptDeletePreset),
        ! isFactoryPresetPath (currentPath),
        &presetFolderOpenState,
        [editorRef]
        {
            if (auto* editor = editorRef.getComponent())
                editor->closePresetBrowser();
        });

    const auto area = unionOfBounds ({ &previousPresetButton, &presetDisplayButton, &nextPresetButton });
    content->setSize (area.getWidth(), contentHeight);
    presetBrowserContent = content.get();

    const auto target = area.translated (0, -calloutTargetRaise);
    auto& callout = launchCallOutBox (std::move (content), target, this);

    // Borderless, without an arrow; the list keeps the place the box gives it here.
    styleCallOutBox (callout, target, calloutLookAndFeel.get(), 0.0f);
    callout.addComponentListener (this);
    callout.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&callout, calloutFadeInMs);
    presetBrowserCallout = &callout;

    // The bar stays lit while the browser is open.
    for (auto* button : { &previousPresetButton, &presetDisplayButton, &nextPresetButton })
    {
        if (! button->hoverLocked)
        {
            button->hoverLocked = true;
            button->animateHoverTo (1.0f);
        }
    }

    bringDialogHostToFront();
}

void TAVOAPAudioProcessorEditor::closePresetBrowser()
{
    if (! isOnMessageThreadElsePost (&TAVOAPAudioProcessorEditor::closePresetBrowser))
        return;

    if (auto* callout = presetBrowserCallout.getComponent())
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (callout, true);
        callout->removeComponentListener (this);

        // While the window goes the box is dismissed here and now: a posted command would find
        // it still on screen after the window has gone.
        dismissCallOutBox (*callout, isBeingDestroyed.load());

        presetBrowserCallout = nullptr;
    }

    if (isBeingDestroyed.load())
    {
        for (auto* button : { &previousPresetButton, &presetDisplayButton, &nextPresetButton })
            button->repaint();

        return;
    }

    releaseLockedNavigationHover();
}

void TAVOAPAudioProcessorEditor::releaseLockedNavigationHover()
{
    for (auto* button : { &previousPresetButton, &presetDisplayButton, &nextPresetButton })
    {
        if (button->hoverLocked)
        {
            button->hoverLocked = false;
            button->animateHoverTo (0.0f);
        }
    }
}

//==============================================================================
void TAVOAPAudioProcessorEditor::loadPresetByPath (const juce::String& path)
{
    if (presetManager == nullptr)
        return;

    auto p = path.trim();

    if (p.isEmpty())
        p = defaultPresetPath;

    closePresetBrowser();

    auto* bypass = findParameter ("Bypass");

    if (bypass == nullptr)
        return;

    const auto bypassWasOn = bypass->getValue() > 0.5f;
    const auto slot = activeSlot();
    auto file = presetManager->resolvePresetFile (p);

    // A missing preset falls back to the factory default.
    if (! isExistingFile (file) && ! isFactoryDefaultPath (p))
    {
        const auto fallback = presetManager->resolvePresetFile (defaultPresetPath);

        if (isExistingFile (fallback))
        {
            p = defaultPresetPath;
            file = fallback;
        }
    }

    if (! isExistingFile (file))
    {
        // Nothing to load: the slot takes the path alone.
        slotPresetPath[slot] = p;
        setProcessorSlotPath (slot, p);
        updatePresetDisplay();
        return;
    }

    suppressModifiedMarker();

    // A damaged or foreign file changes nothing: slot, path and display stay as they were.
    if (! presetManager->loadPresetFile (file))
    {
        showMessageDialog ("Load Preset",
                           "The preset \"" + presetNameOfPath (p) + "\" could not be loaded.\n"
                           "Its file is damaged or is not a preset of this plug-in.");
        return;
    }

    slotPresetPath[slot] = p;
    setProcessorSlotPath (slot, p);

    // A preset never switches the plug-in's bypass.
    const auto keptBypass = bypassWasOn ? 1.0f : 0.0f;

    if (bypass->getValue() != keptBypass)
        bypass->setValueNotifyingHost (keptBypass);

    flashPresetDisplay();
    bringDialogHostToFront();
    releaseLockedNavigationHover();

    // The loaded values are the slot's new baseline: not modified.
    processor.captureSlotBaseline (slot);
    copySlotMirrorFromProcessor (slot);
    presetLabelDirty = true;
    triggerAsyncUpdate();

    updatePresetDisplay();
}

void TAVOAPAudioProcessorEditor::setProcessorSlotPath (int slot, const juce::String& path)
{
    // The processor keeps its slot data behind its slot lock; the path goes in with the slot's
    // flags and baseline as they are.
    std::vector<float> baseline ((size_t) tavo::numTrackedParams);

    for (size_t i = 0; i < baseline.size(); ++i)
        baseline[i] = processor.getSlotBaselineValue (slot, (int) i);

    processor.setSlotPresetAndBaseline (slot, path, processor.isSlotDirty (slot), processor.hasSlotBaseline (slot),
                                        baseline);
}

void TAVOAPAudioProcessorEditor::flashPresetDisplay()
{
    presetLoadFlash.setBounds (presetDisplayButton.getBounds());
    presetLoadFlash.toFront (false);
    presetLoadFlash.startFade (loadFlashFadeInMs, loadFlashFadeOutMs, loadFlashPeakAlpha, 1);
}

void TAVOAPAudioProcessorEditor::stepPreset (int delta)
{
    if (! presetListScanned)
        rescanPresetList();

    if (presetManager == nullptr || presetList.empty())
        return;

    auto current = slotPresetPath[activeSlot()].trim();

    if (current.isEmpty())
        current = presetList.front().path;

    const auto count = (int) presetList.size();
    const auto index = juce::jmax (0, findPresetListIndex (presetList, current));
    const auto next = ((count + delta + index) % count + count) % count;

    loadPresetByPath (presetList[(size_t) next].path);
}

//==============================================================================
void TAVOAPAudioProcessorEditor::finishDeletePreset (int result, const juce::File& file, const juce::String& path)
{
    if (result != 1 || presetManager == nullptr)
    {
        repaint();
        return;
    }

    // The file named in the question, whatever the slot shows now; factory presets and files
    // outside the user folder stay.
    if (isExistingFile (file) && ! file.isAChildOf (presetManager->factoryFolder)
        && file.isAChildOf (presetManager->userFolder) && ! file.deleteFile())
    {
        showMessageDialog ("Delete Preset",
                           "The preset \"" + presetNameOfPath (path) + "\" could not be deleted.\n"
                           "Check folder permissions.");
        repaint();
        return;
    }

    rescanPresetList();

    // The slot that showed the deleted preset shows the factory default; a slot the user has
    // moved on from meanwhile keeps its preset.
    if (slotPresetPath[activeSlot()] == path)
        loadPresetByPath (defaultPresetPath);

    repaint();
}
