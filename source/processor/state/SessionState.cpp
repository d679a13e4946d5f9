#include "processor/TAVOAPAudioProcessor.h"
#include "processor/state/SlotBaseline.h"
#include "processor/state/StateXml.h"

#include <optional>

// The plug-in state the host keeps in its session: both A/B slot states with their preset paths,
// modified flags and baselines, the shortcuts switch and the learned profile, as one XML document
// in JUCE's binary XML form. Everything read here comes from outside and is checked before use.

namespace
{
    const juce::String sessionRootName { "TAVOStateV3_RESET" };
    const juce::String formerSessionRootName { "RUXStateV3_RESET" };

    const juce::String stateAElement { "STATE_A" }, stateBElement { "STATE_B" };
    const juce::String uiElement { "UI" }, learnProfileElement { "LEARN_PROFILE" };

    const char* boolText (bool value) noexcept     { return value ? "1" : "0"; }

    /** A slot state held by the document, or nothing when the child is absent or its text is not
        a well-formed encoding of a state of reasonable size. */
    std::optional<juce::MemoryBlock> readSlotState (const juce::XmlElement& root, const juce::String& name)
    {
        if (const auto* child = root.getChildByName (name))
            return tavo::decodeSizedBase64 (child->getAllSubText(), tavo::maxSlotStateBytes);

        return {};
    }

    /** A path attribute, or its older short form; nothing when the document has neither. */
    std::optional<juce::String> readPresetPath (const juce::XmlElement& root, const char* name, const char* formerName)
    {
        if (root.hasAttribute (name))
            return root.getStringAttribute (name);

        if (root.hasAttribute (formerName))
            return root.getStringAttribute (formerName);

        return {};
    }

    bool readFlag (const juce::XmlElement& element, const char* name)
    {
        return element.getIntAttribute (name, 0) != 0;
    }
} // namespace

//==============================================================================
void TAVOAPAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Settle the active slot's modified flag on its current values before it is written.
    recheckDirtyFlagIfPending();

    juce::MemoryBlock live;
    captureStateBlob (live);

    juce::XmlElement root (sessionRootName);

    {
        const juce::ScopedLock lock (slotLock);
        const auto activeIsA = isStateA.load();

        root.setAttribute ("isStateA", boolText (activeIsA));
        root.setAttribute ("presetAPath", presetAPath);
        root.setAttribute ("presetBPath", presetBPath);
        root.setAttribute ("presetA", presetAPath);
        root.setAttribute ("presetB", presetBPath);
        root.setAttribute ("uiShortcutsEnabled", boolText (uiShortcutsEnabled));

        (activeIsA ? stateA : stateB) = live;

        root.createNewChildElement (stateAElement)->addTextElement (stateA.toBase64Encoding());
        root.createNewChildElement (stateBElement)->addTextElement (stateB.toBase64Encoding());

        auto* ui = root.createNewChildElement (uiElement);
        ui->setAttribute ("dirtyA", boolText (dirtyA.load()));
        ui->setAttribute ("dirtyB", boolText (dirtyB.load()));
        ui->setAttribute ("hasBaselineA", boolText (hasBaselineA));
        ui->setAttribute ("hasBaselineB", boolText (hasBaselineB));
        ui->setAttribute ("baselineA01", tavo::baselineToText (baselineA01));
        ui->setAttribute ("baselineB01", tavo::baselineToText (baselineB01));
    }

    root.setAttribute ("pluginVersion", JucePlugin_VersionString);
    writeLearnProfile (root);

    destData.reset();
    copyXmlToBinary (root, destData);
}

void TAVOAPAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const auto xml = tavo::parseBinaryStateXml (data, (size_t) sizeInBytes, tavo::maxSessionStateBytes);

    if (xml == nullptr || ! (xml->hasTagName (sessionRootName) || xml->hasTagName (formerSessionRootName)))
        return;

    // Whatever the active slot still owes to earlier parameter changes is settled before the
    // document decides which slot is active.
    recheckDirtyFlagIfPending();

    auto restoredA = readSlotState (*xml, stateAElement);
    auto restoredB = readSlotState (*xml, stateBElement);

    for (auto* restored : { &restoredA, &restoredB })
        if (restored->has_value())
            stripIsStateA (**restored);

    const auto pathA = readPresetPath (*xml, "presetAPath", "presetA");
    const auto pathB = readPresetPath (*xml, "presetBPath", "presetB");
    const auto* ui = xml->getChildByName (uiElement);
    const auto hasProfile = xml->getChildByName (learnProfileElement) != nullptr;
    const auto activeIsA = xml->getBoolAttribute ("isStateA", true);

    juce::MemoryBlock activeState;

    {
        const juce::ScopedLock lock (slotLock);

        if (restoredA.has_value())   stateA = std::move (*restoredA);
        if (restoredB.has_value())   stateB = std::move (*restoredB);

        uiShortcutsEnabled = xml->getIntAttribute ("uiShortcutsEnabled", 1) != 0;

        if (pathA.has_value())   presetAPath = *pathA;
        if (pathB.has_value())   presetBPath = *pathB;

        if (ui != nullptr)
        {
            dirtyA = readFlag (*ui, "dirtyA");
            dirtyB = readFlag (*ui, "dirtyB");
            hasBaselineA = readFlag (*ui, "hasBaselineA");
            hasBaselineB = readFlag (*ui, "hasBaselineB");
            baselineA01 = tavo::baselineFromText (ui->getStringAttribute ("baselineA01"));
            baselineB01 = tavo::baselineFromText (ui->getStringAttribute ("baselineB01"));
        }

        isStateA = activeIsA;

        // Copied by construction: JUCE's copy assignment passes memcpy a null pointer when the
        // slot is empty, which is undefined behaviour.
        activeState = juce::MemoryBlock (activeIsA ? stateA : stateB);

        // A host that restores a session before it first prepares the processor must not lose the
        // restored inactive slot to the first prepare's seeding.
        if (restoredA.has_value() || restoredB.has_value())
            initialCaptureDone = true;
    }

    if (hasProfile)
        readLearnProfile (*xml);

    applyStateBlob (activeState, hasProfile);

    // A host that reopens a session reads the latency right after the restore, often before the
    // message thread or a block has run: the restored "Mixing" state's latency must be there.
    reportLatencyNow();
    requestUiUpdate();
}
