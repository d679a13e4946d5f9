#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "DebleedFilters.h"
#include "EngineState.h"
#include "FirKernelBank.h"
#include "GateState.h"
#include "LearnProfile.h"
#include "LookAhead.h"
#include "LowBandRing.h"
#include "ModeFilters.h"
#include "ParameterLayout.h"
#include "PresetManager.h"
#include "SidechainFilters.h"
#include "TuningTable.h"

#include <array>
#include <atomic>
#include <memory>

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

    /** Asks for one editor refresh; callable from any thread. */
    void requestUiUpdate();

    /** Asks the host for a new latency; called by the engine on the audio thread. */
    void requestLatency (int samples);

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

    //==============================================================================
    // Learned profile hand-over.
    void publishLearnStatus();
    void snapshotLearnStats();
    void writeLearnProfile (juce::XmlElement& parent);
    void readLearnProfile (const juce::XmlElement& parent);

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

    std::array<std::atomic<float>*, tavo::numRawParams> rawParamValues {};

    juce::MemoryBlock stateA, stateB;
    bool isStateA = true;
    bool initialCaptureDone = false;
    juce::String presetAPath { "Factory/Default" }, presetBPath { "Factory/Default" };
    bool uiShortcutsEnabled = true;
    bool dirtyA = false, dirtyB = false;
    bool hasBaselineA = false, hasBaselineB = false;
    std::array<float, tavo::numTrackedParams> baselineA01 {}, baselineB01 {};
    std::array<juce::String, tavo::numTrackedParams> trackedParamIds;
    std::array<juce::RangedAudioParameter*, tavo::numTrackedParams> trackedParams {};
    std::atomic<uint32_t> dirtySuppressUntilMs { 0 };
    std::atomic<bool> uiChangePending { false };

    std::atomic<int> learnCommand { learnCommandNone };
    LearnStatus learnStatus;

    std::atomic<bool> debleedLiveMode { false };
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

    //==============================================================================
    // Learned profile.

    //==============================================================================
    // A/B slots and session state.

    //==============================================================================
    // Engine state.
    tavo::ChunkSnapshot takeSnapshot() const noexcept;
    tavo::EngineTuning readEngineTuning() const noexcept;
    void resetOnChange (const tavo::ChunkSnapshot& snapshot) noexcept;
    void filterSidechain (juce::AudioBuffer<float>& chunk, const tavo::ChunkSnapshot& snapshot, int channels) noexcept;
    void updateCrossover (float crossoverHz, int numSamples) noexcept;
    void updatePeriodicity (const tavo::ChunkSnapshot& snapshot, bool engineActive, int numSamples) noexcept;
    void runSampleLoop (juce::AudioBuffer<float>& chunk, const tavo::ChunkConstants& constants,
                        const float* sidechain0, const float* sidechain1,
                        bool engineActive, bool displayStaged) noexcept;
    void writeDelayedDry (juce::AudioBuffer<float>& buffer) noexcept;

    double engineSampleRate = 44100.0;
    int preparedBlockSize = 0;
    juce::AudioBuffer<float> sidechainBuffer;
    juce::AudioBuffer<float> dryDelay;
    int dryDelayLength = 0;
    int dryDelayWrite = 0;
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
    tavo::LookAheadState lookAheadState;
    std::array<tavo::GateState, 2> gates;
    tavo::DebleedState debleed;
    juce::SmoothedValue<float> crossoverSmoother;
    std::vector<int> sidechainNextLoud;

    //==============================================================================
    std::atomic<int> lastRequestedLatency { 0 };
    std::atomic<int> pendingLatency { 0 };
    std::atomic<bool> latencyUpdatePending { false };

    std::unique_ptr<PresetManager> presetManager;

    juce::CriticalSection profileLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TAVOAPAudioProcessor)
};
