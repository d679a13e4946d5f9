// One frame of the waveform view at the editor's size with a live 48 kHz feed: the frame update
// that takes 1/60 s of records from the display ring, and a paint into a 304 x 224 image.

#include "controls/waveform/WaveformDisplay.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int recordsPerFrame = 800;        // 48 kHz at 60 frames per second

/** Two seconds of records of a drum-like signal: a decaying hit every 250 ms over low noise,
    with a detector envelope that jumps at each hit and decays. */
std::vector<DisplayRecord> makeRecords()
{
    std::vector<DisplayRecord> records (96000);
    juce::Random random (3);
    const auto hitSpacing = static_cast<int> (sampleRate * 0.25);

    for (size_t i = 0; i < records.size(); ++i)
    {
        const auto t = static_cast<double> (static_cast<int> (i) % hitSpacing) / sampleRate;
        const auto envelope = std::exp (-t * 20.0);
        const auto input = 0.8 * envelope * std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * t)
                         + 0.02 * (random.nextDouble() * 2.0 - 1.0);
        records[i] = { static_cast<float> (input), static_cast<float> (0.6 * envelope),
                       static_cast<uint8_t> (DisplayRecord::inputValid | DisplayRecord::detectorValid) };
    }

    return records;
}

/** One frame at the editor's size: with `composed`, the view paints the window's background
    behind it itself and composes its picture, as it does in the editor. */
void waveformFrame (benchmark::State& state, bool composed)
{
    auto processor = std::make_unique<TAVOAPAudioProcessor>();
    processor->setRateAndBufferSizeDetails (sampleRate, 512);
    processor->prepareToPlay (sampleRate, 512);

    auto* mode = processor->apvts.getParameter ("Mode");
    mode->setValueNotifyingHost (mode->convertTo0to1 (1.0f));

    WaveformDisplay display (processor.get());
    display.setSize (304, 224);

    if (composed)
        display.setBackdrop ([] (juce::Graphics& g) { g.fillAll (juce::Colour (0xff303438)); });

    auto now = 1000.0;
    display.setClock ([&now] { return now; });

    const auto records = makeRecords();
    size_t next = 0;
    juce::Image image (juce::Image::ARGB, 304, 224, true);

    const auto frame = [&]
    {
        pushDisplayRecords (processor->displayFifo, records.data() + next, recordsPerFrame);
        next = (next + recordsPerFrame) % records.size();
        now += 1000.0 / 60.0;
        display.updateFrame();

        juce::Graphics g (image);
        display.paintEntireComponent (g, true);
    };

    // Fill the ring with 75 ms of records so the feed has started, then run into the steady state.
    for (int i = 0; i < 120; ++i)
        frame();

    for (auto _ : state)
        frame();
}

BENCHMARK_CAPTURE (waveformFrame, drawn, false)->Name ("Waveform/frame/304x224/48000")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (waveformFrame, composed, true)->Name ("Waveform/frame-composed/304x224/48000")->Unit (benchmark::kMicrosecond);

} // namespace
