#pragma once

#include <juce_dsp/juce_dsp.h>

#include "processor/TuningTable.h"
#include "processor/filters/ModeChainEightLanes.h"

#include <array>

/** One peak band of the per-mode sidechain design. */
struct ModeFilterBand
{
    float hz = 200.0f;
    float q = 1.0f;
    float db = 0.0f;
};

/** The sidechain design of one mode: a high-pass, four peak bands and a low-pass (Hz and dB). */
struct ModeFilterDesign
{
    float hpfHz = 20.0f;
    float lpfHz = 8000.0f;
    std::array<ModeFilterBand, 4> bands { { { 200.0f, 1.0f, 0.0f }, { 1800.0f, 1.0f, 0.0f },
                                            { 200.0f, 1.0f, 0.0f }, { 350.0f, 1.0f, 0.0f } } };
};

/** The design of a mode from its row of the tuning table; of a pair of M and L fields the M field
    applies with "Mixing" on and the L field with it off. Basic (0) and unknown modes get the
    neutral design. */
ModeFilterDesign buildModeFilterDesign (const TuningTable& tuning, int mode, bool mixing) noexcept;

//==============================================================================
/**
    The per-mode sidechain chain: a high-pass, four peak bands and a low-pass over two channels.
    High-pass and low-pass have two equal stages; the second of each runs only with "Mixing", so
    the live path filters at 12 dB per octave and the mixing path at 24.

    A redesign writes the new coefficients into the existing coefficient objects: after prepare()
    neither update() nor process() allocates. process() runs the eight biquads of a channel one
    sample at a time as a cascade, on the stages' coefficient objects, with the expressions of
    JUCE's IIR filter and its bypass behaviour (a bypassed stage keeps filtering into its state
    but passes its input on). Unlike JUCE's filter it leaves the states as they are at the end of
    a block instead of snapping tiny ones to zero: where a host's block ends must not change the
    output, and the engine runs with denormals flushed.
*/
class ModeFilterChain
{
public:
    using Stage = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
    using TwoStages = juce::dsp::ProcessorChain<Stage, Stage>;

    /** Prepares every stage for the sample rate, block size and channels, clears the states and
        forgets the last design. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    /** Redesigns the chain unless mode, "Mixing", the sample rate and the ten frequencies and
        gains are those of the last design (within 0.01). Returns true when it redesigned.
        Filter states are kept. */
    bool update (const ModeFilterDesign& design, int mode, bool mixing, double sampleRate) noexcept;

    /** Runs the block through high-pass, band 1 to 4 and low-pass, in place; channels beyond the
        prepared ones are left alone. With channelsAsLanes, two channels run side by side in the
        lanes of one vector register, the first four stages of a sample beside the last four of
        a sample a few before, with the same expressions and the same results to the bit;
        otherwise one channel after the other. Where the CPU has AVX2 and eightLanes is set, the
        two channels run in eight lanes, in quarters of two stages. */
    void process (juce::dsp::AudioBlock<float> block, bool channelsAsLanes = true, bool eightLanes = true) noexcept;

    TwoStages modeHighPass;
    std::array<Stage, 4> modeBands;
    TwoStages modeLowPass;

    struct DesignCache
    {
        bool valid = false;
        ModeFilterDesign design;
        int mode = -1;
        bool mixing = false;
        double sampleRate = 0.0;
    };

    DesignCache modeDesignCache;

    static constexpr size_t maxChannels = 2;
    static constexpr size_t numStages = 8;

private:
    size_t numChannels = 0;
    tavo::ModeCascadeStates cascadeState {};

    bool matchesCache (const ModeFilterDesign& design, int mode, bool mixing, double sampleRate) const noexcept;
    void processTwoChannelsAsLanes (float* first, float* second, size_t numSamples,
                                    const float* const* coefficients, const bool* bypassed) noexcept;
};
