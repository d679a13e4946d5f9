/*
 * Builds the A/B state menu, carries out its actions on the processor's two slots, and keeps one
 * clipboard of slot state shared by every editor in the process. showStateMenu copies the
 * clipboard under its lock, checks that the state can be pasted, and opens a fading call-out box
 * whose actions each reach the editor through a SafePointer. closeStateMenu fades the box out
 * through a proxy and keeps it in fadingStateMenuCallouts until a delayed dismiss (or
 * dismissFadingStateMenus during teardown) releases it. Copy, paste and reset go through the
 * processor first and then refresh the slot in the editor.
 */
#include "controls/dialogs/CalloutLauncher.h"
#include "editor/StateClipboard.h"
#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/ZorStateMenu.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <algorithm>

// The state menu of the A and B buttons, and the clipboard of slot states it copies to and pastes
// from.

namespace
{
    constexpr int stateMenuFadeMs = 150;
    constexpr int stateMenuLiftPixels = 12;
    constexpr float pasteFlashPeakAlpha = 0.35f;
    constexpr float resetFlashPeakAlpha = 0.3f;

    const juce::String defaultPresetPath { "Factory/Default" };

    // Any slot number is forced to 0 or 1, e.g. 5 becomes 1 and -1 becomes 0, so the two-slot
    // arrays are never indexed out of range.
    int clampSlot (int slot) noexcept     { return juce::jlimit (0, 1, slot); }

} // namespace

//==============================================================================
StateClipboard& TAVOAPAudioProcessorEditor::getStateClipboard()
{
    // A function-local static: one clipboard for all editors in the process, created on first use;
    // its lock guards every read and write.
    static StateClipboard clipboard;
    return clipboard;
}

//==============================================================================
void TAVOAPAudioProcessorEditor::showStateMenu (int slot, juce::Component& anchor)
{
    // No menu opens while the editor is being torn down.
    if (isBeingDestroyed.load())
        return;

    slot = clampSlot (slot);

    // A showing menu and an open preset browser are closed first, so the new menu does not stack
    // on either.
    if (stateMenuCallout != nullptr && stateMenuCallout->isShowing())
        closeStateMenu();

    if (presetBrowserCallout != nullptr)
        closePresetBrowser();

    juce::MemoryBlock clipboardState;

    {
        auto& clipboard = getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        // Copied under the lock and checked after it is released, so the lock is held only for the
        // copy.
        clipboardState = juce::MemoryBlock (clipboard.stateBlob);   // by construction: empty blocks copy safely
    }

    // Decided once at opening: a clipboard filled while the menu is open does not change this
    // flag.
    const auto pasteEnabled = processor.isCompatibleStateBlob (clipboardState);
    // The other slot: 0 gives 1 and 1 gives 0.
    const auto other = 1 - slot;
    const juce::Component::SafePointer<TAVOAPAudioProcessorEditor> editorRef (this);

    // Each action does nothing once the window is gone.
    const auto withEditor = [editorRef] (std::function<void (TAVOAPAudioProcessorEditor&)> run)
    {
        return [editorRef, run = std::move (run)]
        {
            if (auto* editor = editorRef.getComponent())
                run (*editor);
        };
    };

    // The actions are, in order: copy to the other slot, copy to the clipboard, paste, reset and
    // close. Each flashes a slot button only when its call succeeded.
    auto menu = std::make_unique<ZorStateMenu> (
        slot == 1 ? "Copy B to A" : "Copy A to B",
        pasteEnabled,
        withEditor ([slot, other] (TAVOAPAudioProcessorEditor& e)
        {
            if (e.processor.copySlotState (slot, other))
            {
                e.refreshSlotFromProcessor (other);
                e.flashSlotButton (other);
            }
        }),
        withEditor ([slot] (TAVOAPAudioProcessorEditor& e)
        {
            if (e.copySlotToClipboard (slot))
                e.flashSlotButton (slot);
        }),
        withEditor ([slot] (TAVOAPAudioProcessorEditor& e)
        {
            if (e.pasteClipboardIntoSlot (slot))
                e.flashButton (e.slotButton (slot), pasteFlashPeakAlpha);
        }),
        withEditor ([slot] (TAVOAPAudioProcessorEditor& e)
        {
            if (e.resetSlotToDefault (slot))
                e.flashButton (e.slotButton (slot), resetFlashPeakAlpha);
        }),
        withEditor ([] (TAVOAPAudioProcessorEditor& e) { e.closeStateMenu(); }));

    menu->setSize (ZorStateMenu::menuWidth, ZorStateMenu::menuHeight);

    // The box opens beside the button, lifted a little towards the top bar.
    const auto targetArea = getLocalArea (&anchor, anchor.getLocalBounds()).translated (0, -stateMenuLiftPixels);
    auto& box = launchCallOutBox (std::move (menu), targetArea, this);

    styleCallOutBox (box, targetArea, calloutLookAndFeel.get(), 0.0f);
    box.addComponentListener (this);
    // The box starts fully transparent so the fade-in runs from alpha 0 over 150 ms.
    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, stateMenuFadeMs);

    // Kept so that closeStateMenu and the next showStateMenu can find the box.
    stateMenuCallout = &box;

    // A dialog stays above the menu.
    bringDialogHostToFront();
}

void TAVOAPAudioProcessorEditor::closeStateMenu()
{
    if (! isOnMessageThreadElsePost (&TAVOAPAudioProcessorEditor::closeStateMenu))
        return;

    if (auto* box = stateMenuCallout.getComponent())
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();
        // The fade-in stops where it is, the editor stops listening, and the box stops taking
        // clicks, so a closing menu cannot be used.
        animator.cancelAnimation (box, false);
        box->removeComponentListener (this);
        box->setInterceptsMouseClicks (false, false);

        // During teardown the box is dismissed at once with no fade.
        if (isBeingDestroyed.load())
        {
            dismissCallOutBox (*box, true);
        }
        else
        {
            // A proxy image of the box fades while the box itself is hidden at once; the box
            // stays reachable until it is dismissed, so that a window closed meanwhile can let it go.
            if (box->isShowing())
                animator.animateComponent (box, box->getBounds(), 0.0f, stateMenuFadeMs, true, 1.0, 1.0);

            box->setVisible (false);

            // Entries whose box is already gone compare equal to nullptr and are dropped, so the
            // list does not grow with every close.
            fadingStateMenuCallouts.erase (std::remove (fadingStateMenuCallouts.begin(), fadingStateMenuCallouts.end(), nullptr),
                                           fadingStateMenuCallouts.end());
            fadingStateMenuCallouts.emplace_back (box);

            // After the fade's 150 ms the box is dismissed, unless it is gone by then.
            juce::Timer::callAfterDelay (stateMenuFadeMs, [boxRef = juce::Component::SafePointer<juce::CallOutBox> (box)]
            {
                if (auto* fadedBox = boxRef.getComponent())
                    dismissCallOutBox (*fadedBox, false);
            });
        }
    }

    // Teardown also dismisses every box still waiting in the fading list.
    if (isBeingDestroyed.load())
        dismissFadingStateMenus();

    // Cleared on every path, so a later showStateMenu sees no open menu.
    stateMenuCallout = nullptr;
}

void TAVOAPAudioProcessorEditor::dismissFadingStateMenus()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    // Each box that still exists has its animation cancelled and is dismissed right away; the list
    // is then emptied.
    for (auto& boxRef : fadingStateMenuCallouts)
    {
        if (auto* box = boxRef.getComponent())
        {
            animator.cancelAnimation (box, false);
            dismissCallOutBox (*box, true);
        }
    }

    fadingStateMenuCallouts.clear();
}

//==============================================================================
bool TAVOAPAudioProcessorEditor::copySlotToClipboard (int slot)
{
    slot = clampSlot (slot);

    // The active slot's live state, or the stored one without "isStateA" and "Bypass".
    juce::MemoryBlock state;

    if (! processor.getSlotStateBlob (slot, state))     // false when the state is not compatible
        return false;

    // One baseline value per watched parameter, all read before the lock is taken.
    std::vector<float> baseline ((size_t) numWatchedParameters);

    for (int i = 0; i < numWatchedParameters; ++i)
        baseline[(size_t) i] = processor.getSlotBaselineValue (slot, i);

    auto path = processor.getSlotPresetPath (slot).trim();
    const auto dirty = processor.isSlotDirty (slot);
    const auto hasBaseline = processor.hasSlotBaseline (slot);

    auto& clipboard = getStateClipboard();
    // All fields are replaced under one lock, so a paste never sees the state from one copy with
    // the path of another.
    const juce::ScopedLock lock (clipboard.lock);
    clipboard.stateBlob = std::move (state);
    clipboard.presetPath = std::move (path);
    clipboard.dirty = dirty;
    clipboard.hasBaseline = hasBaseline;
    clipboard.baselineValues = std::move (baseline);
    return true;
}

bool TAVOAPAudioProcessorEditor::pasteClipboardIntoSlot (int slot)
{
    slot = clampSlot (slot);

    juce::MemoryBlock state;
    juce::String path;
    bool dirty = false, hasBaseline = false;
    std::vector<float> baseline;

    {
        auto& clipboard = getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        // Everything is copied out under the lock; the processor is called only after the lock is
        // released.
        state = juce::MemoryBlock (clipboard.stateBlob);    // by construction: empty blocks copy safely
        path = clipboard.presetPath;
        dirty = clipboard.dirty;
        hasBaseline = clipboard.hasBaseline;
        baseline = clipboard.baselineValues;
    }

    // The state is checked again at paste time; an incompatible or refused blob returns false
    // before any path or baseline is set.
    if (! processor.isCompatibleStateBlob (state) || ! processor.setSlotStateBlob (slot, std::move (state)))
        return false;

    // A state copied without a preset path lands as "Factory/Default".
    processor.setSlotPresetAndBaseline (slot, path.isEmpty() ? defaultPresetPath : path, dirty, hasBaseline, baseline);
    refreshSlotFromProcessor (slot);
    return true;
}

bool TAVOAPAudioProcessorEditor::resetSlotToDefault (int slot)
{
    slot = clampSlot (slot);

    // The processor also gives the slot "Factory/Default" as its path.
    if (! processor.resetSlotToDefault (slot))
        return false;

    // The editor's own copy of the path is set as well, before the refresh.
    slotPresetPath[slot] = defaultPresetPath;
    refreshSlotFromProcessor (slot);
    return true;
}
