#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <ostream>

namespace tavo::host
{

enum class Format { vst3, lv2 };

/** Where a wrapper puts the host bypass parameter it adds next to the plug-in's own parameters. */
enum class HostBypassPosition { first, last };

/** What a host sees differently through each wrapper, as JUCE 7.0.5 builds and hosts them. */
struct FormatTraits
{
    Format format;

    /** The format's name, as in the descriptions it finds. */
    const char* name;

    /** LV2 declares parameters in RDF, which has no order: JUCE's LV2 host lists them by group,
        then by URI, so only VST3 shows the plug-in's own order. */
    bool keepsParameterOrder;

    /** An LV2 host formats and parses values itself, linearly over the declared range, so the
        plug-in's own value texts and value mapping only reach a VST3 host. */
    bool carriesPluginValueText;

    /** LV2 defines group membership and the enumeration and toggle properties for ports only, so
        the bundle names each group's parameters from the group (pg:element), declares toggles
        by their boolean range and enumerations by their scale points alone. JUCE 7.0.5's LV2 host
        reads groups and choice labels only in the port forms: through it a parameter has no group
        and a choice shows its plain value (0 to 3) instead of its label. */
    bool carriesParameterGroups;
    bool carriesChoiceLabels;

    /** The LV2 host reads the latency port after each run(), so a new latency only shows after
        a block; the VST3 host is told through restartComponent, on the message thread. */
    bool latencyNeedsProcessing;

    HostBypassPosition hostBypassPosition;
};

const FormatTraits& getTraits (Format);

/** Shows a format by name in test output. */
void PrintTo (Format, std::ostream*);

//==============================================================================
/** Finds the built bundle of one format and creates instances of it, as a host does. The bundle
    comes from the environment: TAVO_VST3_PATH for VST3, LV2_PATH and TAVO_LV2_URI for LV2.
*/
class PluginHost
{
public:
    explicit PluginHost (Format);

    /** What the format found for the built bundle. */
    const juce::OwnedArray<juce::PluginDescription>& getDescriptions() const noexcept   { return descriptions; }

    /** What the bundle was looked up by, for messages. */
    const juce::String& getIdentifier() const noexcept  { return identifier; }

    /** Creates an instance synchronously; null, with the reason in error, when that fails. */
    std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::String& error);

private:
    juce::AudioPluginFormatManager manager;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    juce::String identifier;
};

//==============================================================================
/** The plug-in's own parameters in host order, without the bypass parameter the wrapper adds. */
juce::Array<juce::AudioProcessorParameter*> getOwnParameters (juce::AudioPluginInstance&, const FormatTraits&);

/** One of the plug-in's own parameters by name, or null. */
juce::AudioProcessorParameter* findOwnParameter (juce::AudioPluginInstance&, const FormatTraits&,
                                                 const juce::String& name);

/** The plain value a parameter shows at a normalised value, read back from its text. */
float plainValueAt (const juce::AudioProcessorParameter&, float normalisedValue);

/** Sets a parameter the way a host control does. */
void setFromHost (juce::AudioProcessorParameter&, float normalisedValue);

/** Prepares the instance to play the way JUCE's own players do: rate and block size first. */
void prepare (juce::AudioPluginInstance&, double sampleRate, int blockSize);

/** Processes one block of silence through every channel of the instance. */
void processSilence (juce::AudioPluginInstance&, int numSamples);

/** Runs a signal through the instance in blocks of the given size, as a host does; what is left
    over after the last whole block is not processed and comes out silent. */
juce::AudioBuffer<float> processInBlocks (juce::AudioPluginInstance&, const juce::AudioBuffer<float>& input, int blockSize);

/** Runs the message loop, and processes silence where the format needs it, until the host sees
    the expected latency or a few seconds have passed. Returns the latency the host sees then.
*/
int waitForLatency (juce::AudioPluginInstance&, const FormatTraits&, int expectedSamples);

/** The latency the plug-in reports right now, read the way a DAW reads it right after a call,
    without the message loop: through VST3, the plug-in's own IAudioProcessor::getLatencySamples
    (JUCE's host only reads it when it prepares, or when it is told of a change on its message
    thread); through LV2, the latency port as the plug-in wrote it in its last run (JUCE's host
    reads the port after every run).
*/
int readLatencyDirectly (juce::AudioPluginInstance&, const FormatTraits&);

/** Lets parameter changes and restored state travel both ways between host and plug-in: one
    block of silence, then a short run of the message loop. The instance must be prepared.
*/
void settle (juce::AudioPluginInstance&, int blockSize);

} // namespace tavo::host
