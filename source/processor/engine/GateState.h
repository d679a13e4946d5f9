#pragma once

namespace tavo
{

/** One channel's gate: opens on a trigger, holds, lingers on a sustaining hit and releases. */
struct GateState
{
    int hold = 0;
    bool closed = true;
    float gain = 0.0f;
    int attackRemaining = 0, attackTotal = 0;
    float attackStart = 0.0f;
    int minOpenRemaining = 0;
    int blendRemaining = 0, blendTotal = 0;
    float blendStart = 0.0f;
    float peak = 0.0f;
    float prevDetector = 0.0f;
    int sustainCount = 0;

    /** Closed, resting at about -6 dB, every counter 0. */
    static GateState restingClosed() noexcept;
};

/** The per-chunk settings of the gate. */
struct GateSettings
{
    float gClose = 0.0f;            // the level at which an open gate stops re-arming its hold
    int holdStageSamples = 1;
    int releaseBlendSamples = 1;
    float releaseCoefficient = 0.0f;
    float tailFactor = 0.0f;
    float sustainRatio = 0.0f;
    int sustainSamples = 1;
    int attackSamples = 1;          // the 2 ms raised-cosine attack
};

/** What the detector says about the current sample. */
struct GateInput
{
    bool trigger = false;
    float detEnv = 0.0f;
    float floorGain = 0.0f;
    int minOpen = 1;
};

/** Moves the gate on by one sample; returns true when the sample opened a closed gate. */
bool stepGate (GateState& gate, const GateInput& input, const GateSettings& settings) noexcept;

/** One step of a raised-cosine attack in progress. */
void gainRampStep (GateState& gate) noexcept;

} // namespace tavo
