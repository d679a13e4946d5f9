// A stress test of the processor used from every thread a host and the editor use it from at the
// same time. Built into every build, it checks that the processor comes out of it consistent; built
// with ThreadSanitizer it is the race detector's workload.
//
// Threads and what they do, as in a real session:
//   audio      prepared processBlock calls with drum bursts at varying block sizes, some blocks
//              through processBlockBypassed, some host automation in between (as a host that
//              delivers automation in its process call), and the LV2 wrapper's latency read;
//   automation gestures over all 14 parameters from a host thread;
//   host state getStateInformation and setStateInformation with real documents, as hosts do from
//              their own threads (autosave, undo, session loading);
//   main       the message thread: it delivers JUCE's messages and makes every call the editor
//              makes (slider attachments, tuning, A/B slots, learn commands, presets, the display
//              ring and the flags the editor shows); the editor only ever runs there.
//
// TAVO_CONCURRENCY_SECONDS sets how long the threads run (default 3).

#include <gtest/gtest.h>

#include "MessagePump.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;
namespace IDs = tavo::ParamIDs;

constexpr int numSlots = 2;
constexpr int largestBlock = 40000;     // above the engine's chunk size, so processBlock splits it

double stressSeconds()
{
    if (const auto* text = std::getenv ("TAVO_CONCURRENCY_SECONDS"))
    {
        const auto seconds = std::atof (text);

        if (std::isfinite (seconds) && seconds > 0.0)
            return seconds;
    }

    return 3.0;
}

//==============================================================================
/** Aborts the process when the test has not finished in time: a thread is stuck, and a stuck test
    must fail rather than hang the run. */
class Watchdog
{
public:
    explicit Watchdog (std::chrono::seconds limit)
        : thread ([this, limit]
          {
              std::unique_lock lock (mutex);

              if (! finishedCondition.wait_for (lock, limit, [this] { return finished; }))
              {
                  std::fprintf (stderr, "Concurrency test still running after %lld s: a thread is stuck.\n",
                                (long long) limit.count());
                  std::fflush (stderr);
                  std::abort();
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            const std::scoped_lock lock (mutex);
            finished = true;
        }

        finishedCondition.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finishedCondition;
    bool finished = false;
    std::thread thread;
};

//==============================================================================
/** Stereo drums with bleed: decaying noisy hits with a low body at irregular intervals over
    quiet noise, so the gate opens and closes all the time. */
class DrumSource
{
public:
    explicit DrumSource (juce::int64 seed) : random (seed) {}

    void setSampleRate (double newRate)     { fs = newRate; }

    void render (juce::AudioBuffer<float>& buffer, int numSamples)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);

        for (int i = 0; i < numSamples; ++i)
        {
            if (--untilNextHit <= 0)
            {
                envelope = 0.3f + 0.7f * random.nextFloat();
                phase = 0.0;
                bodyHz = 50.0 + 250.0 * random.nextDouble();
                untilNextHit = (int) (fs * (0.08 + 0.3 * random.nextDouble()));
            }

            const auto noise = 2.0f * random.nextFloat() - 1.0f;
            const auto body = (float) std::sin (phase);
            phase += juce::MathConstants<double>::twoPi * bodyHz / fs;
            const auto hit = envelope * (0.6f * noise + 0.8f * body);
            envelope *= decayPerSample();

            const auto bleed = 0.003f * (2.0f * random.nextFloat() - 1.0f);
            left[i] = hit + bleed;
            right[i] = 0.8f * hit - bleed;
        }
    }

private:
    float decayPerSample() const     { return (float) std::exp (-1.0 / (0.04 * fs)); }

    juce::Random random;
    double fs = 48000.0;
    double phase = 0.0, bodyHz = 100.0;
    float envelope = 0.0f;
    int untilNextHit = 0;
};

//==============================================================================
/** What a host's wrapper sees of the processor through its listener: counted only. */
struct HostListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override   { ++parameterChanges; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override   { ++processorChanges; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override   {}

    std::atomic<int> parameterChanges { 0 }, processorChanges { 0 }, gestures { 0 };
};

/** The editor's refresh listener. Message thread only. */
struct RefreshCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { ++refreshes; }

    int refreshes = 0;
};

/** Takes the display records the way the waveform view does (one reader, on the message thread)
    and checks each one. */
struct DisplayReader
{
    void take (DisplayRecordFifo& fifo)
    {
        for (;;)
        {
            const auto ready = readDisplayRecords (fifo, scratch.data(), (int) scratch.size());

            for (int k = 0; k < ready; ++k)
            {
                const auto& record = scratch[(size_t) k];
                const auto flagsValid = record.flags == DisplayRecord::inputValid
                                     || record.flags == (DisplayRecord::inputValid | DisplayRecord::detectorValid);

                if (! flagsValid || ! std::isfinite (record.input) || ! std::isfinite (record.detector) || record.detector < 0.0f)
                    ++badRecords;
            }

            taken += ready;

            if (ready < (int) scratch.size())
                return;
        }
    }

    std::vector<DisplayRecord> scratch = std::vector<DisplayRecord> (8192);
    juce::int64 taken = 0;
    juce::int64 badRecords = 0;
};

/** A normalised value for a parameter: anywhere for the continuous ones, mostly "off" for Bypass
    so that the engine runs most of the time. */
float randomValueFor (const juce::RangedAudioParameter& parameter, juce::Random& random)
{
    if (parameter.paramID == IDs::bypass)
        return random.nextInt (5) == 0 ? 1.0f : 0.0f;

    return random.nextFloat();
}

/** Session documents of processors other than the one under test, so that restoring one changes
    parameters, paths, flags and the active slot. */
std::vector<juce::MemoryBlock> makeForeignSessions()
{
    std::vector<juce::MemoryBlock> sessions;
    TAVOAPAudioProcessor donor;
    donor.prepareToPlay (44100.0, 512);

    auto* presets = donor.getPresetManager();
    const auto load = [&] (const char* path)
    {
        if (presets != nullptr)
            presets->loadPresetFile (presets->resolvePresetFile (path));
    };

    const auto set = [&] (const char* id, float value)
    {
        auto* parameter = donor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };

    const auto save = [&]
    {
        tavo::test::pumpMessages (10);
        juce::MemoryBlock block;
        donor.getStateInformation (block);
        sessions.push_back (block);
    };

    load ("Factory/Snare Super Tight");
    donor.captureSlotBaseline (0);
    set (IDs::threshold, -30.0f);
    save();

    donor.switchToStateB();
    load ("Factory/Kick Natural Decay");
    set (IDs::mixing, 1.0f);
    set (IDs::mode, 3.0f);
    save();

    donor.setStateInformation (sessions.front().getData(), (int) sessions.front().getSize());
    load ("Factory/Toms Starting Point");
    set (IDs::hold, 120.0f);
    save();

    donor.releaseResources();
    return sessions;
}

//==============================================================================
class ConcurrencyStress
{
public:
    ConcurrencyStress()
        : foreignSessions (makeForeignSessions())
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                parameters.push_back (ranged);

        processor.addListener (&hostListener);
        processor.addChangeListener (&refreshCounter);
        processor.prepareToPlay (sampleRate.load(), 512);

        // The editor: its slider attachments and the display feed it turns on. Its ring is made
        // only once the audio runs (see openWindowWhileTheAudioRuns), so the engine first finds
        // the feed on without a ring.
        for (auto* parameter : parameters)
            attachments.push_back (std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float) { ++sliderUpdates; }));

        for (auto& attachment : attachments)
            attachment->sendInitialUpdate();

        processor.noteEditorOpened();

        if (auto* presets = processor.getPresetManager())
            presetPaths = presets->listPresetFiles();

        {
            juce::MemoryBlock own;
            processor.getStateInformation (own);
            const std::scoped_lock lock (sessionsMutex);
            recentSessions.push_back (own);
        }
    }

    ~ConcurrencyStress()
    {
        processor.noteEditorClosed();
        attachments.clear();
        processor.removeChangeListener (&refreshCounter);
        processor.removeListener (&hostListener);
        processor.releaseResources();
    }

    void run (double seconds)
    {
        std::vector<std::thread> threads;
        threads.emplace_back ([this] { audioThread (11); });
        threads.emplace_back ([this] { automationThread (22); });
        threads.emplace_back ([this] { hostStateThread (33, true); });
        threads.emplace_back ([this] { hostStateThread (44, false); });

        messageThread (55, seconds);

        stop = true;

        for (auto& thread : threads)
            thread.join();

        // Whatever the threads posted last is delivered, as the message thread would.
        tavo::test::pumpMessages (300);
        displayReader.take (processor.displayFifo);
    }

    //==============================================================================
    TAVOAPAudioProcessor processor;
    std::vector<juce::RangedAudioParameter*> parameters;

    HostListener hostListener;
    RefreshCounter refreshCounter;
    DisplayReader displayReader;

    std::atomic<juce::int64> audioBlocks { 0 }, bypassedBlocks { 0 }, nonFiniteSamples { 0 };
    std::atomic<int> emptyStates { 0 }, restores { 0 }, gestures { 0 };
    int editorActions = 0, prepares = 0, presetLoads = 0, presetSaves = 0, failedSaves = 0;
    int recordsBeforeTheRing = -1;
    int sliderUpdates = 0;
    std::atomic<double> sampleRate { 48000.0 };

private:
    //==============================================================================
    void audioThread (juce::int64 seed)
    {
        juce::Random random (seed);
        DrumSource source (seed);
        source.setSampleRate (sampleRate.load());

        juce::AudioBuffer<float> storage (2, largestBlock);
        juce::MidiBuffer midi;
        static constexpr int blockSizes[] { 1, 32, 64, 100, 128, 256, 441, 512, 1024, 4096 };

        while (! stop.load())
        {
            if (pauseRequested.load())
            {
                paused = true;

                while (pauseRequested.load() && ! stop.load())
                    std::this_thread::sleep_for (200us);

                source.setSampleRate (sampleRate.load());
                paused = false;
                continue;
            }

            const auto n = random.nextInt (200) == 0 ? largestBlock
                                                     : blockSizes[random.nextInt ((int) std::size (blockSizes))];
            source.render (storage, n);
            juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, n);

            // Automation a host delivers with the block.
            if (random.nextInt (8) == 0)
            {
                auto* parameter = parameters[(size_t) random.nextInt ((int) parameters.size())];
                parameter->setValueNotifyingHost (randomValueFor (*parameter, random));
            }

            if (random.nextInt (16) == 0)
            {
                processor.processBlockBypassed (block, midi);
                ++bypassedBlocks;
            }
            else
            {
                processor.processBlock (block, midi);
            }

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    if (! std::isfinite (block.getSample (c, i)))
                        ++nonFiniteSamples;

            // The LV2 wrapper reports the latency on its output port from within its run call.
            reportedLatency.store (processor.getLatencySamples(), std::memory_order_relaxed);
            ++audioBlocks;
        }
    }

    void automationThread (juce::int64 seed)
    {
        juce::Random random (seed);

        while (! stop.load())
        {
            auto* parameter = parameters[(size_t) random.nextInt ((int) parameters.size())];
            parameter->beginChangeGesture();

            for (int moves = 1 + random.nextInt (4); --moves >= 0;)
                parameter->setValueNotifyingHost (randomValueFor (*parameter, random));

            parameter->endChangeGesture();
            ++gestures;
            std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (1000)));
        }
    }

    void hostStateThread (juce::int64 seed, bool restoresSessions)
    {
        juce::Random random (seed);

        while (! stop.load())
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);

            if (saved.isEmpty())
                ++emptyStates;

            (void) processor.getTailLengthSeconds();

            {
                const std::scoped_lock lock (sessionsMutex);
                recentSessions.push_back (saved);

                if (recentSessions.size() > 8)
                    recentSessions.erase (recentSessions.begin());
            }

            if (restoresSessions && random.nextInt (3) == 0)
            {
                juce::MemoryBlock session;

                if (random.nextBool())
                {
                    session = foreignSessions[(size_t) random.nextInt ((int) foreignSessions.size())];
                }
                else
                {
                    const std::scoped_lock lock (sessionsMutex);
                    session = recentSessions[(size_t) random.nextInt ((int) recentSessions.size())];
                }

                processor.setStateInformation (session.getData(), (int) session.getSize());
                ++restores;
            }

            std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (3000)));
        }
    }

    //==============================================================================
    void messageThread (juce::int64 seed, double seconds)
    {
        juce::Random random (seed);
        const auto start = std::chrono::steady_clock::now();
        const auto duration = std::chrono::duration<double> (seconds);
        int preparesDone = 0;

        openWindowWhileTheAudioRuns();

        for (;;)
        {
            const auto elapsed = std::chrono::steady_clock::now() - start;

            // The host stops the audio twice during the run and prepares again at another rate.
            if (preparesDone < 2 && elapsed >= duration * (preparesDone + 1) / 3.0)
            {
                prepareAgain (preparesDone == 0 ? 96000.0 : 44100.0, preparesDone == 0 ? 256 : 2048);
                ++preparesDone;
                continue;
            }

            if (elapsed >= duration)
                break;

            tavo::test::pumpMessages (1);
            displayReader.take (processor.displayFifo);
            readWhatTheEditorShows();
            editorAction (random);
            ++editorActions;
        }
    }

    /** The window's ring is made on this thread while the audio thread is processing, and handed
        to the engine, which has skipped the feed until then. */
    void openWindowWhileTheAudioRuns()
    {
        if (! tavo::test::pumpUntil ([this] { return audioBlocks.load() >= 50; }, 10000))
            ADD_FAILURE() << "the audio thread did not start";

        recordsBeforeTheRing = processor.displayFifo.writeIndex.load();
        processor.prepareDisplayRing();
    }

    void prepareAgain (double newRate, int blockSize)
    {
        pauseRequested = true;

        if (! tavo::test::pumpUntil ([this] { return paused.load(); }, 10000))
        {
            ADD_FAILURE() << "the audio thread did not stop for a prepare";
            pauseRequested = false;
            return;
        }

        processor.releaseResources();
        sampleRate = newRate;
        processor.prepareToPlay (newRate, blockSize);
        ++prepares;

        pauseRequested = false;
        tavo::test::pumpUntil ([this] { return ! paused.load(); }, 10000);
    }

    void readWhatTheEditorShows()
    {
        auto sink = processor.getRequestedLatency() + processor.getLatencySamples();

        for (int slot = 0; slot < numSlots; ++slot)
        {
            sink += processor.isSlotDirty (slot) ? 1 : 0;
            sink += processor.hasSlotBaseline (slot) ? 1 : 0;
            sink += processor.getSlotPresetPath (slot).length();
            sink += (int) processor.getSlotBaselineValue (slot, slot * 5);
        }

        const auto status = processor.learnStatus.load();
        sink += status.hits + (status.learning ? 1 : 0);
        sink += processor.getIsStateA() ? 1 : 0;
        sink += processor.isDirtyTrackingSuppressed() ? 1 : 0;
        sink += (int) processor.getWThick() + (int) processor.getGraphSpd() + processor.tuning.graphMode.load();
        editorReadSink += sink;
    }

    void editorAction (juce::Random& random)
    {
        switch (random.nextInt (20))
        {
            case 0: case 1: case 2: case 3: case 4:     dragSlider (random); break;
            case 5: case 6: case 7:                     moveTuning (random); break;
            case 8:     processor.debleedLiveMode.store (random.nextBool()); break;
            case 9:     random.nextBool() ? processor.switchToStateA() : processor.switchToStateB(); break;
            case 10:    processor.copySlotState (random.nextInt (numSlots), random.nextInt (numSlots)); break;
            case 11:    processor.resetSlotToDefault (random.nextInt (numSlots)); break;
            case 12:    processor.learnCommand.store (1 + random.nextInt (3)); break;
            case 13:    processor.setLearnEnabled (random.nextBool()); break;
            case 14:    loadPreset (random); break;
            case 15:    savePreset (random); break;
            case 16:    copyAndPasteSlot (random); break;
            case 17:
            {
                // Hosts save the session from the message thread too.
                juce::MemoryBlock saved;
                processor.getStateInformation (saved);
                break;
            }
            case 18:
                // The editor is closed and opened again; it finds the ring made.
                processor.noteEditorClosed();
                processor.prepareDisplayRing();
                processor.noteEditorOpened();
                break;
            default:
                processor.setGraphMode (1 + random.nextInt (2));
                processor.captureSlotBaseline (processor.getIsStateA() ? 0 : 1);
                break;
        }
    }

    void dragSlider (juce::Random& random)
    {
        const auto index = (size_t) random.nextInt ((int) attachments.size());
        auto& attachment = *attachments[index];
        const auto& range = parameters[index]->getNormalisableRange();

        if (random.nextBool())
        {
            attachment.setValueAsCompleteGesture (range.convertFrom0to1 (randomValueFor (*parameters[index], random)));
            return;
        }

        attachment.beginGesture();

        for (int moves = 1 + random.nextInt (3); --moves >= 0;)
            attachment.setValueAsPartOfGesture (range.convertFrom0to1 (randomValueFor (*parameters[index], random)));

        attachment.endGesture();
    }

    void moveTuning (juce::Random& random)
    {
        const auto field = (TuningFloat) random.nextInt (TuningTable::numFloatFields);
        const auto& spec = TuningTable::getSpec (field);
        const auto span = spec.maximum - spec.minimum;

        // A little beyond both ends, as typed values can be.
        processor.setTuningValue (field, spec.minimum - 0.1f * span + 1.2f * span * random.nextFloat());

        switch (random.nextInt (4))
        {
            case 0:  processor.setRelMs (1.0f + 299.0f * random.nextFloat()); break;
            case 1:  processor.setCutHz (250.0f + 5750.0f * random.nextFloat()); break;
            case 2:  processor.setInfluence (200.0f * random.nextFloat()); break;
            default: processor.setKBdHz (35.0f + 85.0f * random.nextFloat()); break;
        }
    }

    void loadPreset (juce::Random& random)
    {
        auto* presets = processor.getPresetManager();

        if (presets == nullptr || presetPaths.isEmpty())
            return;

        const auto path = presetPaths[random.nextInt (presetPaths.size())];

        if (! presets->loadPresetFile (presets->resolvePresetFile (path)))
            return;

        ++presetLoads;

        // The slot now holds what it was loaded with.
        std::vector<float> values;

        for (const auto* id : tavo::trackedParamOrder)
            values.push_back (processor.apvts.getParameter (id)->getValue());

        const auto slot = processor.getIsStateA() ? 0 : 1;
        processor.setSlotPresetAndBaseline (slot, path, false, true, values);
        processor.captureSlotBaseline (slot);
    }

    void savePreset (juce::Random& random)
    {
        auto* presets = processor.getPresetManager();

        if (presets == nullptr)
            return;

        juce::String path;

        if (presets->saveUserPreset ("Stress " + juce::String (random.nextInt (3)), path).wasOk())
        {
            ++presetSaves;
            processor.setSlotPresetAndBaseline (processor.getIsStateA() ? 0 : 1, path, false, false, {});
            presetPaths = presets->listPresetFiles();
        }
        else
        {
            ++failedSaves;
        }
    }

    void copyAndPasteSlot (juce::Random& random)
    {
        const auto from = random.nextInt (numSlots);
        juce::MemoryBlock blob;

        if (processor.getSlotStateBlob (from, blob))
            processor.setSlotStateBlob (random.nextInt (numSlots), blob);
    }

    //==============================================================================
    std::vector<juce::MemoryBlock> foreignSessions;
    std::vector<juce::MemoryBlock> recentSessions;     // under sessionsMutex
    std::mutex sessionsMutex;

    std::vector<std::unique_ptr<juce::ParameterAttachment>> attachments;
    juce::StringArray presetPaths;

    std::atomic<bool> stop { false }, pauseRequested { false }, paused { false };
    std::atomic<int> reportedLatency { 0 };
    juce::int64 editorReadSink = 0;
};

//==============================================================================
void expectParametersInRange (TAVOAPAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);

        const auto normalised = ranged->getValue();
        EXPECT_TRUE (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f)
            << ranged->paramID << " " << normalised;

        const auto& range = ranged->getNormalisableRange();
        const auto raw = processor.apvts.getRawParameterValue (ranged->paramID)->load();
        EXPECT_TRUE (std::isfinite (raw) && raw >= range.start && raw <= range.end)
            << ranged->paramID << " " << raw;
    }
}

void expectTuningInRange (const TAVOAPAudioProcessor& processor)
{
    for (int i = 0; i < TuningTable::numFloatFields; ++i)
    {
        const auto& spec = TuningTable::getSpec ((TuningFloat) i);
        const auto value = processor.tuning.get ((TuningFloat) i);
        EXPECT_TRUE (value >= spec.minimum && value <= spec.maximum) << spec.name << " " << value;
    }

    const auto graphMode = processor.tuning.graphMode.load();
    EXPECT_TRUE (graphMode == 1 || graphMode == 2) << graphMode;
}

/** The session document as text, so that a difference shows where it is. */
std::string saveSession (TAVOAPAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    return xml != nullptr ? xml->toString().toStdString() : std::string();
}

void restoreSession (TAVOAPAudioProcessor& processor, const std::string& text)
{
    const auto xml = juce::parseXML (juce::String (text));
    ASSERT_NE (xml, nullptr);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

/** Processes half a second of drums; returns the number of samples that are not finite and the
    output's peak. */
std::pair<int, float> processDrums (TAVOAPAudioProcessor& processor, double rate)
{
    DrumSource source (99);
    source.setSampleRate (rate);
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    int nonFinite = 0;
    float peak = 0.0f;

    for (int done = 0; done < (int) (rate / 2); done += block.getNumSamples())
    {
        source.render (block, block.getNumSamples());
        processor.processBlock (block, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto sample = block.getSample (c, i);
                nonFinite += std::isfinite (sample) ? 0 : 1;
                peak = std::max (peak, std::isfinite (sample) ? std::abs (sample) : 0.0f);
            }
    }

    return { nonFinite, peak };
}

//==============================================================================
TEST (ConcurrencyStress, EveryThreadAtOnceLeavesTheProcessorConsistent)
{
    const auto seconds = stressSeconds();
    const Watchdog watchdog (std::chrono::seconds ((long long) std::ceil (seconds) + 240));

    ConcurrencyStress stress;
    stress.run (seconds);
    auto& processor = stress.processor;

    std::printf ("%.1f s: %lld audio blocks (%lld bypassed), %d automation gestures, %d session restores, "
                 "%d editor actions, %d preset loads, %d preset saves, %lld display records, %d refreshes\n",
                 seconds, (long long) stress.audioBlocks.load(), (long long) stress.bypassedBlocks.load(),
                 stress.gestures.load(), stress.restores.load(), stress.editorActions, stress.presetLoads,
                 stress.presetSaves, (long long) stress.displayReader.taken, stress.refreshCounter.refreshes);

    // Every thread got its work done; none of them was stuck behind another.
    EXPECT_GT (stress.audioBlocks.load(), 100);
    EXPECT_GT (stress.bypassedBlocks.load(), 0);
    EXPECT_GT (stress.gestures.load(), 10);
    EXPECT_GT (stress.restores.load(), 0);
    EXPECT_GT (stress.editorActions, 50);
    EXPECT_EQ (stress.prepares, 2);
    EXPECT_GT (stress.presetLoads, 0);
    EXPECT_GT (stress.presetSaves, 0);
    EXPECT_EQ (stress.failedSaves, 0);
    EXPECT_EQ (stress.emptyStates.load(), 0);

    // What the host and the editor were told arrived.
    EXPECT_GT (stress.hostListener.parameterChanges.load(), 0);
    EXPECT_GT (stress.hostListener.gestures.load(), 0);
    EXPECT_GT (stress.hostListener.processorChanges.load(), 0) << "no latency change reached the host";
    EXPECT_GT (stress.refreshCounter.refreshes, 0);
    EXPECT_GT (stress.sliderUpdates, 0);

    // The audio was finite throughout, and so was every record the waveform view took.
    EXPECT_EQ (stress.nonFiniteSamples.load(), 0);
    EXPECT_EQ (stress.recordsBeforeTheRing, 0) << "the engine wrote records before the ring was made";
    EXPECT_GT (stress.displayReader.taken, 0);
    EXPECT_EQ (stress.displayReader.badRecords, 0);

    expectParametersInRange (processor);
    expectTuningInRange (processor);

    // Once everything is delivered, the host knows the latency the engine asked for.
    EXPECT_EQ (processor.getLatencySamples(), processor.getRequestedLatency());

    const auto status = processor.learnStatus.load();
    EXPECT_GE (status.hits, 0);
    EXPECT_TRUE (status.confidencePercent >= 0.0f && status.confidencePercent <= 100.0f) << status.confidencePercent;
    EXPECT_TRUE (std::isfinite (status.learnSeconds) && status.learnSeconds >= 0.0f) << status.learnSeconds;

    for (int slot = 0; slot < numSlots; ++slot)
    {
        juce::MemoryBlock blob;
        EXPECT_TRUE (processor.getSlotStateBlob (slot, blob)) << "slot " << slot;
    }

    // The session still round-trips, into this instance and into a new one. Changes made within
    // 200 ms of a baseline capture do not mark the slot by design, and the automation made plenty;
    // the active slot's flag is settled on its values first, as a new instance judges it on them.
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return ! processor.isDirtyTrackingSuppressed(); }, 2000));
    processor.updateDirtyFlag (processor.getIsStateA() ? 0 : 1);
    const auto session = saveSession (processor);
    ASSERT_FALSE (session.empty());

    restoreSession (processor, session);
    tavo::test::pumpMessages (50);
    EXPECT_EQ (saveSession (processor), session);

    TAVOAPAudioProcessor restored;
    restored.prepareToPlay (stress.sampleRate.load(), 256);
    restoreSession (restored, session);
    tavo::test::pumpMessages (50);
    EXPECT_EQ (saveSession (restored), session);
    restored.releaseResources();

    // And the engine still runs: finite output, the hits come through.
    const auto [nonFinite, peak] = processDrums (processor, stress.sampleRate.load());
    EXPECT_EQ (nonFinite, 0);
    EXPECT_GT (peak, 0.0f);
}

} // namespace
