// The session state through each wrapper: what one build saves restores both A/B slots into a
// fresh instance of either build, slot B survives the first prepare that follows a restore, and
// hostile state documents leave the instance working. A host can only save and restore the state
// blob whole and set parameters, so the slots are built through the blob: the document is read out
// of the wrapper's state and edited, as a session file on disk could be.

#include "HostedPluginTest.h"
#include "WrappedState.h"

#include <array>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace tavo::host
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

std::string getFormatName (Format format)
{
    return getTraits (format).name;
}

/** A slot state held by a session document, parsed; null when the child is absent or unreadable. */
std::unique_ptr<juce::XmlElement> getSlotState (const juce::XmlElement& document, const char* slot)
{
    const auto* child = document.getChildByName (slot);
    juce::MemoryBlock blob;

    if (child == nullptr || ! blob.fromBase64Encoding (child->getAllSubText()))
        return {};

    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

/** A parameter's stored value in a slot state, or nothing. */
std::optional<double> getStoredValue (const juce::XmlElement& slotState, const char* id)
{
    for (const auto* param : slotState.getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            return param->getDoubleAttribute ("value");

    return {};
}

void setStoredValue (juce::XmlElement& slotState, const char* id, double value)
{
    for (auto* param : slotState.getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            param->setAttribute ("value", value);
}

void setSlotState (juce::XmlElement& document, const char* slot, const juce::XmlElement& slotState)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (slotState, blob);

    auto* child = document.getChildByName (slot);
    child->deleteAllTextElements();
    child->addTextElement (blob.toBase64Encoding());
}

//==============================================================================
class SessionTest : public HostedPluginTest
{
protected:
    /** The plain value a parameter of an instance shows now. */
    float plainValueOf (juce::AudioPluginInstance& instance, const char* name)
    {
        const auto& parameter = getParameter (instance, name);
        return plainValueAt (parameter, parameter.getValue());
    }

    void setPlainValue (juce::AudioPluginInstance& instance, const char* name, const char* text)
    {
        auto& parameter = getParameter (instance, name);
        setFromHost (parameter, parameter.getValueForText (text));
    }

    /** Creates an instance and prepares it as a host does once it is inserted. */
    std::unique_ptr<juce::AudioPluginInstance> createPreparedInstance()
    {
        auto instance = createInstance();

        if (instance != nullptr)
        {
            prepare (*instance, sampleRate, blockSize);
            settle (*instance, blockSize);
        }

        return instance;
    }

    static juce::MemoryBlock getState (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        return state;
    }

    /** The host state a fresh instance of this format gives, for documents to be put into. */
    juce::MemoryBlock getTemplateState()
    {
        const auto instance = createInstance();
        return instance != nullptr ? getState (*instance) : juce::MemoryBlock();
    }

    /** Restores a state as a host does when it opens a session: into a fresh instance, before the
        host first prepares it. Through VST3 that is also before the plug-in's first prepare; the
        LV2 wrapper prepares the plug-in already when it is instantiated, so there the restore
        always follows the first prepare. */
    std::unique_ptr<juce::AudioPluginInstance> restoreIntoFreshInstance (const juce::MemoryBlock& state)
    {
        auto instance = createInstance();

        if (instance != nullptr)
        {
            instance->setStateInformation (state.getData(), (int) state.getSize());
            prepare (*instance, sampleRate, blockSize);
            settle (*instance, blockSize);
        }

        return instance;
    }

    /** Saves the session of an instance and reads the document out of it. */
    std::unique_ptr<juce::XmlElement> getSavedDocument (juce::AudioPluginInstance& instance)
    {
        return WrappedState::getDocument (format, getState (instance));
    }
};

//==============================================================================
/** A session saved through one wrapper and restored through another (or the same). */
class EachFormatPair : public SessionTest,
                       public ::testing::TestWithParam<std::tuple<Format, Format>>
{
};

TEST_P (EachFormatPair, SavedSessionRestoresBothSlotsIntoAFreshInstance)
{
    const auto [savedBy, restoredBy] = GetParam();

    // The saving build: its first prepare gives slot B the defaults; then slot A is edited, with
    // the plug-in's own "Bypass" on.
    loadPlugin (savedBy);
    const auto source = createPreparedInstance();
    ASSERT_NE (source, nullptr);

    setPlainValue (*source, "Threshold", "-40");
    setPlainValue (*source, "Hold", "200");
    setFromHost (getParameter (*source, "Mode"), 1.0f);
    setFromHost (getParameter (*source, "Bypass"), 1.0f);
    settle (*source, blockSize);

    const auto document = getSavedDocument (*source);
    ASSERT_NE (document, nullptr) << "no session document in the " << getFormatName (savedBy) << " state";
    EXPECT_TRUE (document->hasTagName ("TAVOStateV3_RESET"));

    // The restoring build gets the very document, inside its own wrapper's state.
    loadPlugin (restoredBy);
    const auto state = WrappedState::withDocument (restoredBy, getTemplateState(), *document);
    ASSERT_FALSE (state.isEmpty());

    const auto restored = restoreIntoFreshInstance (state);
    ASSERT_NE (restored, nullptr);

    // The active slot A shows as parameters; the live "Bypass" is not taken from the state.
    EXPECT_NEAR (plainValueOf (*restored, "Threshold"), -40.0f, 0.01f);
    EXPECT_NEAR (plainValueOf (*restored, "Hold"), 200.0f, 0.01f);
    EXPECT_NEAR (getParameter (*restored, "Mode").getValue(), 1.0f, 1.0e-4f);
    EXPECT_NEAR (getParameter (*restored, "Bypass").getValue(), 0.0f, 1.0e-6f);

    // Saved again, the session still holds both slots: A as edited, and B with the defaults it
    // had, not overwritten with A by the first prepare after the restore.
    const auto resaved = getSavedDocument (*restored);
    ASSERT_NE (resaved, nullptr);
    EXPECT_EQ (resaved->getStringAttribute ("isStateA"), "1");

    const auto slotA = getSlotState (*resaved, "STATE_A");
    const auto slotB = getSlotState (*resaved, "STATE_B");
    ASSERT_NE (slotA, nullptr);
    ASSERT_NE (slotB, nullptr);

    EXPECT_NEAR (getStoredValue (*slotA, "Threshold").value_or (0.0), -40.0, 0.01);
    EXPECT_NEAR (getStoredValue (*slotA, "Hold").value_or (0.0), 200.0, 0.01);
    EXPECT_NEAR (getStoredValue (*slotB, "Threshold").value_or (0.0), -24.0, 0.01);
    EXPECT_NEAR (getStoredValue (*slotB, "Hold").value_or (0.0), 50.0, 0.01);
    EXPECT_NEAR (getStoredValue (*slotB, "Mode").value_or (-1.0), 0.0, 1.0e-6);

    for (const auto* slot : { slotA.get(), slotB.get() })
        EXPECT_FALSE (getStoredValue (*slot, "Bypass").has_value()) << "a slot carries the plug-in's bypass";
}

INSTANTIATE_TEST_SUITE_P (Session, EachFormatPair,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::lv2),
                                              ::testing::Values (Format::vst3, Format::lv2)),
                          [] (const auto& info)
                          {
                              return "SavedBy" + getFormatName (std::get<0> (info.param))
                                     + "_RestoredBy" + getFormatName (std::get<1> (info.param));
                          });

//==============================================================================
class EachFormatSession : public SessionTest,
                          public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override   { loadPlugin (GetParam()); }

    /** A session document with two different slots, B active, built from what an instance saved:
        A holds "Threshold" -40, B holds "Threshold" -12 and "Mode" "Snare", each with its own
        path, modified flag and baseline. */
    std::unique_ptr<juce::XmlElement> makeTwoSlotDocument()
    {
        const auto source = createPreparedInstance();

        if (source == nullptr)
            return {};

        setPlainValue (*source, "Threshold", "-40");
        settle (*source, blockSize);

        auto document = getSavedDocument (*source);
        auto slotB = document != nullptr ? getSlotState (*document, "STATE_A") : nullptr;

        if (slotB == nullptr)
            return {};

        setStoredValue (*slotB, "Threshold", -12.0);
        setStoredValue (*slotB, "Mode", 2.0);
        setSlotState (*document, "STATE_B", *slotB);

        document->setAttribute ("isStateA", "0");
        document->setAttribute ("presetAPath", "User/Slot A");
        document->setAttribute ("presetBPath", "User/Slot B");

        auto* ui = document->getChildByName ("UI");
        ui->setAttribute ("dirtyA", "0");
        ui->setAttribute ("dirtyB", "1");
        ui->setAttribute ("hasBaselineA", "1");
        ui->setAttribute ("hasBaselineB", "1");
        ui->setAttribute ("baselineB01", "0.5,0.25,0.75,0.125,0.375,0.625,0.875,0.0625,1,0,0.5,0.25,0.75");
        return document;
    }
};

TEST_P (EachFormatSession, RestoredActiveSlotBShowsAsParametersAndBothSlotsSurviveThePrepare)
{
    const auto document = makeTwoSlotDocument();
    ASSERT_NE (document, nullptr);

    const auto restored = restoreIntoFreshInstance (WrappedState::withDocument (format, getTemplateState(), *document));
    ASSERT_NE (restored, nullptr);

    EXPECT_NEAR (plainValueOf (*restored, "Threshold"), -12.0f, 0.01f);
    EXPECT_NEAR (getParameter (*restored, "Mode").getValue(), 2.0f / 3.0f, 1.0e-4f);   // "Snare"

    const auto resaved = getSavedDocument (*restored);
    ASSERT_NE (resaved, nullptr);

    EXPECT_EQ (resaved->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (resaved->getStringAttribute ("presetAPath"), "User/Slot A");
    EXPECT_EQ (resaved->getStringAttribute ("presetBPath"), "User/Slot B");

    const auto* ui = resaved->getChildByName ("UI");
    ASSERT_NE (ui, nullptr);
    EXPECT_EQ (ui->getStringAttribute ("hasBaselineB"), "1");
    EXPECT_EQ (ui->getStringAttribute ("baselineB01"),
               "0.500000000,0.250000000,0.750000000,0.125000000,0.375000000,0.625000000,0.875000000,"
               "0.062500000,1.000000000,0.000000000,0.500000000,0.250000000,0.750000000");

    const auto slotA = getSlotState (*resaved, "STATE_A");
    const auto slotB = getSlotState (*resaved, "STATE_B");
    ASSERT_NE (slotA, nullptr);
    ASSERT_NE (slotB, nullptr);

    // The inactive slot A is the restored one, not the live B the first prepare would have seeded.
    EXPECT_NEAR (getStoredValue (*slotA, "Threshold").value_or (0.0), -40.0, 0.01);
    EXPECT_NEAR (getStoredValue (*slotB, "Threshold").value_or (0.0), -12.0, 0.01);
    EXPECT_NEAR (getStoredValue (*slotB, "Mode").value_or (0.0), 2.0, 1.0e-6);
}

//==============================================================================
/** A hostile session document, given as its bytes in JUCE's binary XML form or as raw junk. */
struct HostileCase
{
    const char* name;
    juce::MemoryBlock (*makeDocument) (const juce::XmlElement& valid);
};

void PrintTo (const HostileCase& hostile, std::ostream* os)
{
    *os << hostile.name;
}

/** JUCE's binary XML form of a text, which need not be well-formed XML. */
juce::MemoryBlock binaryXmlOf (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    return out.getMemoryBlock();
}

juce::MemoryBlock withSizePrefixes (const juce::XmlElement& valid, const char* prefixA, const char* prefixB)
{
    juce::XmlElement document (valid);

    for (const auto& [slot, prefix] : { std::pair { "STATE_A", prefixA }, std::pair { "STATE_B", prefixB } })
    {
        auto* child = document.getChildByName (slot);
        const auto text = child->getAllSubText();
        child->deleteAllTextElements();
        child->addTextElement (prefix + text.fromFirstOccurrenceOf (".", false, false));
    }

    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (document, bytes);
    return bytes;
}

const std::array<HostileCase, 4> hostileCases {{
    { "NegativeSizePrefix", [] (const juce::XmlElement& valid) { return withSizePrefixes (valid, "-1.", "-1."); } },
    { "HugeSizePrefix",     [] (const juce::XmlElement& valid) { return withSizePrefixes (valid, "2000000000.", "2000000000."); } },
    { "NestedEntities", [] (const juce::XmlElement&)
        {
            return binaryXmlOf ("<?xml version=\"1.0\"?><!DOCTYPE TAVOStateV3_RESET ["
                                "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                                "<TAVOStateV3_RESET isStateA=\"1\" presetAPath=\"&c;\"/>");
        } },
    { "TenMegabytesOfJunk", [] (const juce::XmlElement&)
        {
            juce::MemoryBlock junk (10 * 1024 * 1024);
            juce::Random random (7);
            random.fillBitsRandomly (junk.getData(), junk.getSize());
            return junk;
        } }
}};

class EachHostileSession : public SessionTest,
                           public ::testing::TestWithParam<std::tuple<Format, HostileCase>>
{
protected:
    void SetUp() override   { loadPlugin (std::get<0> (GetParam())); }
};

TEST_P (EachHostileSession, LeavesTheInstanceWorking)
{
    const auto& hostile = std::get<1> (GetParam());
    const auto instance = createPreparedInstance();
    ASSERT_NE (instance, nullptr);

    setPlainValue (*instance, "Threshold", "-33");
    settle (*instance, blockSize);

    const auto goodState = getState (*instance);
    const auto valid = WrappedState::getDocument (format, goodState);
    ASSERT_NE (valid, nullptr);

    const auto hostileState = WrappedState::withDocumentBytes (format, goodState, hostile.makeDocument (*valid));
    ASSERT_FALSE (hostileState.isEmpty());

    // The host saves once more before the bad document arrives: a document whose slot states are
    // unreadable counts as one without them, and then the slot's stored state (this one) applies.
    setPlainValue (*instance, "Threshold", "-45");
    settle (*instance, blockSize);
    getState (*instance);

    instance->setStateInformation (hostileState.getData(), (int) hostileState.getSize());
    settle (*instance, blockSize);

    // Nothing of the document reached the parameters, and the instance still processes audio.
    EXPECT_NEAR (plainValueOf (*instance, "Threshold"), -45.0f, 0.01f);

    juce::AudioBuffer<float> input (2, 8 * blockSize);
    juce::Random random (3);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (channel, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

    const auto output = processInBlocks (*instance, input, blockSize);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (channel, i))) << "channel " << channel << ", sample " << i;

    // A good state still restores afterwards.
    instance->setStateInformation (goodState.getData(), (int) goodState.getSize());
    settle (*instance, blockSize);
    EXPECT_NEAR (plainValueOf (*instance, "Threshold"), -33.0f, 0.01f);
}

//==============================================================================
/** A rate a host prepares at, with the 12 ms look-ahead of "Mixing" at that rate. */
struct RateCase
{
    const char* name;
    double sampleRate;
    int mixingLatency;
};

void PrintTo (const RateCase& rate, std::ostream* os)
{
    *os << rate.name;
}

const std::array<RateCase, 2> rateCases {{
    { "At48k",   48000.0, 576 },
    { "At44k1",  44100.0, 529 }
}};

/** A session reopened in a DAW: the DAW restores the state, runs the plug-in once and reads its
    latency right away. Nothing here runs the message loop between the restore and the read. */
class EachReopenedSession : public SessionTest,
                            public ::testing::TestWithParam<std::tuple<Format, RateCase>>
{
protected:
    void SetUp() override   { loadPlugin (std::get<0> (GetParam())); }

    /** The states of a session saved with "Mixing" on (the default) and with it off. */
    std::pair<juce::MemoryBlock, juce::MemoryBlock> makeMixingStates()
    {
        const auto source = createPreparedInstance();

        if (source == nullptr)
            return {};

        auto mixingOn = getState (*source);
        setFromHost (getParameter (*source, "Mixing"), 0.0f);
        settle (*source, blockSize);
        return { std::move (mixingOn), getState (*source) };
    }

    /** Restores a state, runs one block and returns the latency the plug-in reports then. */
    int restoreAndRunOnce (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
    {
        instance.setStateInformation (state.getData(), (int) state.getSize());
        processSilence (instance, blockSize);
        return readLatencyDirectly (instance, traits());
    }
};

TEST_P (EachReopenedSession, RestoredMixingStateShowsItsLatencyBeforeAnyMessage)
{
    const auto& rate = std::get<1> (GetParam());
    const auto [mixingOn, mixingOff] = makeMixingStates();
    ASSERT_FALSE (mixingOn.isEmpty());
    ASSERT_FALSE (mixingOff.isEmpty());

    // The DAW's instance has run with the default "Mixing" on long enough for the host to see the
    // look-ahead as its latency.
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    prepare (*instance, rate.sampleRate, blockSize);
    ASSERT_EQ (waitForLatency (*instance, traits(), rate.mixingLatency), rate.mixingLatency);

    EXPECT_EQ (restoreAndRunOnce (*instance, mixingOff), 0);
    EXPECT_EQ (restoreAndRunOnce (*instance, mixingOn), rate.mixingLatency);
    EXPECT_EQ (restoreAndRunOnce (*instance, mixingOff), 0);

    // The host prepares again after the restore, as it does when it reactivates the plug-in, and
    // keeps the latency it reads then.
    instance->releaseResources();
    prepare (*instance, rate.sampleRate, blockSize);
    processSilence (*instance, blockSize);
    EXPECT_EQ (instance->getLatencySamples(), 0);
}

TEST_P (EachReopenedSession, StateRestoredBeforeTheFirstPrepareShowsItsLatencyAfterIt)
{
    const auto& rate = std::get<1> (GetParam());
    const auto [mixingOn, mixingOff] = makeMixingStates();
    ASSERT_FALSE (mixingOn.isEmpty());
    ASSERT_FALSE (mixingOff.isEmpty());

    for (const auto& [state, expected] : { std::pair { &mixingOn, rate.mixingLatency }, std::pair { &mixingOff, 0 } })
    {
        SCOPED_TRACE (expected == 0 ? "\"Mixing\" off" : "\"Mixing\" on");
        const auto instance = createInstance();
        ASSERT_NE (instance, nullptr);

        instance->setStateInformation (state->getData(), (int) state->getSize());
        prepare (*instance, rate.sampleRate, blockSize);
        processSilence (*instance, blockSize);
        EXPECT_EQ (readLatencyDirectly (*instance, traits()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P (Session, EachFormatSession, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return getFormatName (info.param); });

INSTANTIATE_TEST_SUITE_P (Session, EachHostileSession,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::lv2),
                                              ::testing::ValuesIn (hostileCases)),
                          [] (const auto& info)
                          {
                              return getFormatName (std::get<0> (info.param)) + "_" + std::get<1> (info.param).name;
                          });

INSTANTIATE_TEST_SUITE_P (Session, EachReopenedSession,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::lv2),
                                              ::testing::ValuesIn (rateCases)),
                          [] (const auto& info)
                          {
                              return getFormatName (std::get<0> (info.param)) + "_" + std::get<1> (info.param).name;
                          });

} // namespace
} // namespace tavo::host
