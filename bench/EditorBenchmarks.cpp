// What an open window costs the message thread: the plug-in window shown on the display while an
// audio thread runs the processor in real time on a drum loop at 48 kHz, so the waveform view
// scrolls with a live feed. The figures are the message thread's own CPU time for 10 s of audio
// and the times it woke up.
// Needs an X display (run under xvfb-run); without one the benchmark reports an error and skips.

#include "BenchSignals.h"
#include "MessageThreadMeter.h"
#include "Screenshot.h"
#include "editor/TAVOAPAudioProcessorEditor.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr double audioSeconds = 10.0;

/** Runs the processor block by block at the pace of real time, from a thread of its own. */
class RealTimeAudio
{
public:
    explicit RealTimeAudio (TAVOAPAudioProcessor& p)
        : processor (p), source (tavo::bench::makeDrumLoop (sampleRate, static_cast<int> (sampleRate) * 2))
    {
    }

    ~RealTimeAudio()    { stop(); }

    void start (double seconds)
    {
        thread = std::thread ([this, seconds] { run (seconds); });
    }

    void stop()
    {
        if (thread.joinable())
            thread.join();
    }

    /** Set once the last block has run; a message posted after it wakes the message loop. */
    const std::atomic<bool>& finishedFlag() const noexcept    { return finished; }

private:
    void run (double seconds)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        const auto blocks = static_cast<int> (seconds * sampleRate / blockSize);
        const auto blockTime = std::chrono::duration<double> (blockSize / sampleRate);
        const auto begin = std::chrono::steady_clock::now();
        int position = 0;

        for (int i = 0; i < blocks; ++i)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, source, c, position, blockSize);

            position = (position + blockSize) % (source.getNumSamples() - blockSize);
            processor.processBlock (block, midi);
            std::this_thread::sleep_until (begin + std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime * (i + 1)));
        }

        finished.store (true, std::memory_order_release);

        // Wakes the message loop, which may be waiting for its next event.
        juce::MessageManager::callAsync ([] {});
    }

    TAVOAPAudioProcessor& processor;
    juce::AudioBuffer<float> source;
    std::thread thread;
    std::atomic<bool> finished { false };
};

void openWindowMessageThread (benchmark::State& state)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("no display: run under xvfb-run");
        return;
    }

    for (auto _ : state)
    {
        auto processor = std::make_unique<TAVOAPAudioProcessor>();
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);

        auto* mode = processor->apvts.getParameter ("Mode");
        mode->setValueNotifyingHost (mode->convertTo0to1 (1.0f));

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);

        // Let the window settle (its first paint, the feed's start) before measuring.
        const auto settleUntil = juce::Time::getMillisecondCounter() + 500;

        while (juce::Time::getMillisecondCounter() < settleUntil)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);

        // The window's display-synchronised frames: as many as the screen refreshes, or JUCE's
        // fallback of 100 a second where the display reports no refresh rate (Xvfb).
        int frames = 0;
        const juce::VBlankAttachment frameCounter (editor.get(), [&frames] { ++frames; });

        RealTimeAudio audio (*processor);
        tavo::bench::MessageThreadMeter meter;
        frames = 0;
        audio.start (audioSeconds);
        meter.runUntil (audio.finishedFlag());
        audio.stop();
        meter.report (state, audioSeconds);
        state.counters["frames_per_s"] = frames / audioSeconds;

        editor.reset();
        processor->releaseResources();
    }
}

BENCHMARK (openWindowMessageThread)
    ->Name ("Editor/message-thread/10s-of-audio/48000")
    ->Iterations (1)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);

} // namespace
