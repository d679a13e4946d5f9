#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/filters/DebleedFilters.h"
#include "processor/display/DisplayRecordFifo.h"
#include "processor/engine/EngineState.h"
#include "processor/filters/FirKernelBank.h"
#include "processor/engine/GateState.h"
#include "processor/learn/LearnProfile.h"
#include "processor/learn/LearnStatus.h"
#include "processor/engine/LookAhead.h"
#include "processor/engine/LowBandRing.h"
#include "processor/MessageThreadPoller.h"
#include "processor/filters/ModeFilters.h"
#include "processor/ParameterLayout.h"
#include "processor/presets/PresetManager.h"
#include "processor/filters/SidechainFilters.h"
#include "processor/TuningTable.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** The plug-in's audio processor: one per instance, and one for each host scan. */
class TAVOAPAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeBroadcaster,
                             public juce::AsyncUpdater,
                             public juce::AudioProcessorValueTreeState::Listener
{
public:
    TAVOAPAudioProcessor();
    ~TAVOAPAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;

    bool acceptsMidi() const override   { return false; }
    bool producesMidi() const override  { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override     { return true; }

    int getNumPrograms() override                                   { return 1; }
    int getCurrentProgram() override                                { return 0; }
    void setCurrentProgram (int) override                           {}
    const juce::String getProgramName (int) override                { return {}; }
    void changeProgramName (int, const juce::String&) override      {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    void handleAsyncUpdate() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==============================================================================
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Asks for one editor refresh; callable from any thread but the audio thread. */
    void requestUiUpdate();

    /** The audio thread's editor refresh: only sets a flag, which the message thread picks up
        within a poll interval. */
    void requestUiUpdateFromAudioThread() noexcept;

    /** Asks the host for a new latency; called by the engine on the audio thread. Only sets the
        flags, which the message thread picks up within a poll interval. */
    void requestLatency (int samples) noexcept;

    /** Tells the host the latency of the current "Mixing" state at once, on the calling thread:
        called by prepareToPlay and after a state restore, right after which hosts read the latency.
        Supersedes whatever the audio thread asked for and the message thread has not passed on.
        Before the first prepare there is no rate yet, and nothing is reported. */
    void reportLatencyNow();

    /** Message thread: makes the display ring's storage unless it exists (idempotent). Until it
        exists the engine skips the display feed as it does with the feed off; once made it stays
        until the processor is deleted. The editor and the waveform view call this before they
        switch the feed on, so that an instance that never opens a window stays small. */
    void prepareDisplayRing();

    /** Called at the end of an editor's construction and at the start of its destruction. */
    void noteEditorOpened();
    void noteEditorClosed();

    PresetManager* getPresetManager() const noexcept    { return presetManager.get(); }

    juce::String getSlotPresetPath (int slot) const;
    bool getIsStateA() const noexcept                   { return isStateA; }
    bool isSlotDirty (int slot) const;
    bool hasSlotBaseline (int slot) const;
    float getSlotBaselineValue (int slot, int index) const;

    /** The sample rate the engine was last prepared with (44100 until then). */
    double getEngineSampleRate() const noexcept         { return engineSampleRate; }

    /** The latency the engine last asked the host for, in samples. */
    int getRequestedLatency() const noexcept            { return lastRequestedLatency.load (std::memory_order_acquire); }

    /** Whether the message thread is polling for the audio thread's notices (latency, editor
        refresh): from the end of construction to the start of destruction. */
    bool isPollingAudioThreadNotices() const noexcept   { return audioThreadNotices.isRunning(); }

    /** Message thread, from an open window's frames: takes the audio thread's notices while the
        thread is awake anyway, at most every audioThreadPassingGapMs, so that the poll's own
        timer does not wake it between the frames. */
    void takeAudioThreadNoticesInPassing()              { audioThreadNotices.checkInPassing (audioThreadPassingGapMs); }

    //==============================================================================
    // Tuning table.
    TuningTable tuning;

    /** One getter and one setter per float field (getRelMs, setRelMs, ...). Any thread may read;
        the setters clamp to the field's range, store only a change, and ask for an editor refresh. */
   #define TAVO_TUNING_ACCESSORS(field, Name, ...) \
    float get##Name() const noexcept    { return tuning.field.load (std::memory_order_relaxed); } \
    void set##Name (float newValue)     { setTuningValue (TuningFloat::field, newValue); }
    TAVO_TUNING_FLOAT_FIELDS (TAVO_TUNING_ACCESSORS)
   #undef TAVO_TUNING_ACCESSORS

    bool isLearnEnabled() const noexcept    { return tuning.learnEnabled.load (std::memory_order_relaxed); }

    void setTuningValue (TuningFloat field, float newValue);
    void setGraphMode (int newMode);
    void setLearnEnabled (bool shouldBeEnabled);

    //==============================================================================
    // A/B slots and modification tracking.
    /** The live parameters, without "Bypass", with the current learned profile, as a slot state. */
    void captureStateBlob (juce::MemoryBlock& out);

    /** Makes a slot state the live parameters, keeping the live "Bypass"; hands its learned profile
        (or, unless keepProfileIfAbsent, the empty one) to the engine. Ignores an incompatible blob. */
    void applyStateBlob (juce::MemoryBlock blob, bool keepProfileIfAbsent);

    void switchToStateA();
    void switchToStateB();

    bool copySlotState (int fromSlot, int toSlot);
    bool resetSlotToDefault (int slot);
    bool setSlotStateBlob (int slot, juce::MemoryBlock blob);
    bool getSlotStateBlob (int slot, juce::MemoryBlock& out);
    bool isCompatibleStateBlob (const juce::MemoryBlock& blob) const;

    void setSlotPresetAndBaseline (int slot, const juce::String& presetPath, bool dirty, bool hasBaseline,
                                   const std::vector<float>& values);
    void captureSlotBaseline (int slot);
    void updateDirtyFlag (int slot);

    juce::String baselineToText (int slot) const;
    void baselineFromText (int slot, const juce::String& text);

    /** Removes a root "isStateA" attribute from a stored slot state. */
    void stripIsStateA (juce::MemoryBlock& blob);

    /** Ignores tracked parameter changes for the next 200 ms (the deadline is never lowered). */
    void suppressDirtyTracking();
    bool isDirtyTrackingSuppressed() const;

    /** The first prepare gives the slot that is not active the live state; called by prepareToPlay. */
    void seedInactiveSlotOnFirstPrepare();

    //==============================================================================
    // Learned profile hand-over.
    /** Fills learnStatus from the run and the live profile. Audio thread, and the constructor. */
    void publishLearnStatus();

    /** Copies the live profile into the snapshot the other threads write from. Audio thread. */
    void snapshotLearnStats();

    /** Replaces the LEARN_PROFILE child of parent by the snapshot. Any thread but the audio thread. */
    void writeLearnProfile (juce::XmlElement& parent);

    /** Reads parent's LEARN_PROFILE child (none: the empty profile) into the snapshot and the
        pending profile, and shows it in learnStatus at once. Any thread but the audio thread.
    */
    void readLearnProfile (const juce::XmlElement& parent);

    /** Audio thread, first learn step of every chunk: a profile read since the last chunk
        replaces the live one and ends a running run.
    */
    void takePendingLearnStats();

    /** Audio thread, after takePendingLearnStats: takes the editor's learn command, if any, and
        carries it out in the current mode.
    */
    void takeLearnCommand (int mode);
    void applyLearnCommand (int command, int mode);

    /** Audio thread: ends a learning run when the engine is prepared again. */
    void resetLearnRun();

    /** Audio thread: one sample of a learning run in modes 1 to 3 (see LearnRun::advance). */
    void advanceLearnRun (int mode, bool hitCandidate, const LearnFrame& frame);

    /** Audio thread: how similar a hit is to the live profile, 0 to 1 (1 without a usable profile). */
    float scoreHitAgainstProfile (int mode, float low, float mid, float centroid,
                                  float onset, float subdecay, float hitomid) const noexcept;

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

    std::array<std::atomic<float>*, tavo::numRawParams> rawParamValues {};

    juce::MemoryBlock stateA, stateB;
    std::atomic<bool> isStateA { true };
    std::atomic<bool> initialCaptureDone { false };
    juce::String presetAPath { "Factory/Default" }, presetBPath { "Factory/Default" };
    std::atomic<bool> uiShortcutsEnabled { true };
    std::atomic<bool> dirtyA { false }, dirtyB { false };
    bool hasBaselineA = false, hasBaselineB = false;
    std::array<float, tavo::numTrackedParams> baselineA01 {}, baselineB01 {};
    std::array<juce::String, tavo::numTrackedParams> trackedParamIds;
    std::array<juce::RangedAudioParameter*, tavo::numTrackedParams> trackedParams {};
    std::atomic<uint32_t> dirtySuppressUntilMs { 0 };
    std::atomic<bool> uiChangePending { false };

    std::atomic<int> learnCommand { learnCommandNone };
    LearnStatus learnStatus;

    std::atomic<bool> debleedLiveMode { false };

    /** Runs the engine in its plain form: every filter one channel at a time, every sum in order
        and every power through std::pow. The fast form, the default, gives the same hit decisions
        and the same output within float rounding; tests compare the two. */
    std::atomic<bool> plainEngineForm { false };
    /** Keeps the fast form to the x86-64 baseline even where the CPU has AVX2 and FMA, with which
        it otherwise runs its sample loop and the sidechain's cut filters. Tests compare both with
        the plain form. */
    std::atomic<bool> baselineInstructions { false };
    std::atomic<bool> displayFeedEnabled { false };
    std::atomic<int> openEditorCount { 0 };

private:
    static BusesProperties makeBusesProperties();
    float readRaw (tavo::RawParam which) const noexcept;
    void processChunk (juce::AudioBuffer<float>& chunk, juce::MidiBuffer& midi);

    void writeProfileToPreset (juce::XmlElement& presetXml);
    void readProfileFromPreset (const juce::XmlElement& presetXml);

    //==============================================================================
    // Sidechain filters and crossover kernels.
    ModeFilterChain modeFilters;
    SidechainCutFilters sidechainCutFilters;
    AnalysisBandFilters analysisBands;
    DebleedFilters debleedFilters;
    FirKernelBank firKernels;

    /** Prepares every sidechain, analysis and debleed filter and the kernel bank for the engine's
        sample rate and block size, from the current parameters and tuning. */
    void prepareSidechainFilters();

    /** Redesigns the mode chain from the mode's tuning row when anything it depends on moved. */
    void updateModeFilters (int mode, double sampleRate, bool mixing);

    /** Switches the linear-phase crossover to the kernel of the cut-off. */
    void selectFirKernel (float cutoffHz);

    //==============================================================================
    // Display feed.
public:
    /** The records the waveform view reads; written by the engine while displayFeedEnabled is set
        and prepareDisplayRing has made its storage. */
    DisplayRecordFifo displayFifo;

private:
    /** Stages the chunk's records when the feed is on; returns whether it did. */
    bool stageDisplayFeed (const juce::AudioBuffer<float>& chunk, int numSamples, int mode);
    void pushDisplayFeed (int numSamples) noexcept;

    std::vector<DisplayRecord> displayStaging;

    //==============================================================================
    // Learned profile.
    LearnRun learnRun;
    LearnProfile liveProfile;               // audio thread only
    LearnProfile pendingProfile;            // under profileLock
    std::atomic<bool> pendingProfileReady { false };
    LearnProfile profileSnapshot;           // under profileLock

    //==============================================================================
    // A/B slots and session state.
    juce::MemoryBlock& slotBlob (int slot) noexcept;
    juce::String& slotPresetPath (int slot) noexcept;
    std::atomic<bool>& slotDirty (int slot) noexcept;
    bool& slotHasBaseline (int slot) noexcept;
    std::array<float, tavo::numTrackedParams>& slotBaseline (int slot) noexcept;
    int activeSlot() const noexcept;

    void switchToSlot (int slot);
    bool isSlotModifiedBy (int slot, const juce::ValueTree& state);
    void recheckDirtyFlagIfPending();

    // Guards the slot members against the host's state threads. It is held only around reads and
    // writes of those members and no other lock is taken while it is held, so it cannot deadlock.
    mutable juce::CriticalSection slotLock;
    std::atomic<bool> dirtyRecheckPending { false };

    //==============================================================================
    // Engine state.
    tavo::ChunkSnapshot takeSnapshot() const noexcept;
    tavo::EngineTuning readEngineTuning() const noexcept;
    void resetOnChange (const tavo::ChunkSnapshot& snapshot) noexcept;
    void filterSidechain (juce::AudioBuffer<float>& chunk, const tavo::ChunkSnapshot& snapshot, int channels,
                          bool fast) noexcept;
    void updateCrossover (float crossoverHz, int numSamples) noexcept;
    template <bool fast>
    void runSampleLoop (juce::AudioBuffer<float>& chunk, const tavo::ChunkConstants& constants,
                        const float* sidechain0, const float* sidechain1,
                        bool engineActive, bool displayStaged, bool withAvx2 = false) noexcept;
    void runFastSampleLoopWithAvx2 (juce::AudioBuffer<float>& chunk, const tavo::ChunkConstants& constants,
                                    const float* sidechain0, const float* sidechain1,
                                    bool engineActive, bool displayStaged) noexcept;
    void writeDelayedDry (juce::AudioBuffer<float>& buffer) noexcept;
    void rescaleDryDelay (float gain) noexcept;

    double engineSampleRate = 44100.0;
    int preparedBlockSize = 0;
    juce::AudioBuffer<float> sidechainBuffer;
    juce::AudioBuffer<float> dryDelay;
    int dryDelayLength = 0;
    int dryDelayWrite = 0;

    // The engine writes the dry signal into the delay line after the "In" gain, the host's bypass
    // writes the raw input. When one takes over from the other, the samples still to be read are
    // brought to its level first, so that switching the host's bypass gives no level step.
    bool dryDelayHoldsRawInput = false;

    juce::SmoothedValue<float> bypassMix;
    float lastInputGain = 1.0f, lastOutputGain = 1.0f, lastFloorGain = 0.0f;
    juce::SmoothedValue<float> hpfSmoother, lpfSmoother, transientSmoother;
    std::array<float, 2> transientLow {};
    int markedMode = -1;
    bool markedMixingA = false, markedMixingB = false, markedDebleedLive = false;
    int engineRequestedLatency = 0;

    float detectorAttack = 0.0f, detectorRelease = 0.0f, fastAttack = 0.0f, fastRelease = 0.0f;
    tavo::DetectorState detector;
    tavo::LowBandRing lowBand;
    tavo::LookAheadScan lookAheadScan;
    std::array<tavo::GateState, 2> gates;
    tavo::DebleedState debleed;
    juce::SmoothedValue<float> crossoverSmoother;

    //==============================================================================
    std::atomic<int> lastRequestedLatency { 0 };
    std::atomic<int> pendingLatency { 0 };
    std::atomic<bool> latencyUpdatePending { false };

    /** The look-ahead of "Mixing" at the prepared rate, in samples; -1 before the first prepare.
        Atomic: a state restore on a host thread reads it while another thread may prepare. */
    std::atomic<int> preparedMixingLatency { -1 };
    std::atomic<bool> audioThreadUiPending { false };

    std::unique_ptr<PresetManager> presetManager;

    juce::CriticalSection profileLock;

    /** Message thread: hands what the audio thread flagged (latency, editor refresh) on. */
    void takeAudioThreadNotices();

    // Started at the end of the constructor and stopped at the start of the destructor, so that
    // it never runs on a half-built or half-destroyed processor. Every check of its own wakes the
    // message thread, so it runs no more often than a notice of a latency change or a learned hit
    // needs: 20 times a second. An open window's frames, which wake the thread anyway, check at
    // most every audioThreadPassingGapMs and so keep the timer from firing between them; the gap
    // is well below the interval, so that frames 10 to 17 ms apart always get in first.
    static constexpr int audioThreadPollIntervalMs = 50;
    static constexpr int audioThreadPassingGapMs = 30;
    MessageThreadPoller audioThreadNotices { [this] { takeAudioThreadNotices(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TAVOAPAudioProcessor)
};
