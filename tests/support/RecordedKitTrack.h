#pragma once

// A close-miked snare track with the rest of the kit bleeding in, laid from recorded drum samples:
// the multi-velocity kick, snare, tom and hi-hat hits of the stereo kit in Debian's
// hydrogen-drumkits package (24-bit WAV at 48 kHz), which scripts/setup.sh installs. The snare
// plays its backbeat and ghost notes at full level; kick, toms and hi-hat come in 14 to 30 dB
// lower, as they reach a snare microphone. Nothing is random from one run to the next.

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tavo::test
{

class RecordedKitTrack
{
public:
    /** The kit's folder, as the package installs it. */
    static juce::File kitFolder()
    {
        return juce::File ("/usr/share/hydrogen/data/drumkits/ForzeeStereo");
    }

    /** Lays the track at a sample rate with one or two channels (mono takes the samples' left
        channel). On failure the channels are empty and error() says what is missing. */
    RecordedKitTrack (double sampleRate, int numChannels, double seconds)
        : fs (sampleRate)
    {
        channels.assign ((size_t) numChannels, std::vector<float> ((size_t) (seconds * fs), 0.0f));

        if (! lay())
            channels.clear();
    }

    bool isValid() const                                { return errorText.empty(); }
    const std::string& error() const                    { return errorText; }
    const std::vector<std::vector<float>>& get() const  { return channels; }

private:
    /** A groove of snare backbeats and ghost notes, kick, hi-hat eighths and tom fills. */
    bool lay()
    {
        juce::Random random (38);
        const auto beat = 0.5 * fs;     // 120 beats a minute, in eighths
        const auto length = (int) channels.front().size();
        auto eighth = 0;

        for (auto position = 0.15 * fs; position < length; position += 0.5 * beat, ++eighth)
        {
            // A few milliseconds of human timing, so that hits fall anywhere in a host's block.
            const auto at = [&] (double offset) { return (int) (position + offset + (random.nextDouble() - 0.5) * 0.008 * fs); };
            const auto layer = [&] (int lowest, int highest) { return lowest + random.nextInt (highest - lowest + 1); };
            const auto inBar = eighth % 8;

            if (! add ("HiHatClosed", layer (1, 4), -14.0 + 3.0 * random.nextDouble(), at (0.0)))
                return false;

            if ((inBar == 0 || inBar == 3 || (inBar == 5 && eighth % 16 == 13))
                && ! add ("Kick", layer (2, 4), -16.0 + 2.0 * random.nextDouble(), at (0.0)))
                return false;

            if (inBar == 2 || inBar == 6)
            {
                if (! add ("Snare", layer (3, 4), -1.0 - 2.0 * random.nextDouble(), at (0.0)))
                    return false;
            }
            else if ((inBar == 5 || inBar == 7) && random.nextInt (3) == 0)
            {
                // A ghost note on the offbeat.
                if (! add ("Snare", layer (0, 1), -8.0, at (0.25 * beat)))
                    return false;
            }

            // A tom fill at the end of every second bar.
            if (eighth % 16 >= 13)
            {
                static constexpr const char* toms[] = { "TomHigh", "TomMid", "TomLow" };

                if (! add (toms[eighth % 16 - 13], layer (2, 4), -14.0 - 2.0 * random.nextDouble(), at (0.0)))
                    return false;
            }
        }

        return true;
    }

    /** Adds one hit of a drum from a velocity layer (0 softest to 4 loudest) at a level in dB. */
    bool add (const char* drum, int layer, double levelDb, int start)
    {
        const auto& hit = load (juce::String (drum) + "-" + juce::String (layer) + ".wav");

        if (hit.empty())
            return false;

        const auto gain = (float) juce::Decibels::decibelsToGain (levelDb);

        for (size_t c = 0; c < channels.size(); ++c)
        {
            auto& out = channels[c];
            const auto& in = hit[std::min (c, hit.size() - 1)];

            for (size_t i = 0; i < in.size() && start + (int) i < (int) out.size(); ++i)
                if (start + (int) i >= 0)
                    out[(size_t) start + i] += gain * in[i];
        }

        return true;
    }

    /** A sample file's channels at the track's rate; read once. Empty when it cannot be read. */
    const std::vector<std::vector<float>>& load (const juce::String& name)
    {
        for (const auto& [loadedName, loaded] : cache)
            if (loadedName == name)
                return loaded;

        auto& [newName, hit] = cache.emplace_back();
        newName = name;
        const auto file = kitFolder().getChildFile (name);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (file.existsAsFile() ? wav.createReaderFor (file.createInputStream().release(), true)
                                                                              : nullptr);

        if (reader == nullptr || reader->lengthInSamples < 1 || reader->numChannels < 1)
        {
            errorText = "cannot read " + file.getFullPathName().toStdString()
                      + ": the recorded drum kit of the package hydrogen-drumkits is missing (scripts/setup.sh installs it)";
            hit.clear();
            return hit;
        }

        juce::AudioBuffer<float> recorded ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&recorded, 0, recorded.getNumSamples(), 0, true, true);

        // To the track's rate, through a Lagrange interpolator.
        const auto ratio = reader->sampleRate / fs;
        const auto outLength = (int) (recorded.getNumSamples() / ratio);

        for (int c = 0; c < std::min (2, recorded.getNumChannels()); ++c)
        {
            auto& out = hit.emplace_back ((size_t) outLength, 0.0f);
            juce::LagrangeInterpolator interpolator;
            interpolator.process (ratio, recorded.getReadPointer (c), out.data(), outLength,
                                  recorded.getNumSamples(), 0);
        }

        return hit;
    }

    double fs;
    std::vector<std::vector<float>> channels;
    std::vector<std::pair<juce::String, std::vector<std::vector<float>>>> cache;
    std::string errorText;
};

} // namespace tavo::test
