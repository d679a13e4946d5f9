/*
 * Hosts the built plug-in through JUCE's own hosting code for the tests. PluginHost finds one
 * format's bundle from environment variables and creates instances of it, and the free functions
 * then act on such an instance. Per-format differences come from two static FormatTraits that
 * getTraits hands out by reference. The expected order is create, prepare, and then set
 * parameters, settle or process. waitForLatency and settle also pump the JUCE message loop, so
 * changes the host learns of on the message thread can arrive.
 */
#include "HostedPlugin.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <cstdlib>

namespace tavo::host
{

namespace
{
    // Upper bound for waitForLatency; once it passes, the current latency is returned even if it
    // differs from the expected one.
    constexpr int latencyTimeoutMs = 5000;
    // Length of each message-loop run, so a change posted to the message thread can arrive between
    // checks.
    constexpr int messageLoopSliceMs = 20;

    juce::String getEnvironment (const char* name)
    {
        // An unset variable gives an empty string, which makes the constructor skip the lookup.
        const auto* value = std::getenv (name);
        return value != nullptr ? juce::String (value) : juce::String();
    }
} // namespace

const FormatTraits& getTraits (Format format)
{
    // Values follow FormatTraits' field order: name, keepsParameterOrder, carriesPluginValueText,
    // carriesParameterGroups, carriesChoiceLabels, latencyNeedsProcessing, then the host bypass
    // position.
    static const FormatTraits vst3 { Format::vst3, "VST3", true,  true,  true,  true,  false, HostBypassPosition::last };
    static const FormatTraits lv2  { Format::lv2,  "LV2",  false, false, false, false, true,  HostBypassPosition::first };

    // Any format other than vst3 gets the LV2 traits; as function statics, the returned references
    // stay valid.
    return format == Format::vst3 ? vst3 : lv2;
}

// gtest finds this overload by argument-dependent lookup when it prints a Format in messages.
void PrintTo (Format format, std::ostream* os)
{
    *os << getTraits (format).name;
}

//==============================================================================
PluginHost::PluginHost (Format format)
{
    // Only one format is ever added, so getFormat (0) below is the one chosen here.
    if (format == Format::vst3)
    {
        identifier = getEnvironment ("TAVO_VST3_PATH");
        manager.addFormat (new juce::VST3PluginFormat());
    }
    else
    {
        identifier = getEnvironment ("TAVO_LV2_URI");
        auto lv2 = std::make_unique<juce::LV2PluginFormat>();

        // JUCE's LV2 host does not read LV2_PATH itself: it searches the standard folders only.
        lv2->searchPathsForPlugins (juce::FileSearchPath (getEnvironment ("LV2_PATH")), true, false);
        // addFormat takes ownership, so the unique_ptr lets go only at this point.
        manager.addFormat (lv2.release());
    }

    // With no identifier, descriptions stays empty and createInstance reports that nothing was
    // found.
    if (identifier.isNotEmpty())
        manager.getFormat (0)->findAllTypesForFile (descriptions, identifier);
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::createInstance (juce::String& error)
{
    if (descriptions.isEmpty())
    {
        error = "nothing found for \"" + identifier + "\"";
        return {};
    }

    // Only the first description is used; 48 kHz and 512 are just the initial details, and prepare
    // sets the ones actually played at.
    return manager.createPluginInstance (*descriptions.getFirst(), 48000.0, 512, error);
}

//==============================================================================
juce::Array<juce::AudioProcessorParameter*> getOwnParameters (juce::AudioPluginInstance& instance,
                                                              const FormatTraits& traits)
{
    auto parameters = instance.getParameters();

    if (parameters.isEmpty())
        return parameters;

    // Where the traits expect the host bypass: for 15 parameters, index 0 under LV2 and index 14
    // under VST3.
    const auto hostBypassIndex = traits.hostBypassPosition == HostBypassPosition::first ? 0
                                                                                        : parameters.size() - 1;

    // The slot is removed only if it holds the instance's bypass parameter; otherwise the list
    // comes back whole.
    if (auto* hostBypass = instance.getBypassParameter(); hostBypass == parameters[hostBypassIndex])
        parameters.remove (hostBypassIndex);

    return parameters;
}

juce::AudioProcessorParameter* findOwnParameter (juce::AudioPluginInstance& instance,
                                                 const FormatTraits& traits,
                                                 const juce::String& name)
{
    // Compares display names, so with duplicate names the first in host order wins.
    for (auto* parameter : getOwnParameters (instance, traits))
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

float plainValueAt (const juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    // Reads back the host's text, so under LV2 it reflects the host's linear mapping and under
    // VST3 the plug-in's own; text that is not a number reads as 0.
    return parameter.getText (normalisedValue, 1024).getFloatValue();
}

void setFromHost (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

void prepare (juce::AudioPluginInstance& instance, double sampleRate, int blockSize)
{
    instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance.prepareToPlay (sampleRate, blockSize);
}

void processSilence (juce::AudioPluginInstance& instance, int numSamples)
{
    // One buffer serves as both input and output in processBlock, so it needs the larger channel
    // count.
    const auto numChannels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::MidiBuffer midi;

    // A freshly constructed AudioBuffer is not zeroed, so this clear is what makes the block
    // silent.
    buffer.clear();
    instance.processBlock (buffer, midi);
}

juce::AudioBuffer<float> processInBlocks (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input,
                                          int blockSize)
{
    juce::AudioBuffer<float> output (input.getNumChannels(), input.getNumSamples());
    juce::AudioBuffer<float> block (input.getNumChannels(), blockSize);
    juce::MidiBuffer midi;
    output.clear();

    // Only whole blocks run: 1000 samples at block size 512 give one block, and samples 512 to 999
    // stay zero from the clear above.
    for (int start = 0; start + blockSize <= input.getNumSamples(); start += blockSize)
    {
        // A separate block buffer keeps the input untouched and gives the instance exactly
        // blockSize samples each time.
        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, input, channel, start, blockSize);

        instance.processBlock (block, midi);

        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            output.copyFrom (channel, start, block, channel, 0, blockSize);
    }

    return output;
}

int waitForLatency (juce::AudioPluginInstance& instance, const FormatTraits& traits, int expectedSamples)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) latencyTimeoutMs;

    while (instance.getLatencySamples() != expectedSamples && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (messageLoopSliceMs);

        // Under LV2 the latency only updates after a run, so one block of silence is processed at
        // the instance's current block size.
        if (traits.latencyNeedsProcessing)
            processSilence (instance, instance.getBlockSize());
    }

    return instance.getLatencySamples();
}

int readLatencyDirectly (juce::AudioPluginInstance& instance, const FormatTraits& traits)
{
    if (traits.format != Format::vst3)
        return instance.getLatencySamples();

    struct Vst3Latency final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            // The visitor is only called for VST3 clients; if it is not called or the query fails,
            // the result stays -1.
            auto* component = client.getIComponentPtr();
            Steinberg::Vst::IAudioProcessor* processor = nullptr;

            if (component != nullptr
                && component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &processor) == Steinberg::kResultOk
                && processor != nullptr)
            {
                latency = (int) processor->getLatencySamples();
                // queryInterface added a reference to the processor, so it is released here.
                processor->release();
            }
        }

        int latency = -1;
    };

    Vst3Latency visitor;
    instance.getExtensions (visitor);
    return visitor.latency;
}

void settle (juce::AudioPluginInstance& instance, int blockSize)
{
    processSilence (instance, blockSize);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (messageLoopSliceMs);
}

} // namespace tavo::host
