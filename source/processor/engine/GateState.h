#pragma once

#include "processor/engine/EngineMath.h"

#include <algorithm>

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

// The gate steps once per sample in the engine's loop: inline, so the loop keeps its values in
// registers across the step.

/** One step of a raised-cosine attack in progress. */
inline void gainRampStep (GateState& gate) noexcept
{
    if (gate.attackRemaining < 1 || gate.closed)
        return;

    const auto w = raisedCosine (float (gate.attackTotal - gate.attackRemaining) / float (std::max (gate.attackTotal, 1)));
    --gate.attackRemaining;
    gate.gain = gate.attackRemaining == 0 ? 1.0f : gate.attackStart + (1.0f - gate.attackStart) * w;
}

namespace gateSteps
{
    inline void release (GateState& gate, const GateInput& input, const GateSettings& settings) noexcept
    {
        if (! gate.closed && gate.blendRemaining < 1)
        {
            gate.blendTotal = gate.blendRemaining = settings.releaseBlendSamples;
            gate.blendStart = std::max (gate.gain, 1.0e-6f);
        }

        const auto target = (gate.gain - input.floorGain) * settings.releaseCoefficient + input.floorGain;

        if (gate.blendRemaining >= 1)
        {
            const auto t = clamp01 (float (gate.blendTotal - gate.blendRemaining + 1) / float (std::max (1, gate.blendTotal)));
            gate.gain = gate.blendStart + (target - gate.blendStart) * raisedCosine (t);

            if (--gate.blendRemaining == 0)
                gate.gain = target;
        }
        else
        {
            gate.gain = target;
        }

        gate.attackRemaining = gate.attackTotal = 0;
        gate.closed = true;
    }

    /** True while a long tail keeps the detector up and the release should wait. */
    inline bool sustainPostponesRelease (GateState& gate, float detEnv, const GateSettings& settings) noexcept
    {
        if (settings.tailFactor <= 0.0f || gate.closed || ! (detEnv > std::max (0.0f, settings.sustainRatio * gate.peak)))
            return false;

        gate.sustainCount = detEnv >= gate.prevDetector - 1.0e-5f ? gate.sustainCount + 1 : 0;
        return gate.sustainCount < settings.sustainSamples;
    }
} // namespace gateSteps

/** Moves the gate on by one sample; returns true when the sample opened a closed gate. */
inline bool stepGate (GateState& gate, const GateInput& input, const GateSettings& settings) noexcept
{
    const auto wasClosed = gate.closed;
    const auto newOpening = input.trigger && wasClosed;

    if (! gate.closed)
        gate.peak = std::max (gate.peak, input.detEnv);

    if (gate.minOpenRemaining >= 1)
    {
        gate.closed = false;

        if (gate.hold > 0)
            --gate.hold;
    }
    else if (input.trigger)
    {
        if (wasClosed)
        {
            gate.peak = input.detEnv;
            gate.minOpenRemaining = input.minOpen;
            gate.blendRemaining = gate.blendTotal = 0;
            gate.sustainCount = 0;
            gate.attackStart = std::max (gate.gain, 1.0e-6f);
            gate.attackTotal = gate.attackRemaining = settings.attackSamples;
        }

        gate.hold = settings.holdStageSamples;
        gate.closed = false;
    }
    else if (! gate.closed && input.detEnv > settings.gClose)
    {
        gate.hold = settings.holdStageSamples;
        gate.closed = false;
    }
    else if (gate.hold > 0)
    {
        --gate.hold;
    }
    else if (! gateSteps::sustainPostponesRelease (gate, input.detEnv, settings))
    {
        gateSteps::release (gate, input, settings);
    }

    if (gate.minOpenRemaining > 0)
        --gate.minOpenRemaining;

    gate.prevDetector = input.detEnv;
    gainRampStep (gate);
    return newOpening;
}

} // namespace tavo
