// Real-time factor of one stereo instance: seconds of audio processed per second of CPU time,
// for every mode and look-ahead configuration at three sample rates, in blocks of 256 samples.

#include "BenchSignals.h"
#include "TempHome.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{

// Measures how fast one processor instance runs on a synthetic drum loop. Each registered
// benchmark builds an instance for one mode, one Config and one sample rate, then each iteration
// pushes one second of the loop through processBlock in 256-sample blocks, so iterations per
// measured second give the real-time factor. main registers the whole grid, 4 rates × 4 modes × 3
// configs = 48 benchmarks, before Google Benchmark parses the command line, all inside a temporary
// home folder and a JUCE GUI initialiser that last for the whole run.
enum class Config { live, mixingFir, mixingLive };

const char* configName (Config config)
{
    switch (config)
    {
        case Config::live:       return "live";
        case Config::mixingFir:  return "mixing-fir";
        case Config::mixingLive: return "mixing-liv";
    }

    // Reached only for a value outside the three enumerators, since the switch returns for each of
    // them.
    return "";
}

void setParameter (TAVOAPAudioProcessor& processor, const char* id, float value)
{
    auto* param = processor.apvts.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

void processOneSecond (benchmark::State& state, int mode, Config config, double sampleRate)
{
    constexpr int blockSize = 256;

    TAVOAPAudioProcessor processor;
    setParameter (processor, "Mode", float (mode));
    // Mixing is 0 for live and 1 for both mixing configs; debleedLiveMode on the next line is what
    // tells mixingFir and mixingLive apart.
    setParameter (processor, "Mixing", config == Config::live ? 0.0f : 1.0f);
    processor.debleedLiveMode.store (config == Config::mixingLive);
    processor.prepareToPlay (sampleRate, blockSize);

    // One second of samples; whole blocks only are processed, so at 44.1 kHz 172 blocks cover
    // 44032 samples and the last 68 are skipped each pass.
    const auto numSamples = static_cast<int> (sampleRate);
    const auto source = tavo::bench::makeDrumLoop (sampleRate, numSamples);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        for (int start = 0; start + blockSize <= numSamples; start += blockSize)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, source, c, start, blockSize);

            processor.processBlock (block, midi);
            // Marks the output as used, so the processing cannot be optimised away.
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
    }

    // A rate counter: one-second passes divided by the measured time, so a value of 50 means fifty
    // seconds of audio processed per second.
    state.counters["realtime_factor"] = benchmark::Counter (double (state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel ((juce::String ("mode ") + juce::String (mode) + " " + configName (config) + " "
                     + juce::String (sampleRate / 1000.0, 1) + " kHz").toStdString());
}

void registerBenchmarks()
{
    const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
    const Config configs[] = { Config::live, Config::mixingFir, Config::mixingLive };

    for (const auto rate : rates)
        for (int mode = 0; mode < 4; ++mode)
            for (const auto config : configs)
            {
                // Names such as "Engine/mode2/mixing-fir/96000"; the rate is truncated to an
                // integer.
                const auto name = "Engine/mode" + std::to_string (mode) + "/" + configName (config)
                                + "/" + std::to_string (static_cast<int> (rate));

                // The lambda copies mode, config and rate, because the loop variables change
                // before the benchmark runs.
                benchmark::RegisterBenchmark (name.c_str(), [=] (benchmark::State& state)
                                              { processOneSecond (state, mode, config, rate); })
                    ->Unit (benchmark::kMillisecond)
                    ->UseRealTime();
            }
}

} // namespace

int main (int argc, char** argv)
{
    // Declared before the initialiser, so it is destroyed after JUCE shuts down.
    const tavo::test::TempHome home;
    const juce::ScopedJuceInitialiser_GUI juce;

    // Registration has to come before RunSpecifiedBenchmarks so that command-line filters can
    // match these names.
    registerBenchmarks();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
