// What one instance costs before any audio: the heap a new instance holds before and after it is
// prepared at 48 kHz (no window ever opened), the time construction and preparation take, and what
// a session's worth of instances costs the message thread while they sit with no window open.

#include "MessageThreadMeter.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <thread>
#include <vector>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Bytes the C heap has handed out and not taken back, over all threads. */
double heapBytesInUse()
{
    const auto info = mallinfo2();
    return double (info.uordblks + info.hblkhd);
}

double megabytes (double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

/** Seconds to construct an instance and prepare it at 48 kHz; the instance is deleted afterwards. */
double timeConstructAndPrepare()
{
    const auto start = std::chrono::steady_clock::now();

    auto processor = std::make_unique<TAVOAPAudioProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);

    const auto elapsed = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize (processor.get());
    return std::chrono::duration<double> (elapsed).count();
}

/** The first instance of the process makes JUCE's singletons and caches and installs the factory
    presets in the (new, empty) home folder; it is made once, before anything is measured, and
    its own time is reported on its own. Returns that time in seconds. */
double warmUp()
{
    static const double firstInstanceSeconds = []
    {
        const auto seconds = timeConstructAndPrepare();

        TAVOAPAudioProcessor windowed;
        windowed.prepareToPlay (sampleRate, blockSize);
        windowed.prepareDisplayRing();
        return seconds;
    }();

    return firstInstanceSeconds;
}

void constructAndPrepare (benchmark::State& state)
{
    const auto firstInstanceSeconds = warmUp();

    for (auto _ : state)
        state.SetIterationTime (timeConstructAndPrepare());

    state.counters["first_in_process_ms"] = firstInstanceSeconds * 1000.0;
}

void heldHeap (benchmark::State& state)
{
    warmUp();

    double fresh = 0.0, prepared = 0.0, windowed = 0.0;

    for (auto _ : state)
    {
        const auto before = heapBytesInUse();

        auto processor = std::make_unique<TAVOAPAudioProcessor>();
        fresh = heapBytesInUse() - before;

        processor->prepareToPlay (sampleRate, blockSize);
        prepared = heapBytesInUse() - before;

        processor->prepareDisplayRing();
        windowed = heapBytesInUse() - before;

        processor.reset();
    }

    state.counters["fresh_MB"] = megabytes (fresh);
    state.counters["prepared_MB"] = megabytes (prepared);
    state.counters["with_ring_MB"] = megabytes (windowed);
}

constexpr double idleSeconds = 5.0;

/** A session's drum tracks, each with an instance and no window: the message thread's CPU time
    and wake-ups while the message loop runs for a few seconds with nothing else to do. */
void idleSession (benchmark::State& state)
{
    warmUp();
    const auto instances = static_cast<int> (state.range (0));

    for (auto _ : state)
    {
        std::vector<std::unique_ptr<TAVOAPAudioProcessor>> session;

        for (int i = 0; i < instances; ++i)
        {
            session.push_back (std::make_unique<TAVOAPAudioProcessor>());
            session.back()->prepareToPlay (sampleRate, blockSize);

            // Hosts make their instances one by one, as tracks load.
            juce::Thread::sleep (7);
        }

        // The loop waits for its next message; a thread of its own ends it, so the figure holds
        // only the wake-ups the instances cause.
        std::atomic<bool> finished { false };

        std::thread clock ([&finished]
        {
            std::this_thread::sleep_for (std::chrono::duration<double> (idleSeconds));
            finished.store (true, std::memory_order_release);
            juce::MessageManager::callAsync ([] {});
        });

        tavo::bench::MessageThreadMeter meter;
        meter.runUntil (finished);
        clock.join();
        meter.report (state, idleSeconds);
    }
}

} // namespace

BENCHMARK (idleSession)->Name ("Instance/idle-message-thread")
    ->Arg (1)->Arg (30)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

BENCHMARK (constructAndPrepare)->Name ("Instance/construct-and-prepare/48000")
    ->UseManualTime()->Unit (benchmark::kMillisecond);

BENCHMARK (heldHeap)->Name ("Instance/heap/48000")
    ->Iterations (5)->Unit (benchmark::kMillisecond);
