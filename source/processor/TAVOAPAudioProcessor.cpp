/*
 * Builds the processor, sets its bus rules and passes notices from the audio thread to the message
 * thread. It also counts open editors and reads the A/B slot state under slotLock. The constructor
 * makes the parameters and the preset manager, loads the default preset, caches the parameter
 * pointers and starts listening; the poller starts last. The audio thread only sets atomic flags.
 * The poller's takeAudioThreadNotices runs handleAsyncUpdate directly, and other threads reach it
 * through the AsyncUpdater. The destructor undoes this in reverse order.
 */
#include "processor/TAVOAPAudioProcessor.h"
#include "editor/TAVOAPAudioProcessorEditor.h"

namespace
{
    // Clamps the slot index so that every slot getter touches one of the two slots: -3 gives 0 and
    // 7 gives 1.
    int clampSlot (int slot) noexcept     { return juce::jlimit (0, 1, slot); }
} // namespace

//==============================================================================
juce::AudioProcessor::BusesProperties TAVOAPAudioProcessor::makeBusesProperties()
{
    return BusesProperties()
        .withInput  ("Input",  juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

TAVOAPAudioProcessor::TAVOAPAudioProcessor()
    : juce::AudioProcessor (makeBusesProperties()),
      apvts (*this, nullptr, "TAVOParams", createParameterLayout())
{
    presetManager = std::make_unique<PresetManager> (apvts, "TAVO");
    // The callbacks move the learned profile into and out of presets. They capture this, so they
    // must not outlive the processor.
    presetManager->setCallbacks ([this] (juce::XmlElement& xml)       { writeProfileToPreset (xml); },
                                 [this] (const juce::XmlElement& xml) { readProfileFromPreset (xml); });

    const auto defaultPreset = presetManager->resolvePresetFile ("Factory/Default");

    // If the file is missing, the parameters keep their layout defaults, but both slots are still
    // marked "Factory/Default".
    if (defaultPreset.existsAsFile())
        presetManager->loadPresetFile (defaultPreset);

    presetAPath = "Factory/Default";
    presetBPath = "Factory/Default";

    // readRaw uses these cached pointers. An id that does not resolve leaves a null pointer, which
    // readRaw reads as 0.
    for (size_t i = 0; i < rawParamValues.size(); ++i)
        rawParamValues[i] = apvts.getRawParameterValue (tavo::rawParamOrder[i]);

    for (size_t i = 0; i < trackedParamIds.size(); ++i)
        trackedParamIds[i] = tavo::trackedParamOrder[i];

    // Listening starts only now, so loading the default preset above marks nothing as modified.
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
    {
        trackedParams[i] = apvts.getParameter (trackedParamIds[i]);

        // An id that does not resolve gets no listener.
        if (trackedParams[i] != nullptr)
            apvts.addParameterListener (trackedParamIds[i], this);
    }

    dirtyA = dirtyB = false;
    // No baseline has been captured yet, so the values in the arrays mean nothing until
    // captureSlotBaseline fills them.
    hasBaselineA = hasBaselineB = false;
    baselineA01.fill (0.0f);
    baselineB01.fill (0.0f);

    publishLearnStatus();
    snapshotLearnStats();

    // Last: the poller's check may run as soon as it starts.
    audioThreadNotices.start (audioThreadPollIntervalMs);
}

TAVOAPAudioProcessor::~TAVOAPAudioProcessor()
{
    // First: nothing may poll an object that is being taken apart.
    audioThreadNotices.stop();
    // Drops any queued update and its flag, so no change message goes out from a processor that is
    // being destroyed.
    cancelPendingUpdate();
    uiChangePending.store (false);

    for (const auto& id : trackedParamIds)
        if (id.isNotEmpty())
            apvts.removeParameterListener (id, this);

    // Released here, while the processor its callbacks capture is still whole.
    presetManager.reset();
}

//==============================================================================
const juce::String TAVOAPAudioProcessor::getName() const
{
    return "TAVO";
}

juce::AudioProcessorEditor* TAVOAPAudioProcessor::createEditor()
{
    // The storage exists before the editor is built, so an editor that switches on the feed finds
    // storage ready.
    prepareDisplayRing();
    return new TAVOAPAudioProcessorEditor (*this);
}

bool TAVOAPAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // The input must match the output: mono to mono and stereo to stereo pass, mono in with stereo
    // out does not.
    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void TAVOAPAudioProcessor::requestUiUpdate()
{
    // The exchange merges repeated calls: until handleAsyncUpdate clears the flag, only the first
    // call queues an update.
    if (! uiChangePending.exchange (true))
        triggerAsyncUpdate();
}

void TAVOAPAudioProcessor::requestUiUpdateFromAudioThread() noexcept
{
    // The audio thread never calls triggerAsyncUpdate. The release store pairs with the acq_rel
    // exchange in takeAudioThreadNotices.
    audioThreadUiPending.store (true, std::memory_order_release);
}

void TAVOAPAudioProcessor::requestLatency (int samples) noexcept
{
    // Asking again for the same latency sets no flag. The value is stored before the flag, so a
    // reader that sees the flag also finds the value.
    if (samples == lastRequestedLatency.load())
        return;

    lastRequestedLatency.store (samples);
    pendingLatency.store (samples);
    latencyUpdatePending.store (true);
}

void TAVOAPAudioProcessor::takeAudioThreadNotices()
{
    if (audioThreadUiPending.exchange (false, std::memory_order_acq_rel))
        uiChangePending.store (true);

    if (latencyUpdatePending.load() || uiChangePending.load() || dirtyRecheckPending.load())
    {
        // Cancels the queued update before running the handler directly, so one request is not
        // handled twice.
        cancelPendingUpdate();
        handleAsyncUpdate();
    }
}

void TAVOAPAudioProcessor::handleAsyncUpdate()
{
    recheckDirtyFlagIfPending();

    // The flags are cleared before acting, so a request that arrives during setLatencySamples or
    // sendChangeMessage sets them again and is handled next time.
    const auto latencyPending = latencyUpdatePending.exchange (false);
    const auto uiPending = uiChangePending.exchange (false);

    if (latencyPending)
        setLatencySamples (pendingLatency.load());

    if (uiPending)
        sendChangeMessage();
}

//==============================================================================
void TAVOAPAudioProcessor::prepareDisplayRing()
{
    // Without memory for the ring the feed stays skipped and the window shows no trace.
    displayFifo.makeStorage();
}

void TAVOAPAudioProcessor::noteEditorOpened()
{
    ++openEditorCount;
    displayFeedEnabled.store (true);
}

void TAVOAPAudioProcessor::noteEditorClosed()
{
    // fetch_sub returns the previous count. With two editors open, closing one sees 2 and the feed
    // stays on. A previous count of 1, or an extra close, switches the feed off and resets the
    // count to 0.
    if (openEditorCount.fetch_sub (1) < 2)
    {
        displayFeedEnabled.store (false);
        openEditorCount.store (0);
    }
}

//==============================================================================
juce::String TAVOAPAudioProcessor::getSlotPresetPath (int slot) const
{
    const juce::ScopedLock lock (slotLock);
    return clampSlot (slot) == 0 ? presetAPath : presetBPath;
}

bool TAVOAPAudioProcessor::isSlotDirty (int slot) const
{
    // The dirty flags are atomic, so they are read without slotLock.
    return clampSlot (slot) == 0 ? dirtyA : dirtyB;
}

bool TAVOAPAudioProcessor::hasSlotBaseline (int slot) const
{
    const juce::ScopedLock lock (slotLock);
    return clampSlot (slot) == 0 ? hasBaselineA : hasBaselineB;
}

float TAVOAPAudioProcessor::getSlotBaselineValue (int slot, int index) const
{
    const juce::ScopedLock lock (slotLock);
    const auto& baseline = clampSlot (slot) == 0 ? baselineA01 : baselineB01;
    // The index is clamped too: -1 reads entry 0, and an index past the end reads the last entry.
    return baseline[(size_t) juce::jlimit (0, tavo::numTrackedParams - 1, index)];
}

float TAVOAPAudioProcessor::readRaw (tavo::RawParam which) const noexcept
{
    const auto* value = rawParamValues[(size_t) which];
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}

//==============================================================================
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wmissing-prototypes")

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host's entry point: each call makes a new processor, which the host then owns.
    return new TAVOAPAudioProcessor();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
