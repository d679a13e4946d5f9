#include "processor/TAVOAPAudioProcessor.h"
#include "processor/state/SlotBaseline.h"
#include "processor/state/SlotState.h"
#include "processor/state/StateXml.h"

#include <algorithm>

// The two parameter states A and B: capturing, applying, switching, copying and resetting them, and
// tracking whether the active one differs, as shown on screen, from the values it was loaded with.
//
// Modification tracking runs in two steps. A tracked parameter change, on whatever thread makes
// it (the audio thread under host automation, or inside replaceState), only raises a flag and
// triggers the asynchronous updater; the message thread then compares the live values with the
// active slot's baseline. So nothing is formatted or allocated on the audio thread, and changes
// made while a switch applies the new slot's values are judged against the slot the user ends up
// in. Operations that leave a slot settle a pending comparison first, so the slot being left is
// judged on its own final values.

namespace
{
    constexpr int slotA = 0;
    constexpr int slotB = 1;
    constexpr juce::uint32 dirtySuppressWindowMs = 200;

    const juce::String defaultPresetPath { "Factory/Default" };
    const juce::Identifier learnProfileType { "LEARN_PROFILE" };

    int clampSlot (int slot) noexcept     { return juce::jlimit (slotA, slotB, slot); }
} // namespace

//==============================================================================
juce::MemoryBlock& TAVOAPAudioProcessor::slotBlob (int slot) noexcept
{
    return clampSlot (slot) == slotA ? stateA : stateB;
}

juce::String& TAVOAPAudioProcessor::slotPresetPath (int slot) noexcept
{
    return clampSlot (slot) == slotA ? presetAPath : presetBPath;
}

std::atomic<bool>& TAVOAPAudioProcessor::slotDirty (int slot) noexcept
{
    return clampSlot (slot) == slotA ? dirtyA : dirtyB;
}

bool& TAVOAPAudioProcessor::slotHasBaseline (int slot) noexcept
{
    return clampSlot (slot) == slotA ? hasBaselineA : hasBaselineB;
}

std::array<float, tavo::numTrackedParams>& TAVOAPAudioProcessor::slotBaseline (int slot) noexcept
{
    return clampSlot (slot) == slotA ? baselineA01 : baselineB01;
}

int TAVOAPAudioProcessor::activeSlot() const noexcept
{
    return isStateA.load() ? slotA : slotB;
}

//==============================================================================
void TAVOAPAudioProcessor::captureStateBlob (juce::MemoryBlock& out)
{
    auto state = apvts.copyState();
    tavo::stripIsStateAAndBypass (state);

    out.reset();

    if (auto xml = state.createXml())
    {
        writeLearnProfile (*xml);
        copyXmlToBinary (*xml, out);
    }
}

void TAVOAPAudioProcessor::applyStateBlob (juce::MemoryBlock blob, bool keepProfileIfAbsent)
{
    recheckDirtyFlagIfPending();

    juce::ValueTree tree;
    std::unique_ptr<juce::XmlElement> xml;

    // A state of another type would change the type of the live tree, after which nothing of ours
    // could be loaded into it again.
    if (! tavo::stateTreeFromBlob (blob, tree, &xml) || ! tree.hasType (tavo::stateTreeType))
        return;

    const auto live = apvts.copyState();
    tavo::copyParamById (live, tree, tavo::ParamIDs::bypass);
    tavo::replaceNonFiniteParams (tree, live);

    if (xml->getChildByName (learnProfileType.toString()) != nullptr || ! keepProfileIfAbsent)
        readLearnProfile (*xml);

    for (auto i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (learnProfileType))
            tree.removeChild (i, nullptr);

    apvts.replaceState (tree);
    requestUiUpdate();
}

bool TAVOAPAudioProcessor::isCompatibleStateBlob (const juce::MemoryBlock& blob) const
{
    juce::ValueTree tree;
    return tavo::stateTreeFromBlob (blob, tree) && tree.hasType (tavo::stateTreeType);
}

//==============================================================================
void TAVOAPAudioProcessor::switchToStateA()
{
    switchToSlot (slotA);
}

void TAVOAPAudioProcessor::switchToStateB()
{
    switchToSlot (slotB);
}

void TAVOAPAudioProcessor::switchToSlot (int slot)
{
    if (activeSlot() == slot)
        return;

    recheckDirtyFlagIfPending();

    juce::MemoryBlock live;
    captureStateBlob (live);

    juce::MemoryBlock incoming;

    {
        const juce::ScopedLock lock (slotLock);
        slotBlob (1 - slot) = live;

        // Slots are copied by construction: JUCE's copy assignment passes memcpy a null pointer
        // when the slot is empty, which is undefined behaviour.
        incoming = juce::MemoryBlock (slotBlob (slot));

        // The new slot is active before its values arrive, so the changes they cause are judged
        // against its own baseline and never mark the slot that was left.
        isStateA = (slot == slotA);
    }

    applyStateBlob (incoming, false);
    requestUiUpdate();
}

void TAVOAPAudioProcessor::seedInactiveSlotOnFirstPrepare()
{
    if (initialCaptureDone.load())
        return;

    juce::MemoryBlock live;
    captureStateBlob (live);

    const juce::ScopedLock lock (slotLock);

    if (initialCaptureDone.load())
        return;

    // A slot that already holds a state (restored by the host, or copied into before the first
    // prepare) keeps it.
    auto& inactive = slotBlob (1 - activeSlot());

    if (inactive.isEmpty())
        inactive = live;

    initialCaptureDone = true;
}

//==============================================================================
bool TAVOAPAudioProcessor::getSlotStateBlob (int slot, juce::MemoryBlock& out)
{
    slot = clampSlot (slot);

    if (slot == activeSlot())
    {
        captureStateBlob (out);
    }
    else
    {
        {
            const juce::ScopedLock lock (slotLock);
            out = juce::MemoryBlock (slotBlob (slot));    // by construction, as in switchToSlot
        }

        juce::ValueTree tree;

        if (! out.isEmpty() && tavo::stateTreeFromBlob (out, tree))
            out = tavo::blobFromTree (tree);
    }

    return isCompatibleStateBlob (out);
}

bool TAVOAPAudioProcessor::setSlotStateBlob (int slot, juce::MemoryBlock blob)
{
    slot = clampSlot (slot);

    juce::ValueTree tree;

    if (! tavo::stateTreeFromBlob (blob, tree) || ! tree.hasType (tavo::stateTreeType))
        return false;

    const auto normalised = tavo::blobFromTree (tree);

    if (normalised.isEmpty())
        return false;

    const auto modified = isSlotModifiedBy (slot, tree);
    bool isActive = false;

    {
        const juce::ScopedLock lock (slotLock);
        slotBlob (slot) = normalised;
        slotDirty (slot) = modified;
        isActive = (slot == activeSlot());
    }

    requestUiUpdate();

    if (isActive)
        applyStateBlob (normalised, false);

    return true;
}

bool TAVOAPAudioProcessor::isSlotModifiedBy (int slot, const juce::ValueTree& state)
{
    tavo::SlotBaseline baseline;

    {
        const juce::ScopedLock lock (slotLock);

        if (! slotHasBaseline (slot))
            return false;

        baseline = slotBaseline (slot);
    }

    for (int i = 0; i < tavo::numTrackedParams; ++i)
    {
        float value = 0.0f;

        if (tavo::paramValueFromState (state, apvts, i, value)
            && ! tavo::valuesEqualForDisplay (apvts, trackedParamIds[(size_t) i], value, baseline[(size_t) i]))
            return true;
    }

    return false;
}

bool TAVOAPAudioProcessor::copySlotState (int fromSlot, int toSlot)
{
    fromSlot = clampSlot (fromSlot);
    toSlot = clampSlot (toSlot);

    if (fromSlot == toSlot)
        return true;

    recheckDirtyFlagIfPending();

    juce::MemoryBlock source;

    if (! getSlotStateBlob (fromSlot, source))
        return false;

    std::vector<float> values;
    juce::String path;
    bool dirty = false, hasBaseline = false;

    {
        const juce::ScopedLock lock (slotLock);
        const auto& baseline = slotBaseline (fromSlot);
        values.assign (baseline.begin(), baseline.end());
        path = slotPresetPath (fromSlot).trim();
        dirty = slotDirty (fromSlot).load();
        hasBaseline = slotHasBaseline (fromSlot);
    }

    if (! setSlotStateBlob (toSlot, source))
        return false;

    setSlotPresetAndBaseline (toSlot, path, dirty, hasBaseline, values);
    return true;
}

bool TAVOAPAudioProcessor::resetSlotToDefault (int slot)
{
    auto state = apvts.copyState();
    tavo::resetParamsToDefaults (state, apvts);
    tavo::stripIsStateAAndBypass (state);

    // No learned profile goes with it: a reset drops the slot's profile.
    const auto blob = tavo::blobFromTree (state);

    if (blob.isEmpty())
        return false;

    std::vector<float> values ((size_t) tavo::numTrackedParams, 0.0f);

    for (int i = 0; i < tavo::numTrackedParams; ++i)
        tavo::paramValueFromState (state, apvts, i, values[(size_t) i]);

    if (! setSlotStateBlob (slot, blob))
        return false;

    setSlotPresetAndBaseline (slot, defaultPresetPath, false, true, values);
    return true;
}

//==============================================================================
void TAVOAPAudioProcessor::setSlotPresetAndBaseline (int slot, const juce::String& presetPath, bool dirty,
                                                     bool hasBaseline, const std::vector<float>& values)
{
    slot = clampSlot (slot);

    {
        const juce::ScopedLock lock (slotLock);
        slotPresetPath (slot) = presetPath.isEmpty() ? defaultPresetPath : presetPath;
        slotHasBaseline (slot) = hasBaseline;

        auto& baseline = slotBaseline (slot);

        for (size_t i = 0; i < baseline.size(); ++i)
            baseline[i] = i < values.size() ? juce::jlimit (0.0f, 1.0f, values[i]) : 0.0f;

        slotDirty (slot) = hasBaseline && dirty;
    }

    // The flag set here is the final word on the changes this operation made to the live values.
    if (slot == activeSlot())
        dirtyRecheckPending = false;

    requestUiUpdate();
}

void TAVOAPAudioProcessor::captureSlotBaseline (int slot)
{
    slot = clampSlot (slot);
    suppressDirtyTracking();

    tavo::SlotBaseline values {};

    for (size_t i = 0; i < values.size(); ++i)
        if (const auto* param = trackedParams[i])
            values[i] = juce::jlimit (0.0f, 1.0f, param->getValue());

    {
        const juce::ScopedLock lock (slotLock);
        slotBaseline (slot) = values;
        slotHasBaseline (slot) = true;
        slotDirty (slot) = false;
    }

    if (slot == activeSlot())
        dirtyRecheckPending = false;
}

void TAVOAPAudioProcessor::updateDirtyFlag (int slot)
{
    slot = clampSlot (slot);

    tavo::SlotBaseline baseline;

    {
        const juce::ScopedLock lock (slotLock);

        if (! slotHasBaseline (slot))
        {
            slotDirty (slot) = false;
            return;
        }

        baseline = slotBaseline (slot);
    }

    bool modified = false;

    for (size_t i = 0; i < baseline.size() && ! modified; ++i)
        if (const auto* param = trackedParams[i])
            modified = ! tavo::valuesEqualForDisplay (apvts, trackedParamIds[i],
                                                      juce::jlimit (0.0f, 1.0f, param->getValue()), baseline[i]);

    if (slotDirty (slot).exchange (modified) != modified)
        requestUiUpdate();
}

void TAVOAPAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    if (isDirtyTrackingSuppressed())
        return;

    if (std::find (trackedParamIds.begin(), trackedParamIds.end(), parameterID) == trackedParamIds.end())
        return;

    dirtyRecheckPending.store (true, std::memory_order_release);

    // Hosts may automate on the audio thread, which must not post a message: off the message
    // thread the flag is left for the poller.
    if (juce::MessageManager::existsAndIsCurrentThread())
        triggerAsyncUpdate();
}

void TAVOAPAudioProcessor::recheckDirtyFlagIfPending()
{
    if (dirtyRecheckPending.exchange (false, std::memory_order_acq_rel))
        updateDirtyFlag (activeSlot());
}

void TAVOAPAudioProcessor::suppressDirtyTracking()
{
    const auto deadline = juce::Time::getMillisecondCounter() + dirtySuppressWindowMs;
    auto current = dirtySuppressUntilMs.load();

    while (current < deadline && ! dirtySuppressUntilMs.compare_exchange_weak (current, deadline))
    {
    }
}

bool TAVOAPAudioProcessor::isDirtyTrackingSuppressed() const
{
    return juce::Time::getMillisecondCounter() < dirtySuppressUntilMs.load();
}

//==============================================================================
juce::String TAVOAPAudioProcessor::baselineToText (int slot) const
{
    tavo::SlotBaseline baseline;

    {
        const juce::ScopedLock lock (slotLock);
        baseline = clampSlot (slot) == slotA ? baselineA01 : baselineB01;
    }

    return tavo::baselineToText (baseline);
}

void TAVOAPAudioProcessor::baselineFromText (int slot, const juce::String& text)
{
    const auto baseline = tavo::baselineFromText (text);

    const juce::ScopedLock lock (slotLock);
    slotBaseline (slot) = baseline;
}

void TAVOAPAudioProcessor::stripIsStateA (juce::MemoryBlock& blob)
{
    static const juce::Identifier isStateAAttribute { "isStateA" };

    auto xml = tavo::parseBinaryStateXml (blob, tavo::maxSlotStateBytes);

    if (xml == nullptr || ! xml->hasAttribute (isStateAAttribute.toString()))
        return;

    xml->removeAttribute (isStateAAttribute);
    copyXmlToBinary (*xml, blob);
}
