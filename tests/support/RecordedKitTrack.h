#pragma once

// A close-miked drum track with the rest of the kit bleeding in, laid from recorded drum samples:
// the multi-velocity kick, snare, tom and hi-hat hits of the stereo kit in Debian's
// hydrogen-drumkits package (24-bit WAV at 48 kHz), which scripts/setup.sh installs. The drum the
// microphone is on plays at full level; the others come in 10 to 30 dB lower, as they reach a
// close microphone. Nothing is random from one run to the next.

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tavo::test
{

/** The drum a track's microphone is on. */
enum class CloseDrum { snare, kick, tom };

inline const char* closeDrumName (CloseDrum drum)
{
    switch (drum)
    {
        case CloseDrum::snare: return "Snare";
        case CloseDrum::kick:  return "Kick";
        case CloseDrum::tom:   return "Tom";
    }

    return "";
}

inline void PrintTo (CloseDrum drum, std::ostream* os)
{
    *os << "close " << closeDrumName (drum);
}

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
    RecordedKitTrack (double sampleRate, int numChannels, double seconds, CloseDrum closeDrum = CloseDrum::snare)
        : fs (sampleRate), close (closeDrum)
    {
        channels.assign ((size_t) numChannels, std::vector<float> ((size_t) (seconds * fs), 0.0f));

        if (! lay())
            channels.clear();
    }

    bool isValid() const                                { return errorText.empty(); }
    const std::string& error() const                    { return errorText; }
    const std::vector<std::vector<float>>& get() const  { return channels; }

private:
    /** A drum's level on the track in dB: from, plus by times a random fraction. */
    struct Level
    {
        double from, by;
    };

    struct Mix
    {
        Level hiHat, kick, snare, toms, closeTom;
        double ghostDb;
    };

    /** The levels of the kit on the track's microphone. The snare microphone's are those the
        first of these tracks was laid with. */
    Mix mix() const
    {
        switch (close)
        {
            case CloseDrum::kick:  return { { -24.0, 3.0 }, { -1.0, -2.0 }, { -12.0, -2.0 }, { -18.0, -2.0 }, {}, -22.0 };
            case CloseDrum::tom:   return { { -20.0, 3.0 }, { -16.0, 2.0 }, { -10.0, -2.0 }, { -11.0, -2.0 }, { -1.0, -2.0 }, -18.0 };
            case CloseDrum::snare: break;
        }

        return { { -14.0, 3.0 }, { -16.0, 2.0 }, { -1.0, -2.0 }, { -14.0, -2.0 }, {}, -8.0 };
    }

    /** A groove of snare backbeats and ghost notes, kick, hi-hat eighths and tom fills: at the
        end of every second bar, and of every bar on a tom's track. */
    bool lay()
    {
        juce::Random random (38);
        const auto beat = 0.5 * fs;     // 120 beats a minute, in eighths
        const auto length = (int) channels.front().size();
        const auto levels = mix();
        const auto fillEvery = close == CloseDrum::tom ? 8 : 16;
        auto eighth = 0;

        for (auto position = 0.15 * fs; position < length; position += 0.5 * beat, ++eighth)
        {
            // A few milliseconds of human timing, so that hits fall anywhere in a host's block.
            const auto at = [&] (double offset) { return (int) (position + offset + (random.nextDouble() - 0.5) * 0.008 * fs); };
            const auto layer = [&] (int lowest, int highest) { return lowest + random.nextInt (highest - lowest + 1); };
            const auto level = [&] (Level l) { return l.from + l.by * random.nextDouble(); };
            const auto inBar = eighth % 8;

            if (! add ("HiHatClosed", layer (1, 4), level (levels.hiHat), at (0.0)))
                return false;

            if ((inBar == 0 || inBar == 3 || (inBar == 5 && eighth % 16 == 13))
                && ! add ("Kick", layer (2, 4), level (levels.kick), at (0.0)))
                return false;

            if (inBar == 2 || inBar == 6)
            {
                if (! add ("Snare", layer (3, 4), level (levels.snare), at (0.0)))
                    return false;
            }
            else if ((inBar == 5 || inBar == 7) && random.nextInt (3) == 0)
            {
                // A ghost note on the offbeat.
                if (! add ("Snare", layer (0, 1), levels.ghostDb, at (0.25 * beat)))
                    return false;
            }

            // A tom fill: high, mid and low tom. The tom track's microphone is on the mid tom.
            if (eighth % fillEvery >= fillEvery - 3)
            {
                static constexpr const char* toms[] = { "TomHigh", "TomMid", "TomLow" };
                const auto tom = eighth % fillEvery - (fillEvery - 3);
                const auto onTheMicrophone = close == CloseDrum::tom && tom == 1;

                if (! add (toms[tom], layer (2, 4), level (onTheMicrophone ? levels.closeTom : levels.toms), at (0.0)))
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
    CloseDrum close;
    std::vector<std::vector<float>> channels;
    std::vector<std::pair<juce::String, std::vector<std::vector<float>>>> cache;
    std::string errorText;
};

} // namespace tavo::test
