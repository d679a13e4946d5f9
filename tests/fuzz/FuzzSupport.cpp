#include "FuzzSupport.h"
#include "MessagePump.h"
#include "TempHome.h"
#include "processor/state/StateXml.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tavo::fuzz
{

namespace
{
    /** The temporary HOME is made before JUCE starts and removed after JUCE has shut down; the
        processor goes before JUCE does. */
    struct Process
    {
        tavo::test::TempHome home;
        juce::ScopedJuceInitialiser_GUI juce;
        std::unique_ptr<TAVOAPAudioProcessor> processor;
        juce::MemoryBlock freshState;
    };

    Process* process = nullptr;

    constexpr double twoPi = 6.283185307179586;

    juce::MemoryBlock sessionOf (TAVOAPAudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    void shutDown()
    {
        delete process;
        process = nullptr;
    }
} // namespace

void fail (const char* condition, const char* file, int line)
{
    std::fprintf (stderr, "\n==TAVO fuzz check failed: %s (%s:%d)\n", condition, file, line);
    std::fflush (stderr);
    std::abort();
}

void initialiseProcess()
{
    if (process != nullptr)
        return;

    process = new Process();

    auto& processor = *(process->processor = std::make_unique<TAVOAPAudioProcessor>());
    processor.setLearnEnabled (true);
    processor.prepareToPlay (sampleRate, blockSize);
    pumpMessages();
    process->freshState = sessionOf (processor);

    // One round of what the targets do makes JUCE create its own function-local statics now.
    // They are destroyed at exit in the reverse order of their creation, so JUCE, whose shutdown
    // still uses them, must be shut down by a handler registered after they exist.
    runAudio (processor, 2);
    restoreFreshState();
    std::atexit (shutDown);
}

TAVOAPAudioProcessor& processorUnderTest()
{
    initialiseProcess();
    return *process->processor;
}

void restoreFreshState()
{
    auto& processor = processorUnderTest();
    const auto& fresh = process->freshState;

    processor.setStateInformation (fresh.getData(), (int) fresh.getSize());

    // A session leaves "Bypass" as it was, and the 200 ms after a baseline is taken would hide
    // the next input's parameter changes from the modification tracking.
    if (auto* bypass = processor.apvts.getParameter (tavo::ParamIDs::bypass))
        bypass->setValueNotifyingHost (0.0f);

    processor.dirtySuppressUntilMs = 0;
    processor.releaseResources();
    processor.prepareToPlay (sampleRate, blockSize);
    pumpMessages();

    TAVO_FUZZ_CHECK (sessionOf (processor) == fresh);
    checkParameters (processor);
}

void pumpMessages()
{
    // The message queue of a processor holds at most a few pending updates: this ends quickly.
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

void checkParameters (TAVOAPAudioProcessor& processor)
{
    TAVO_FUZZ_CHECK (processor.apvts.state.hasType (juce::Identifier ("TAVOParams")));

    for (const auto* id : tavo::rawParamOrder)
    {
        auto* parameter = processor.apvts.getParameter (id);
        const auto* raw = processor.apvts.getRawParameterValue (id);
        TAVO_FUZZ_CHECK (parameter != nullptr && raw != nullptr);

        const auto value = raw->load();
        const auto& range = parameter->getNormalisableRange();
        TAVO_FUZZ_CHECK (std::isfinite (value));
        TAVO_FUZZ_CHECK (value >= range.start && value <= range.end);

        const auto normalised = parameter->getValue();
        TAVO_FUZZ_CHECK (normalised >= 0.0f && normalised <= 1.0f);
    }
}

void checkLearnStatus (const TAVOAPAudioProcessor& processor)
{
    const auto status = processor.learnStatus.load();
    TAVO_FUZZ_CHECK (status.hits >= 0 && status.hits <= LearnProfile::maxHits);
    TAVO_FUZZ_CHECK (status.confidencePercent >= 0.0f && status.confidencePercent <= 100.0f);
}

juce::MemoryBlock checkedSessionState (TAVOAPAudioProcessor& processor)
{
    const auto state = sessionOf (processor);

    // What the plug-in writes, it must read back: a saved session that it refused would be lost.
    const auto xml = tavo::parseBinaryStateXml (state, tavo::maxSessionStateBytes);
    TAVO_FUZZ_CHECK (xml != nullptr);
    TAVO_FUZZ_CHECK (xml->hasTagName ("TAVOStateV3_RESET"));

    for (int slot = 0; slot < 2; ++slot)
        for (int i = 0; i < tavo::numTrackedParams; ++i)
            TAVO_FUZZ_CHECK (std::isfinite (processor.getSlotBaselineValue (slot, i)));

    return state;
}

void runAudio (TAVOAPAudioProcessor& processor, int numBlocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (7);
    constexpr int hitPeriod = 4 * blockSize;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto n = block * blockSize + i;
            const auto t = (double) (n % hitPeriod) / sampleRate;
            const auto hit = 0.6 * std::exp (-t / 0.02) * std::sin (twoPi * 60.0 * t);
            const auto noise = 0.001 * (random.nextDouble() * 2.0 - 1.0);

            buffer.setSample (0, i, (float) (hit + noise));
            buffer.setSample (1, i, (float) (0.8 * hit - noise));
        }

        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                TAVO_FUZZ_CHECK (std::isfinite (buffer.getSample (channel, i)));
    }
}

void checkAcceptedInput (TAVOAPAudioProcessor& processor)
{
    checkParameters (processor);
    checkLearnStatus (processor);
    checkedSessionState (processor);

    runAudio (processor, 3);
    checkLearnStatus (processor);
    pumpMessages();
}

} // namespace tavo::fuzz
