#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{

using namespace tavo::test;

constexpr double fs = 48000.0;
constexpr int hitStart = 24000;
constexpr int measured = 2880;         // the first 60 ms of the hit
constexpr float hitPeak = 0.5f;

enum class Drum { kick, snare, toms, hiHat };

const char* nameOf (Drum drum)
{
    switch (drum)
    {
        case Drum::kick:  return "kick";
        case Drum::snare: return "snare";
        case Drum::toms:  return "tom";
        case Drum::hiHat: return "hi-hat";
    }

    return "";
}

Signal filteredNoise (int length, juce::int64 seed, juce::dsp::IIR::Coefficients<float>::Ptr coefficients, int passes)
{
    juce::Random random (seed);
    Signal s ((size_t) length);

    for (auto& x : s)
        x = random.nextFloat() * 2.0f - 1.0f;

    for (int pass = 0; pass < passes; ++pass)
    {
        juce::dsp::IIR::Filter<float> filter (coefficients);

        for (auto& x : s)
            x = filter.processSample (x);
    }

    return s;
}

/** One hit of a drum at hitStart in 1.2 s of near silence, its peak at hitPeak. */
Signal drumHit (Drum drum)
{
    const auto length = (int) (1.2 * fs);
    const auto hitLength = length - hitStart;
    Signal hit ((size_t) hitLength);

    switch (drum)
    {
        case Drum::kick:    // a decaying low sine
            addSine (hit, fs, 60.0, 1.0, 0, hitLength, 0.08);
            break;

        case Drum::toms:    // a pitched, ringing tone with its octave
            addSine (hit, fs, 130.0, 1.0, 0, hitLength, 0.25);
            addSine (hit, fs, 260.0, 0.5, 0, hitLength, 0.25);
            break;

        case Drum::snare:   // a short burst of noise around the snare's body
        case Drum::hiHat:   // a short burst of noise high above every drum's body
        {
            const auto noise = drum == Drum::snare
                ? filteredNoise (hitLength, 5, juce::dsp::IIR::Coefficients<float>::makeBandPass (fs, 300.0, 0.7), 1)
                : filteredNoise (hitLength, 6, juce::dsp::IIR::Coefficients<float>::makeHighPass (fs, 7000.0), 3);
            const auto decay = drum == Drum::snare ? 0.06 : 0.04;

            for (int i = 0; i < hitLength; ++i)
                hit[(size_t) i] = noise[(size_t) i] * (float) std::exp (-i / (decay * fs));

            break;
        }
    }

    const auto scale = hitPeak / (float) peak (hit, 0, hitLength);
    Signal s ((size_t) length);
    juce::Random random (9);

    for (int i = 0; i < length; ++i)
        s[(size_t) i] = 0.0003f * (random.nextFloat() * 2.0f - 1.0f);

    for (int i = 0; i < hitLength; ++i)
        s[(size_t) (hitStart + i)] += hit[(size_t) i] * scale;

    return s;
}

/** How much of the hit's first 60 ms reaches the output, in dB. */
double passedDb (Drum drum, int mode, bool mixing)
{
    EngineRig rig (fs, { { "Mode", (float) mode }, { "Mixing", mixing ? 1.0f : 0.0f }, { "Debleed", 0.0f },
                         { "Threshold", -30.0f }, { "Reduction", -60.0f } });
    const auto input = drumHit (drum);
    const auto output = rig.runMono (input);
    const auto latency = mixing ? 576 : 0;

    return dbOf (rms (output, hitStart + latency, hitStart + latency + measured)
                 / rms (input, hitStart, hitStart + measured));
}

struct Case { Drum drum; int mode; };

//==============================================================================
// Basic opens on level alone; each drum mode opens on the hit its likeness score describes: a
// low-band hit with little above it (Kick), a mid-band noise hit (Snare), a ringing tone with
// energy in both the low and the mid band (Toms).
TEST (DetectorModes, EachModeDetectsItsDrum)
{
    const Case cases[] = {
        { Drum::kick, 0 }, { Drum::snare, 0 }, { Drum::hiHat, 0 },
        { Drum::kick, 1 }, { Drum::snare, 2 }, { Drum::toms, 3 },
    };

    for (const auto mixing : { false, true })
        for (const auto& c : cases)
            EXPECT_GT (passedDb (c.drum, c.mode, mixing), -3.0)
                << nameOf (c.drum) << " in mode " << c.mode << (mixing ? " with mixing" : " live");
}

// A burst above 7 kHz puts nearly all its level into the high band. In Kick every term but the
// ones for the mid/low ratio, excess and decay needs a low band, and the periodicity and cymbal
// factors cannot lift 0.06 x 0.92 + 0.08 to the lowest opening threshold (0.26 + 0.025); in Toms
// the terms left (the low/(high + mid) fall, excess, decay) add up to 0.30, which the periodicity
// blend and the cymbal rejection (0.55 of the score) keep below 0.25 + 0.025. Toms is checked with
// "Mixing" only: live, each sample's band values decide alone, and a noise burst has single
// samples whose instantaneous band values look like a tom; with "Mixing" the decision value is
// smoothed over milliseconds.
TEST (DetectorModes, AHiHatStaysGatedInKickAndToms)
{
    struct Row { int mode; bool mixing; };
    const Row rows[] = { { 1, false }, { 1, true }, { 3, true } };

    for (const auto& row : rows)
        EXPECT_LT (passedDb (Drum::hiHat, row.mode, row.mixing), -40.0)
            << "mode " << row.mode << (row.mixing ? " with mixing" : " live");
}

} // namespace
