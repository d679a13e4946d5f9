// Writes the seed corpora of the fuzz targets: documents the plug-in itself makes. Run once by hand
// (tavo_fuzz_make_corpus <folder>); its output is committed under tests/fuzz/corpus.
//
//   session_state  getStateInformation of an instance in several states
//   preset_file    factory presets as installed, and user presets as saved
//   learn_profile  a learned profile's element, and a saved preset that holds one
//   parse_value    the texts the value boxes show, and texts as a user types them

#include "MessagePump.h"
#include "TempHome.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
    namespace IDs = tavo::ParamIDs;

    // The same rate and block size as the fuzz targets prepare their processor with in
    // FuzzSupport.h.
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr double twoPi = 6.283185307179586;

    // Takes the value in the parameter's own units and converts it to 0..1 first, e.g. a threshold
    // of -36 dB becomes whatever fraction of the threshold range that is.
    void setRealValue (TAVOAPAudioProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void settle (TAVOAPAudioProcessor& processor)
    {
        // An edit made while dirty tracking is suppressed would not count as a change, so this
        // waits for the suppression to end, then lets the queued updates arrive.
        tavo::test::pumpUntil ([&] { return ! processor.isDirtyTrackingSuppressed(); }, 1000);
        tavo::test::pumpMessages (20);
    }

    juce::MemoryBlock sessionOf (TAVOAPAudioProcessor& processor)
    {
        juce::MemoryBlock state;
        // The bytes a host would store for the session, written out unchanged as a seed.
        processor.getStateInformation (state);
        return state;
    }

    void write (const juce::File& file, const void* data, size_t size)
    {
        // The parent folder is made first; any failure ends the run with status 1 rather than
        // leaving a corpus with a file missing.
        if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        {
            std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
            std::exit (1);
        }

        std::printf ("%s (%d bytes)\n", file.getFullPathName().toRawUTF8(), (int) size);
    }

    void write (const juce::File& file, const juce::MemoryBlock& block)    { write (file, block.getData(), block.getSize()); }
    // The text is written as its UTF-8 bytes without a terminating zero.
    void write (const juce::File& file, const juce::String& text)          { write (file, text.toRawUTF8(), text.getNumBytesAsUTF8()); }

    /** Decaying sine hits with a little noise, every `period` samples, as a drum close-mic gives. */
    void runHits (TAVOAPAudioProcessor& processor, double seconds, double hz, int period)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (3);
        // Whole blocks are always run, so 4.5 s at 48 kHz (216000 samples) becomes 844 blocks,
        // 216064 samples.
        const auto total = (int) (seconds * sampleRate);

        for (int start = 0; start < total; start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                // The phase is zero at sample 4800, so the first hit starts 0.1 s in. With a
                // period of 12000 samples, 4.5 s holds 18 hits.
                const auto t = (double) ((start + i + period - 4800) % period) / sampleRate;
                // Peak 0.5 with a 20 ms decay; both channels get the same sample.
                const auto hit = 0.5 * std::exp (-t / 0.02) * std::sin (twoPi * hz * t);
                const auto noise = 0.0003 * (random.nextDouble() * 2.0 - 1.0);
                buffer.setSample (0, i, (float) (hit + noise));
                buffer.setSample (1, i, (float) (hit + noise));
            }

            // Processed in place; only what the processor learns from it matters here.
            processor.processBlock (buffer, midi);
        }
    }

    /** A prepared processor that has learned the hits of the given mode. */
    std::unique_ptr<TAVOAPAudioProcessor> learnedProcessor (float mode, double hz)
    {
        auto processor = std::make_unique<TAVOAPAudioProcessor>();
        // The parameters are set before prepareToPlay, so the instance is prepared with them
        // already in place.
        setRealValue (*processor, IDs::mode, mode);
        setRealValue (*processor, IDs::mixing, 0.0f);
        setRealValue (*processor, IDs::threshold, -30.0f);
        setRealValue (*processor, IDs::reduction, -60.0f);
        processor->setLearnEnabled (true);
        processor->prepareToPlay (sampleRate, blockSize);
        // The start command is stored before any audio runs, so every hit of the run is offered
        // for learning.
        processor->learnCommand.store (learnCommandStart);
        runHits (*processor, 4.5, hz, 12000);
        settle (*processor);

        const auto status = processor->learnStatus.load();
        std::printf ("learned %d hits in mode %d\n", status.hits, status.profileMode);

        // Too few hits means the profile in the seeds would not be a learned one, so the run stops
        // with status 1.
        if (status.hits < LearnProfile::minHitsForScoring)
        {
            std::fprintf (stderr, "the learning run captured too few hits\n");
            std::exit (1);
        }

        return processor;
    }

    void makeSessions (const juce::File& folder)
    {
        {
            // Each block owns its own instance, which goes at the end of the block; the first seed
            // is a session of one never prepared.
            TAVOAPAudioProcessor processor;
            write (folder.getChildFile ("before-prepare.bin"), sessionOf (processor));

            processor.prepareToPlay (sampleRate, blockSize);
            write (folder.getChildFile ("default.bin"), sessionOf (processor));
            processor.releaseResources();
        }

        {
            // A holds an edited snare setting, B an edited kit setting and is active.
            TAVOAPAudioProcessor processor;
            processor.prepareToPlay (sampleRate, blockSize);
            setRealValue (processor, IDs::threshold, -36.0f);
            setRealValue (processor, IDs::hold, 75.0f);
            setRealValue (processor, IDs::mode, 2.0f);
            // Slot A gets a preset name and a baseline; the threshold changed after settling then
            // makes A differ from its baseline.
            processor.setSlotPresetAndBaseline (0, "Factory/Snare Super Tight", false, false, {});
            processor.captureSlotBaseline (0);
            settle (processor);
            setRealValue (processor, IDs::threshold, -37.0f);
            settle (processor);

            // From here the edits land in slot B, which stays active when the session is written.
            processor.switchToStateB();
            setRealValue (processor, IDs::threshold, -18.0f);
            setRealValue (processor, IDs::mixing, 0.0f);
            setRealValue (processor, IDs::scLpfFreq, 8000.0f);
            setRealValue (processor, IDs::tail, 420.0f);
            processor.setSlotPresetAndBaseline (1, "User/Kit B", false, true, {});
            processor.captureSlotBaseline (1);
            settle (processor);
            setRealValue (processor, IDs::scHpfFreq, 200.0f);
            settle (processor);

            // Bypass on and shortcuts off, so the seed holds these fields away from their
            // defaults.
            setRealValue (processor, IDs::bypass, 1.0f);
            processor.uiShortcutsEnabled = false;
            write (folder.getChildFile ("ab-edited-b-active.bin"), sessionOf (processor));
            processor.releaseResources();
        }

        {
            auto processor = learnedProcessor (1.0f, 60.0);
            write (folder.getChildFile ("learned-kick.bin"), sessionOf (*processor));
            processor->releaseResources();
        }
    }

    void makePresets (const juce::File& folder, const juce::File& profileFolder)
    {
        TAVOAPAudioProcessor processor;
        auto& presets = *processor.getPresetManager();

        for (const auto* name : { "Default", "Kick Natural Decay", "Snare Super Tight", "Toms Starting Point" })
        {
            // A factory name resolves to the file the instance installed under the temporary HOME.
            const auto file = presets.resolvePresetFile (juce::String ("Factory/") + name);
            juce::MemoryBlock content;

            if (! file.loadFileAsData (content))
            {
                std::fprintf (stderr, "no factory preset %s\n", name);
                std::exit (1);
            }

            // Spaces become dashes, e.g. "Kick Natural Decay" gives
            // factory-Kick-Natural-Decay.zor.
            write (folder.getChildFile ("factory-" + juce::String (name).replaceCharacter (' ', '-') + ".zor"), content);
        }

        setRealValue (processor, IDs::threshold, -41.5f);
        setRealValue (processor, IDs::debleed, 80.0f);
        setRealValue (processor, IDs::mode, 3.0f);
        // Writes the current parameters as a user preset, which is then read back from the file it
        // went to.
        presets.writeUserPresetFile ("Edited Toms");
        write (folder.getChildFile ("user-edited.zor"),
               presets.resolvePresetFile ("User/Edited Toms").loadFileAsString());

        // A second instance with a learned profile; its preset goes into both corpora, since it is
        // a preset file and also holds a profile element.
        auto learned = learnedProcessor (1.0f, 60.0);
        auto& learnedPresets = *learned->getPresetManager();
        learnedPresets.writeUserPresetFile ("Learned Kick");
        const auto withProfile = learnedPresets.resolvePresetFile ("User/Learned Kick").loadFileAsString();
        write (folder.getChildFile ("user-learned-kick.zor"), withProfile);
        write (profileFolder.getChildFile ("preset-with-profile.xml"), withProfile);

        // The profile element alone, as the session and slot states carry it.
        if (const auto xml = juce::parseXML (withProfile))
            if (const auto* profile = xml->getChildByName (learnProfileTag))
                write (profileFolder.getChildFile ("learned-kick.xml"), profile->toString());

        // The profile an instance that has learned nothing writes.
        write (profileFolder.getChildFile ("empty.xml"), createLearnProfileXml ({})->toString());

        learned->releaseResources();
    }

    void makeValueTexts (const juce::File& folder)
    {
        TAVOAPAudioProcessor processor;
        juce::StringArray texts;

        // What the boxes show (the parameters' own value-to-text) at a few points of their travel.
        for (const auto* id : { IDs::threshold, IDs::tail, IDs::reduction, IDs::scLpfFreq, IDs::mode, IDs::mixing })
            texts.addIfNotAlreadyThere (processor.apvts.getParameter (id)->getText (0.37f, 0));

        // What users type.
        texts.addArray ({ "-40.0 dB", "12 ms", "50 %", "1.2 kHz", "0.5s", "+6dB", "-.5", "1e3" });

        // Numbered from value-00.txt, one file for each of the (at most 14) texts.
        for (int i = 0; i < texts.size(); ++i)
            write (folder.getChildFile (juce::String::formatted ("value-%02d.txt", i)), texts[i]);
    }
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        // Exits with status 2 on wrong usage, apart from status 1 on a failed write or learning
        // run.
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }

    // HOME points at a temporary folder before JUCE starts, so the presets the instances install
    // never touch the real home.
    const tavo::test::TempHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    // A relative folder is taken from the current working directory.
    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    // Each corpus goes in its own subfolder; the learn_profile files come out of the preset step.
    makeSessions (root.getChildFile ("session_state"));
    makePresets (root.getChildFile ("preset_file"), root.getChildFile ("learn_profile"));
    makeValueTexts (root.getChildFile ("parse_value"));
    return 0;
}
