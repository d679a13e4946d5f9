// What a host sees of the built plug-in through each wrapper: the same checks run against the
// VST3 bundle and the LV2 bundle, loaded by JUCE's own hosting code.

#include "HostedPluginTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <tuple>

namespace tavo::host
{
namespace
{

constexpr double defaultSampleRate = 48000.0;
constexpr int blockSize = 512;

enum class Kind { toggle, number, choice };

/** One of the plug-in's parameters as a host must see it; texts are what the plug-in shows. */
struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* group;
    Kind kind;
    const char* minimumText;
    const char* maximumText;
    const char* defaultText;
};

/** The plug-in's parameters in host order. */
const std::array<ExpectedParameter, 14> expectedParameters {{
    { "Bypass",               "Bypass",                       "General",  Kind::toggle, "Off",     "On",       "Off" },
    { "In",                   "In",                           "General",  Kind::number, "-24.00",  "24.00",    "0.00" },
    { "Out",                  "Out",                          "General",  Kind::number, "-36.00",  "36.00",    "0.00" },
    { "Threshold",            "Threshold",                    "Gate",     Kind::number, "-60.00",  "0.00",     "-24.00" },
    { "Tail",                 "Tail",                         "Gate",     Kind::number, "5.00",    "1000.00",  "100.00" },
    { "Reduction",            "Reduction",                    "Gate",     Kind::number, "-120.00", "0.00",     "-120.00" },
    { "Debleed",              "Debleed",                      "Gate",     Kind::number, "0.00",    "100.00",   "50.00" },
    { "Hold",                 "Hold",                         "Gate",     Kind::number, "0.00",    "500.00",   "50.00" },
    { "Mode",                 "Mode",                         "Gate",     Kind::choice, "Basic",   "Toms",     "Basic" },
    { "AdvancedPanelVisible", "Advanced Panel Visible",       "Advanced", Kind::toggle, "Off",     "On",       "Off" },
    { "Mixing",               "Mixing",                       "Advanced", Kind::toggle, "Off",     "On",       "On" },
    { "ScHpfFreq",            "Sidechain HPF",                "Advanced", Kind::number, "10.00",   "2000.00",  "10.00" },
    { "ScLpfFreq",            "Sidechain LPF",                "Advanced", Kind::number, "20.00",   "20000.00", "20000.00" },
    { "ScTransientDesigner",  "Sidechain Transient Designer", "Advanced", Kind::number, "0.00",    "100.00",   "100.00" }
}};

const juce::StringArray modeChoices { "Basic", "Kick", "Snare", "Toms" };

std::string getFormatName (Format format)
{
    return getTraits (format).name;
}

/** Whether the ID a host stores automation and sessions by belongs to a parameter ID of ours. The
    VST3 wrapper numbers each parameter with the 31-bit hash of its ID; the LV2 wrapper names it by
    the plug-in's URI and the ID, which JUCE's LV2 host prefixes with a scheme of its own. */
bool isHostIdOf (Format format, const juce::String& hostId, const juce::String& id)
{
    if (format == Format::vst3)
        return hostId == juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);

    return hostId.endsWith (juce::String (std::getenv ("TAVO_LV2_URI")) + ":" + id);
}

/** The innermost group a parameter sits in, by name. */
juce::String getGroupName (const juce::AudioPluginInstance& instance, juce::AudioProcessorParameter& parameter)
{
    const auto groups = instance.getParameterTree().getGroupsForParameter (&parameter);
    return groups.isEmpty() ? juce::String() : groups.getLast()->getName();
}

class EachFormat : public HostedPluginTest,
                   public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override   { loadPlugin (GetParam()); }
};

//==============================================================================
TEST_P (EachFormat, FindsThePluginByNameAndMaker)
{
    const auto& descriptions = host->getDescriptions();
    ASSERT_EQ (descriptions.size(), 1) << "looked up " << host->getIdentifier();

    const auto& description = *descriptions.getFirst();
    EXPECT_EQ (description.name, "TAVO");
    EXPECT_EQ (description.manufacturerName, "Zorvik");
    EXPECT_EQ (description.pluginFormatName, traits().name);
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "TAVO");
}

TEST_P (EachFormat, ParametersAppearInHostOrderWithTheirIdsAndGroups)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    // Each wrapper adds one bypass parameter of its own for the host's bypass switch.
    const auto& all = instance->getParameters();
    ASSERT_EQ (all.size(), (int) expectedParameters.size() + 1);

    auto* hostBypass = instance->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    EXPECT_EQ (traits().hostBypassPosition == HostBypassPosition::first ? all.getFirst() : all.getLast(), hostBypass);

    const auto own = getOwnParameters (*instance, traits());
    ASSERT_EQ (own.size(), (int) expectedParameters.size());

    juce::StringArray names, expectedNames;

    for (auto* parameter : own)
        names.add (parameter->getName (1024));

    for (const auto& expected : expectedParameters)
        expectedNames.add (expected.name);

    if (! traits().keepsParameterOrder)
    {
        names.sort (false);
        expectedNames.sort (false);
    }

    EXPECT_EQ (names, expectedNames);

    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE (expected.name);
        auto* parameter = findOwnParameter (*instance, traits(), expected.name);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (getGroupName (*instance, *parameter), traits().carriesParameterGroups ? expected.group : "");

        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            EXPECT_TRUE (isHostIdOf (format, hosted->getParameterID(), expected.id)) << hosted->getParameterID();
        else
            ADD_FAILURE() << "not a hosted parameter";
    }
}

TEST_P (EachFormat, ParametersShowTheirRangesAndDefaults)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE (expected.name);
        const auto& parameter = getParameter (*instance, expected.name);
        const auto defaultValue = parameter.getDefaultValue();

        EXPECT_FLOAT_EQ (parameter.getValue(), defaultValue);

        switch (expected.kind)
        {
            case Kind::toggle:
                EXPECT_EQ (parameter.getNumSteps(), 2);
                EXPECT_EQ (parameter.getText (0.0f, 1024), expected.minimumText);
                EXPECT_EQ (parameter.getText (1.0f, 1024), expected.maximumText);
                EXPECT_EQ (parameter.getText (defaultValue, 1024), expected.defaultText);
                EXPECT_FLOAT_EQ (defaultValue, juce::String (expected.defaultText) == "On" ? 1.0f : 0.0f);
                break;

            case Kind::choice:
                if (traits().carriesChoiceLabels)
                {
                    EXPECT_EQ (parameter.getNumSteps(), modeChoices.size());
                    EXPECT_EQ (parameter.getText (0.0f, 1024), expected.minimumText);
                    EXPECT_EQ (parameter.getText (1.0f, 1024), expected.maximumText);
                    EXPECT_EQ (parameter.getText (defaultValue, 1024), expected.defaultText);
                }
                else
                {
                    EXPECT_NEAR (plainValueAt (parameter, 0.0f), 0.0f, 1.0e-4f);
                    EXPECT_NEAR (plainValueAt (parameter, 1.0f), (float) modeChoices.size() - 1.0f, 1.0e-4f);
                    EXPECT_NEAR (plainValueAt (parameter, defaultValue), (float) modeChoices.indexOf (expected.defaultText), 1.0e-4f);
                }
                break;

            case Kind::number:
                if (traits().carriesPluginValueText)
                {
                    EXPECT_EQ (parameter.getText (0.0f, 1024), expected.minimumText);
                    EXPECT_EQ (parameter.getText (1.0f, 1024), expected.maximumText);
                    EXPECT_EQ (parameter.getText (defaultValue, 1024), expected.defaultText);
                }
                else
                {
                    EXPECT_FLOAT_EQ (plainValueAt (parameter, 0.0f), juce::String (expected.minimumText).getFloatValue());
                    EXPECT_FLOAT_EQ (plainValueAt (parameter, 1.0f), juce::String (expected.maximumText).getFloatValue());
                    EXPECT_FLOAT_EQ (plainValueAt (parameter, defaultValue), juce::String (expected.defaultText).getFloatValue());
                }
                break;
        }
    }
}

TEST_P (EachFormat, ModeShowsEachChoiceAtItsStep)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    const auto& mode = getParameter (*instance, "Mode");

    // Choice i is the plain value i, over the declared range 0 to 3, whether the host shows it by
    // its label or by its value; the labels an LV2 host reads from the scale points are checked on
    // the bundle itself (host.lv2_parameters).
    for (int i = 0; i < modeChoices.size(); ++i)
    {
        const auto normalised = (float) i / (float) (modeChoices.size() - 1);

        if (traits().carriesChoiceLabels)
        {
            EXPECT_EQ (mode.getText (normalised, 1024), modeChoices[i]) << "at " << normalised;
            EXPECT_FLOAT_EQ (mode.getValueForText (modeChoices[i]), normalised) << modeChoices[i];
        }
        else
        {
            EXPECT_NEAR (plainValueAt (mode, normalised), (float) i, 1.0e-4f) << "at " << normalised;
            EXPECT_NEAR (mode.getValueForText (juce::String (i)), normalised, 1.0e-6f) << i;
        }
    }
}

TEST_P (EachFormat, TailTextFollowsThePluginsOwnMapping)
{
    if (! traits().carriesPluginValueText)
        GTEST_SKIP() << "an LV2 host maps and formats values itself, linearly over the declared range";

    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    const auto& tail = getParameter (*instance, "Tail");

    const std::array<std::tuple<float, const char*>, 5> cases {{
        { 0.0f, "5.00" }, { 0.25f, "52.50" }, { 0.5f, "100.00" }, { 0.75f, "550.00" }, { 1.0f, "1000.00" }
    }};

    for (const auto& [normalised, text] : cases)
        EXPECT_EQ (tail.getText (normalised, 1024), text) << "at " << normalised;
}

TEST_P (EachFormat, TypedTextBecomesAValue)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    struct Case { const char* parameter; const char* text; float normalised; };

    const std::array<Case, 3> cases {{
        { "In",   "12 dB", 0.75f },   // 12 dB on -24..24 dB
        { "Out",  "-36",   0.0f },
        { "Tail", "abc",   0.0f }     // not a number: the shortest tail, 5 ms
    }};

    for (const auto& c : cases)
        EXPECT_NEAR (getParameter (*instance, c.parameter).getValueForText (c.text), c.normalised, 1.0e-6f)
            << c.parameter << " from \"" << c.text << "\"";
}

TEST_P (EachFormat, StateRestoresIntoAFreshInstance)
{
    const auto source = createInstance();
    ASSERT_NE (source, nullptr);
    prepare (*source, defaultSampleRate, blockSize);

    auto& threshold = getParameter (*source, "Threshold");
    auto& tail = getParameter (*source, "Tail");

    setFromHost (threshold, threshold.getValueForText ("-30"));
    setFromHost (tail, tail.getValueForText ("250"));
    setFromHost (getParameter (*source, "Mode"), 1.0f);
    setFromHost (getParameter (*source, "Mixing"), 0.0f);
    settle (*source, blockSize);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    const auto restored = createInstance();
    ASSERT_NE (restored, nullptr);
    prepare (*restored, defaultSampleRate, blockSize);
    settle (*restored, blockSize);

    auto& restoredThreshold = getParameter (*restored, "Threshold");
    ASSERT_NEAR (plainValueAt (restoredThreshold, restoredThreshold.getValue()), -24.0f, 0.01f) << "not a fresh instance";

    restored->setStateInformation (state.getData(), (int) state.getSize());
    settle (*restored, blockSize);

    const auto plainValueOf = [&] (const char* name)
    {
        const auto& parameter = getParameter (*restored, name);
        return plainValueAt (parameter, parameter.getValue());
    };

    const auto textOf = [&] (const char* name)
    {
        const auto& parameter = getParameter (*restored, name);
        return parameter.getText (parameter.getValue(), 1024);
    };

    EXPECT_NEAR (plainValueOf ("Threshold"), -30.0f, 0.01f);
    EXPECT_NEAR (plainValueOf ("Tail"), 250.0f, 0.01f);
    if (traits().carriesChoiceLabels)
        EXPECT_EQ (textOf ("Mode"), "Toms");
    else
        EXPECT_NEAR (plainValueOf ("Mode"), 3.0f, 1.0e-4f);
    EXPECT_EQ (textOf ("Mixing"), "Off");
    EXPECT_NEAR (plainValueOf ("In"), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Formats, EachFormat, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return getFormatName (info.param); });

//==============================================================================
struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input, output;
    bool acceptedByVst3, acceptedByLv2;
};

void PrintTo (const LayoutCase& layout, std::ostream* os)
{
    *os << layout.name;
}

const std::array<LayoutCase, 4> layoutCases {{
    // The LV2 wrapper's ports are fixed at the default stereo pair, so an LV2 host cannot offer mono.
    { "MonoToMono",     juce::AudioChannelSet::mono(),   juce::AudioChannelSet::mono(),   true,  false },
    { "StereoToStereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true,  true },
    { "MonoToStereo",   juce::AudioChannelSet::mono(),   juce::AudioChannelSet::stereo(), false, false },
    { "StereoToMono",   juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(),   false, false }
}};

class EachLayout : public HostedPluginTest,
                   public ::testing::TestWithParam<std::tuple<Format, LayoutCase>>
{
protected:
    void SetUp() override   { loadPlugin (std::get<0> (GetParam())); }
};

TEST_P (EachLayout, HostCanApplyOnlyTheSupportedLayouts)
{
    const auto& layout = std::get<1> (GetParam());
    const auto expected = format == Format::vst3 ? layout.acceptedByVst3 : layout.acceptedByLv2;

    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto before = instance->getBusesLayout();
    ASSERT_EQ (before.getMainInputChannelSet(), juce::AudioChannelSet::stereo());
    ASSERT_EQ (before.getMainOutputChannelSet(), juce::AudioChannelSet::stereo());

    juce::AudioProcessor::BusesLayout requested;
    requested.inputBuses.add (layout.input);
    requested.outputBuses.add (layout.output);

    EXPECT_EQ (instance->checkBusesLayoutSupported (requested), expected);
    EXPECT_EQ (instance->setBusesLayout (requested), expected);

    const auto after = instance->getBusesLayout();
    EXPECT_EQ (after, expected ? requested : before);
}

INSTANTIATE_TEST_SUITE_P (Layouts, EachLayout,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::lv2),
                                              ::testing::ValuesIn (layoutCases)),
                          [] (const auto& info)
                          {
                              return getFormatName (std::get<0> (info.param)) + "_" + std::get<1> (info.param).name;
                          });

//==============================================================================
/** Enough blocks of silence for the plug-in's own smoothing, such as its bypass crossfade, to end. */
constexpr int settleBlocks = 100;

/** The shift of output against input, up to maximumLag samples, at which the two match best. */
int findBestLag (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                 int channel, int maximumLag)
{
    const auto* x = input.getReadPointer (channel);
    const auto* y = output.getReadPointer (channel);
    const auto n = input.getNumSamples();

    auto bestLag = -1;
    auto bestCorrelation = 0.0;

    for (int lag = 0; lag <= maximumLag; ++lag)
    {
        auto correlation = 0.0;

        for (int i = 0; i + lag < n; ++i)
            correlation += (double) x[i] * (double) y[i + lag];

        if (correlation > bestCorrelation)
        {
            bestCorrelation = correlation;
            bestLag = lag;
        }
    }

    return bestLag;
}

//==============================================================================
struct LatencyCase
{
    const char* name;
    double sampleRate;
    int mixingLatency;     // 12 ms of look-ahead at this rate
    bool mixing;

    int getExpectedLatency() const noexcept     { return mixing ? mixingLatency : 0; }
};

void PrintTo (const LatencyCase& latency, std::ostream* os)
{
    *os << latency.name;
}

const std::array<LatencyCase, 3> latencyCases {{
    { "MixingAt48k",    48000.0, 576, true },
    { "MixingAt44k1",   44100.0, 529, true },
    { "NotMixingAt48k", 48000.0, 576, false }
}};

class EachLatency : public HostedPluginTest,
                    public ::testing::TestWithParam<std::tuple<Format, LatencyCase>>
{
protected:
    void SetUp() override   { loadPlugin (std::get<0> (GetParam())); }

    /** Prepares the instance and brings it to the case's mixing state, as seen by the host. */
    void prepareForCase (juce::AudioPluginInstance& instance, const LatencyCase& latency)
    {
        prepare (instance, latency.sampleRate, blockSize);

        // Mixing is on by default: the look-ahead latency has to reach the host first.
        ASSERT_EQ (waitForLatency (instance, traits(), latency.mixingLatency), latency.mixingLatency);

        if (! latency.mixing)
        {
            setFromHost (getParameter (instance, "Mixing"), 0.0f);
            processSilence (instance, blockSize);
        }
    }

    /** A new instance in the case's mixing state whose latency the host sees; null on failure. */
    std::unique_ptr<juce::AudioPluginInstance> createInstanceForCase (const LatencyCase& latency)
    {
        auto instance = createInstance();

        if (instance == nullptr)
            return {};

        prepareForCase (*instance, latency);

        if (HasFatalFailure()
            || waitForLatency (*instance, traits(), latency.getExpectedLatency()) != latency.getExpectedLatency())
        {
            ADD_FAILURE() << "the host does not see a latency of " << latency.getExpectedLatency();
            return {};
        }

        return instance;
    }
};

TEST_P (EachLatency, HostSeesTheLatency)
{
    const auto& latency = std::get<1> (GetParam());
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    prepareForCase (*instance, latency);
    ASSERT_FALSE (HasFatalFailure());

    EXPECT_EQ (waitForLatency (*instance, traits(), latency.getExpectedLatency()), latency.getExpectedLatency());
}

TEST_P (EachLatency, BypassedImpulseComesOutDelayedByTheReportedLatency)
{
    const auto& latency = std::get<1> (GetParam());
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    prepareForCase (*instance, latency);
    ASSERT_FALSE (HasFatalFailure());

    // The plug-in's own bypass passes the dry signal on, still delayed by the latency it reports,
    // so that a bypassed track stays aligned with the others.
    setFromHost (getParameter (*instance, "Bypass"), 1.0f);

    for (int block = 0; block < settleBlocks; ++block)
        processSilence (*instance, blockSize);

    ASSERT_EQ (waitForLatency (*instance, traits(), latency.getExpectedLatency()), latency.getExpectedLatency());

    constexpr int impulseAt = 100;
    const std::array<float, 2> amplitudes { 0.5f, -0.25f };

    juce::AudioBuffer<float> input (2, 4 * blockSize);
    input.clear();

    for (int channel = 0; channel < 2; ++channel)
        input.setSample (channel, impulseAt, amplitudes[(size_t) channel]);

    const auto output = processInBlocks (*instance, input, blockSize);
    EXPECT_EQ (instance->getLatencySamples(), latency.getExpectedLatency());

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE ("channel " + std::to_string (channel));
        const auto expectedAt = impulseAt + latency.getExpectedLatency();

        EXPECT_NEAR (output.getSample (channel, expectedAt), amplitudes[(size_t) channel], 1.0e-6f);

        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            if (i != expectedAt && std::abs (output.getSample (channel, i)) > 1.0e-6f)
            {
                ADD_FAILURE() << "sample " << i << " is " << output.getSample (channel, i);
                break;
            }
        }
    }
}

TEST_P (EachLatency, ProcessedBurstStaysAlignedWithTheReportedLatency)
{
    const auto& latency = std::get<1> (GetParam());
    const auto instance = createInstanceForCase (latency);
    ASSERT_NE (instance, nullptr);

    // A loud burst of noise opens the gate; whatever the gate does to it, what comes out must line
    // up with what went in once shifted by the reported latency.
    constexpr int burstStart = 1000, burstLength = 6000;
    juce::AudioBuffer<float> input (2, 16 * blockSize);
    input.clear();
    juce::Random random (1234);

    for (int i = burstStart; i < burstStart + burstLength; ++i)
        for (int channel = 0; channel < 2; ++channel)
            input.setSample (channel, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

    const auto output = processInBlocks (*instance, input, blockSize);

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE ("channel " + std::to_string (channel));
        EXPECT_EQ (findBestLag (input, output, channel, 2000), latency.getExpectedLatency());
    }
}

/** Root mean square of one channel over [start, start + length). */
double rmsOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    return (double) buffer.getRMSLevel (channel, start, length);
}

TEST_P (EachLatency, GatePassesABurstAndPullsTheBleedAfterItTowardsTheReductionFloor)
{
    const auto& latency = std::get<1> (GetParam());
    const auto instance = createInstanceForCase (latency);
    ASSERT_NE (instance, nullptr);

    // A quiet noise bed at about -75 dB RMS, far below the default "Threshold" of -24 dB, runs all
    // along; a loud burst that decays with a 20 ms time constant over 100 ms sits on it.
    const auto ms = [&] (double milliseconds) { return (int) std::lround (milliseconds * 0.001 * latency.sampleRate); };
    const auto burstStart = ms (200.0), burstEnd = burstStart + ms (100.0);
    const auto length = burstEnd + ms (500.0);

    juce::AudioBuffer<float> input (2, length);
    juce::Random random (99);

    for (int i = 0; i < length; ++i)
    {
        const auto t = (double) (i - burstStart) / latency.sampleRate;
        const auto burst = i >= burstStart && i < burstEnd ? 0.5 * std::exp (-t / 0.020) : 0.0;

        for (int channel = 0; channel < 2; ++channel)
            input.setSample (channel, i, (float) ((burst + 3.0e-4) * (random.nextDouble() * 2.0 - 1.0)));
    }

    const auto output = processInBlocks (*instance, input, blockSize);
    const auto delay = latency.getExpectedLatency();

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE ("channel " + std::to_string (channel));

        // The gate opens on the burst: its first 5 to 25 ms come out at their own level.
        const auto hitStart = burstStart + ms (5.0), hitLength = ms (20.0);
        const auto passedDb = juce::Decibels::gainToDecibels (rmsOf (output, channel, hitStart + delay, hitLength)
                                                              / rmsOf (input, channel, hitStart, hitLength));
        EXPECT_NEAR (passedDb, 0.0, 3.0);

        // With the defaults ("Basic", "Tail" 100 ms, "Reduction" -120 dB) the gate holds for 52 ms
        // once the detector has fallen below the threshold, then falls with a 67 ms time constant
        // towards a floor of zero gain. Allowing the detector 50 ms to fall after the burst, 300 ms
        // later the gain is at most exp(-(300 - 52 - 50) / 67), about -26 dB.
        const auto bedStart = burstEnd + ms (300.0), bedLength = ms (100.0);
        const auto bedDb = juce::Decibels::gainToDecibels (rmsOf (output, channel, bedStart + delay, bedLength)
                                                           / rmsOf (input, channel, bedStart, bedLength), -200.0);
        EXPECT_LT (bedDb, -20.0);
    }
}

INSTANTIATE_TEST_SUITE_P (Latency, EachLatency,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::lv2),
                                              ::testing::ValuesIn (latencyCases)),
                          [] (const auto& info)
                          {
                              return getFormatName (std::get<0> (info.param)) + "_" + std::get<1> (info.param).name;
                          });

} // namespace
} // namespace tavo::host
