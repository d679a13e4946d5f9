#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <string>
#include <vector>

// The host's own bypass (processBlockBypassed) against the engine, with an "In" gain other than
// 0 dB. The host's bypass gives the raw input, the engine gives it after "In" (and "Out"); both
// are delayed by the latency. Switching between them must give the new level at once: the
// samples still in the delay line at the switch must not come out at the other side's level.

namespace
{

using namespace tavo::test;

constexpr double fs = 48000.0;
constexpr int blockSize = 256;
constexpr int latency = 576;          // 12 ms at 48 kHz, with "Mixing" on
constexpr int segmentLength = 4096;   // 16 blocks, much longer than the latency
constexpr int window = 96;            // two periods of the 1 kHz test tone
constexpr int crossoverSamples = 64;  // the part of the look-ahead the crossover uses

struct BypassCase
{
    std::string name;
    bool pluginBypass;      // the plug-in's own "Bypass" parameter
};

[[maybe_unused]] void PrintTo (const BypassCase& c, std::ostream* os)     { *os << c.name; }

std::string nameOf (const testing::TestParamInfo<BypassCase>& info)         { return info.param.name; }

class HostBypassSwitch : public testing::TestWithParam<BypassCase> {};

// "Basic" with "Reduction" at 0 dB and "Debleed" at 0 keeps the level of a steady tone whether
// the gate is open or not, so the engine's level is the input's times "In"; with the plug-in's
// own "Bypass" on the engine gives the delayed input times "In" and "Out" anyway.
TEST_P (HostBypassSwitch, GivesNoLevelStepWhenInIsNotZero)
{
    EngineRig rig (fs, { { "Mixing", 1.0f }, { "Mode", 0.0f }, { "In", 6.0f }, { "Out", 0.0f },
                         { "Reduction", 0.0f }, { "Debleed", 0.0f },
                         { "Bypass", GetParam().pluginBypass ? 1.0f : 0.0f } },
                   blockSize);

    // Engine, host bypass, engine, host bypass, engine: one steady tone throughout.
    const std::vector<bool> hostBypassed { false, true, false, true, false };
    Signal tone ((size_t) segmentLength * hostBypassed.size(), 0.0f);
    addSine (tone, fs, 1000.0, 0.25, 0, (int) tone.size());

    auto output = tone;
    juce::MidiBuffer midi;

    for (int start = 0; start < (int) output.size(); start += blockSize)
    {
        float* channel = output.data() + start;
        juce::AudioBuffer<float> block (&channel, 1, blockSize);

        if (hostBypassed[(size_t) (start / segmentLength)])
            rig.processor->processBlockBypassed (block, midi);
        else
            rig.processor->processBlock (block, midi);
    }

    const auto toneRms = 0.25 / std::sqrt (2.0);

    // From the first full latency on, every window has the level of the side that produced it.
    for (int start = latency + window; start + window <= (int) output.size(); start += window / 2)
    {
        const auto segment = (size_t) (start / segmentLength);

        if (segment != (size_t) ((start + window - 1) / segmentLength))
            continue; // straddles a switch

        // The engine takes up its linear-phase crossover where it left it: the first samples
        // after it takes over again still hold a little of the tone it last saw.
        if (! hostBypassed[segment] && start % segmentLength < crossoverSamples)
            continue;

        const auto expectedDb = hostBypassed[segment] ? 0.0 : 6.0;
        const auto levelDb = dbOf (rms (output, start, start + window) / toneRms);

        ASSERT_NEAR (levelDb, expectedDb, 0.25) << "window at " << start << " in segment " << segment
                                                << (hostBypassed[segment] ? " (host bypass)" : " (engine)");
    }
}

INSTANTIATE_TEST_SUITE_P (InAtPlusSixDb, HostBypassSwitch,
                          testing::Values (BypassCase { "GateRunning", false },
                                           BypassCase { "PluginBypassOn", true }),
                          nameOf);

} // namespace
