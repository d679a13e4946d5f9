#pragma once

#include "processor/engine/EngineState.h"

namespace tavo
{

/** What the debleed stage needs of each sample of a span once its hold has run out: the high
    band's gain, the amount of the level-dependent gain and that gain's target. None of them
    depends on the stage's running values, so the fast form works them out for the whole span
    ahead, four or eight samples at a time. At rest they are the same for every sample, and the
    stage takes them from the chunk's constants. */
struct PastHoldGains
{
    static constexpr int length = 256;

    alignas (32) float hfGain[length], hfAmount[length], levelTarget[length];

    /** A span as the debleed stage meets it. */
    struct Span
    {
        /** Each sample's "over", or overLater for one to be worked out from the detector's level;
            the detector's level; the sidechain's envelope above 2 kHz; whether the stage fires
            (nullptr where it never does). */
        const float* over = nullptr;
        const float* detector = nullptr;
        const float* hfEnvelope = nullptr;
        const bool* fire = nullptr;
        int count = 0;
        float overLater = -1.0f;

        /** The stage's hold count at the span's start, and what a firing sets it to. */
        int holdAtStart = 0, holdOnFire = 0;
    };

    /** Works out the samples of a span (up to length) that the stage will need: those past its
        hold with an "over" other than 0, in groups of four or eight. The expressions are those of
        the stage's one-sample form, with a logarithm and an exponential good to about one unit of
        float rounding. withAvx2 asks for eight samples at a time, which the CPU gets where it has
        AVX2 and FMA; otherwise four go through at a time. */
    void workOut (const Span& span, const ChunkConstants& k, bool withAvx2) noexcept;
};

} // namespace tavo
