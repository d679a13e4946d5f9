// Inputs the fuzz targets (tests/fuzz) found faults with, reduced to what shows each fault, run
// through the same entry points as the target that found it.

#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "SlotTestHelpers.h"
#include "processor/presets/PresetFileIO.h"
#include "processor/state/StateXml.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

namespace
{

using namespace tavo::test;
namespace IDs = tavo::ParamIDs;

/** Runs work on a thread of its own and gives its result, or nothing when it has not finished
    within ten seconds (a hang). An overrunning thread is left to itself: it owns copies of all it
    uses, so the rest of the test program can go on. */
std::optional<bool> finishesInTime (std::function<bool()> work)
{
    auto done = std::make_shared<std::promise<bool>>();
    auto result = done->get_future();

    std::thread ([done, work = std::move (work)] { done->set_value (work()); }).detach();

    if (result.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
        return {};

    return result.get();
}


juce::MemoryBlock sessionOf (TAVOAPAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

//==============================================================================
// JUCE's XML parser loops for ever on a processing instruction that text follows inside an
// element. The learned-profile target found it; sessions, slot states and presets go through the
// same parser.
const char* const processingInstructionTexts[] {
    "<LEARN_PROFILE mode=\"1\" hits=\"5\"><?x?>text</LEARN_PROFILE>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TAVOStateV3_RESET isStateA=\"0\"><?p?>t</TAVOStateV3_RESET>",
    "<TAVOStateV3_RESET><UI><?xml version=\"1.0\"?>ERPAN_ROFIL</UI></TAVOStateV3_RESET>",
};

TEST (FuzzRegression, ProcessingInstructionsInsideElementsAreRefusedBeforeTheParserSeesThem)
{
    for (const auto* text : processingInstructionTexts)
    {
        EXPECT_FALSE (tavo::isSafeStateXmlText (text)) << text;

        const auto parsed = finishesInTime ([block = binaryOfText (text)]
                                            {
                                                return tavo::parseBinaryStateXml (block, tavo::maxSessionStateBytes) != nullptr;
                                            });
        ASSERT_TRUE (parsed.has_value()) << "the parser hung on " << text;
        EXPECT_FALSE (*parsed) << text;
    }

    // The plug-in's own documents start with the declaration, and keep being read.
    EXPECT_TRUE (tavo::isSafeStateXmlText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<TAVOParams/>"));
    EXPECT_TRUE (tavo::isSafeStateXmlText ("  <?xml version=\"1.0\"?><LEARN_PROFILE mode=\"1\"/>"));
    EXPECT_TRUE (tavo::isSafeStateXmlText ("<TAVOParams><PARAM id=\"In\" value=\"0.0\"/></TAVOParams>"));
}

TEST (FuzzRegression, ASessionWithAProcessingInstructionInsideLeavesTheStateAsItWas)
{
    TAVOAPAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setRealValue (processor, IDs::threshold, -42.0f);
    const auto before = sessionOf (processor);

    for (const auto* text : processingInstructionTexts)
    {
        ASSERT_FALSE (tavo::isSafeStateXmlText (text)) << text;    // otherwise the restore would hang

        const auto block = binaryOfText (text);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        settle();

        EXPECT_EQ (sessionOf (processor), before) << text;
        EXPECT_EQ (realValue (processor, IDs::threshold), -42.0f) << text;
        EXPECT_TRUE (processor.getIsStateA()) << text;
    }

    processor.releaseResources();
}

class FuzzRegressionPresets : public PresetFixture {};

TEST_F (FuzzRegressionPresets, APresetWithAProcessingInstructionInsideIsRefused)
{
    const juce::String texts[] {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<TAVOParams>\n"
        "  <PARAM id=\"Tail\" value=\"12.5\"/>\n  <?xml version=\"1.0\"?>x\n</TAVOParams>\n",
        "<TAVOParams><PARAM id=\"Tail\" value=\"12.5\"/><LEARN_PROFILE mode=\"1\"><?p?>t</LEARN_PROFILE></TAVOParams>",
    };

    const auto file = presets().userFolder.getChildFile ("Hangs.zor");

    for (const auto& text : texts)
    {
        setValue ("Tail", 300.0f);
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));

        const auto parsed = finishesInTime ([file] { return tavo::presetio::readPresetXml (file) != nullptr; });
        ASSERT_TRUE (parsed.has_value()) << "the parser hung on " << text;
        EXPECT_FALSE (*parsed) << text;

        EXPECT_FALSE (presets().loadPresetFile (presets().resolvePresetFile ("User/Hangs"))) << text;
        EXPECT_EQ (value ("Tail"), 300.0f) << text;
    }

    EXPECT_EQ (profileReads, 0);
}

//==============================================================================
// After a hexadecimal character reference that the text ends in ("&#x41" and no ";"), JUCE's XML
// parser steps past the end of the text and goes on reading the memory behind it. It also parses
// the name of an entity it does not know as markup ("&<a>&#x41;" reads "<a>&#x41" as elements),
// which brings the same reference about from text that has its ";".
TEST (FuzzRegression, AmpersandsThatStartNoReferenceAreRefusedBeforeTheParserSeesThem)
{
    const char* const refused[] {
        "<LEARN_PROFILE mode=\"1\">&#x41",
        "<TAVOParams>\r\"d value=\"-&&#x",                   // as the fuzzer found it, cut at its zero byte
        "<VOParams>&#X7B;7<77748Rix&<VOParams>&#X7B;7<7M 2i\rO\r\n",    // found next
        "<TAVOStateV3_RESET presetAPath=\"&#x4",
        "<TAVOStateV3_RESET presetAPath=\"&#;\"/>",
        "<TAVOStateV3_RESET presetAPath=\"&#12a;\"/>",
        "<TAVOParams>&#xZ;</TAVOParams>",
        "<TAVOParams>&<a>x</a>;</TAVOParams>",
        "<TAVOParams>&nbsp;</TAVOParams>",
        "<TAVOParams>fish & chips</TAVOParams>",
    };

    for (const auto* text : refused)
    {
        EXPECT_FALSE (tavo::isSafeStateXmlText (text)) << text;
        EXPECT_EQ (tavo::parseBinaryStateXml (binaryOfText (text), tavo::maxSessionStateBytes), nullptr) << text;
    }

    EXPECT_TRUE (tavo::isSafeStateXmlText ("<a b=\"x&#10;y&#x9;&quot;\">&#x41;&#65;&amp;&lt;&gt;&apos;&AMP;</a>"));

    // The writer escapes control characters as character references; such a session still loads.
    TAVOAPAudioProcessor source;
    source.setSlotPresetAndBaseline (1, "User/Two\nLines\tTabbed", false, false, {});
    const auto session = sessionOf (source);
    ASSERT_TRUE (juce::String::fromUTF8 (static_cast<const char*> (session.getData()) + 8).contains ("&#10;"));

    TAVOAPAudioProcessor restored;
    restored.setStateInformation (session.getData(), (int) session.getSize());
    EXPECT_EQ (restored.getSlotPresetPath (1), "User/Two\nLines\tTabbed");
}

TEST_F (FuzzRegressionPresets, APresetThatEndsInACharacterReferenceIsRefused)
{
    setValue ("Tail", 300.0f);

    const auto file = presets().userFolder.getChildFile ("Reference.zor");
    ASSERT_TRUE (file.replaceWithText ("<TAVOParams><PARAM id=\"Tail\" value=\"12.5\"/>&#x4", false, false, nullptr));

    EXPECT_EQ (tavo::presetio::readPresetXml (file), nullptr);
    EXPECT_FALSE (presets().loadPresetFile (file));
    EXPECT_EQ (value ("Tail"), 300.0f);
}

//==============================================================================
// JUCE's UTF-8 check lets overlong forms through ("\xc0\x80" for a zero, "\xc1\x81" for "A"), and
// its strings count such a character's bytes by its value but copy them as they stand: the first
// string made from the text wrote past its memory. The session target found it in a slot state.
TEST (FuzzRegression, TextThatIsNotWellFormedUtf8IsRefused)
{
    struct Row { const char* bytes; bool wellFormed; };

    const Row rows[] {
        { "plain",                  true },
        { "\xc3\xa9",               true },     // U+00E9
        { "\xe2\x82\xac",           true },     // U+20AC
        { "\xf0\x9d\x84\x9e",       true },     // U+1D11E
        { "\xf4\x8f\xbf\xbf",       true },     // U+10FFFF, the last one
        { "\xc0\x80",               false },    // overlong forms
        { "\xc1\x81",               false },
        { "\xe0\x9f\xbf",           false },
        { "\xf0\x8f\xbf\xbf",       false },
        { "\xed\xa0\x80",           false },    // a surrogate
        { "\xf4\x90\x80\x80",       false },    // beyond U+10FFFF
        { "\xf5\x80\x80\x80",       false },
        { "\xff",                   false },
        { "\x80",                   false },    // a continuation byte alone
        { "\xe2\x82",               false },    // cut short
        { "\xc3\x41",               false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (tavo::isWellFormedUtf8 (row.bytes, std::strlen (row.bytes)), row.wellFormed) << juce::String::toHexString (row.bytes, (int) std::strlen (row.bytes));

    TAVOAPAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    const auto before = sessionOf (processor);

    for (const auto* overlong : { "\xc0\x80", "\xc1\x81", "\xe0\x80\x80" })
    {
        juce::MemoryOutputStream text;
        text << "<TAVOStateV3_RESET isStateA=\"0\" presetAPath=\"User/";
        text.write (overlong, std::strlen (overlong));
        text << "Kept\"/>";

        juce::MemoryOutputStream block;
        block.writeInt (0x21324356);
        block.writeInt ((int) text.getDataSize() + 1);
        block.write (text.getData(), text.getDataSize());
        block.writeByte (0);

        EXPECT_EQ (tavo::parseBinaryStateXml (block.getMemoryBlock(), tavo::maxSessionStateBytes), nullptr);

        processor.setStateInformation (block.getData(), (int) block.getDataSize());
        EXPECT_EQ (sessionOf (processor), before);
    }

    processor.releaseResources();
}

TEST_F (FuzzRegressionPresets, APresetThatIsNotWellFormedUtf8IsRefusedAndUtf16StillLoads)
{
    setValue ("Tail", 300.0f);

    const auto file = presets().userFolder.getChildFile ("Encoding.zor");
    const char overlong[] = "<TAVOParams><PARAM id=\"Tail\" value=\"12.5\"/>\xc1\x81</TAVOParams>";
    ASSERT_TRUE (file.replaceWithData (overlong, sizeof (overlong) - 1));

    EXPECT_EQ (tavo::presetio::readPresetXml (file), nullptr);
    EXPECT_FALSE (presets().loadPresetFile (file));
    EXPECT_EQ (value ("Tail"), 300.0f);

    // A preset saved as UTF-16 with its byte-order mark is text the reader converts, and loads.
    ASSERT_TRUE (file.replaceWithText ("<TAVOParams><PARAM id=\"Tail\" value=\"12.5\"/></TAVOParams>", true, true, nullptr));
    EXPECT_TRUE (presets().loadPresetFile (file));
    EXPECT_EQ (value ("Tail"), 12.5f);
}

//==============================================================================
// A learned spread just inside the float range made the score's tolerance (1.75 times the spread)
// infinite, and the similarity infinity over infinity: the score was not a number, and the engine
// then kept the gate shut on every hit. A feature of immense spread accepts any ordinary value.
TEST (FuzzRegression, AnImmenseLearnedSpreadAcceptsAnyOrdinaryValueOfItsFeature)
{
    const auto xml = juce::parseXML ("<LEARN_PROFILE mode=\"1\" hits=\"5\">"
                                     "<LOW count=\"2\" mean=\"0.5\" m2=\"4e76\"/></LEARN_PROFILE>");
    ASSERT_NE (xml, nullptr);

    const auto profile = learnProfileFromXml (xml.get());
    ASSERT_TRUE (profile.isUsableFor (1));

    // Every other feature is at its mean (0), so every term is fully similar.
    for (const auto low : { 0.5f, -1000.0f, 1.0e30f })
        EXPECT_EQ (scoreHitAgainst (profile, 1, { low, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }), 1.0f) << low;

    // The same through the processor, which takes a profile it has read at its next block.
    TAVOAPAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::XmlElement session ("TAVOStateV3_RESET");
    session.addChildElement (new juce::XmlElement (*xml));
    processor.readLearnProfile (session);

    juce::AudioBuffer<float> silence (2, 64);
    silence.clear();
    juce::MidiBuffer midi;
    processor.processBlock (silence, midi);

    EXPECT_EQ (processor.scoreHitAgainstProfile (1, 7.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    processor.releaseResources();
}

//==============================================================================
// A number of more digits than the float range holds read as a finite double, and became infinite
// only when converted to float: a typed value or a session's baseline could then be infinite. It
// now stops at the largest float, so a parameter still takes the end of its range it took before.
TEST (FuzzRegression, NumbersBeyondTheFloatRangeStayFinite)
{
    constexpr auto floatMax = std::numeric_limits<float>::max();

    struct Row { juce::String text; float expected; };

    const juce::String digits39 ("400000000000000000000000000000000000000");   // 4e38

    const Row rows[] {
        { "7777000000000164350001643501662326414171", floatMax },     // as the fuzzer typed it
        { digits39 + " %",                              floatMax },
        { "-" + digits39 + " dB",                       -floatMax },
        { "340000000000000000000000000000000000000",    3.4e38f },
        { "-340000000000000000000000000000000000000 ms", -3.4e38f },
        { "12.5 dB",                                    12.5f },
    };

    for (const auto& row : rows)
    {
        const auto value = tavo::parseValueWithUnit (row.text);
        EXPECT_TRUE (std::isfinite (value)) << row.text;
        EXPECT_EQ (value, row.expected) << row.text;
    }

    TAVOAPAudioProcessor processor;
    processor.baselineFromText (0, digits39 + ",0.25,-" + digits39);
    EXPECT_EQ (processor.getSlotBaselineValue (0, 0), floatMax);
    EXPECT_EQ (processor.getSlotBaselineValue (0, 1), 0.25f);
    EXPECT_EQ (processor.getSlotBaselineValue (0, 2), -floatMax);

    auto* threshold = processor.apvts.getParameter (IDs::threshold);
    EXPECT_EQ (threshold->getValueForText (digits39), 1.0f);
    EXPECT_EQ (threshold->getValueForText ("-" + digits39), 0.0f);
}

//==============================================================================
// A session whose slot state is empty (as a session saved before the first prepare has for the
// slot that is not active): copying the empty slot handed memcpy a null pointer, which the
// undefined-behaviour sanitizer reports. The slot's state is ignored, as any unusable one is.
TEST (FuzzRegression, AnEmptySlotStateIsIgnoredWhenRestoredSwitchedToOrRead)
{
    juce::MemoryBlock session;

    {
        TAVOAPAudioProcessor unprepared;
        session = sessionOf (unprepared);
    }

    auto xml = xmlOf (session);
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getChildByName ("STATE_B")->getAllSubText(), "0.");

    TAVOAPAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setRealValue (processor, IDs::threshold, -42.0f);

    processor.setStateInformation (session.getData(), (int) session.getSize());
    settle();
    EXPECT_EQ (realValue (processor, IDs::threshold), -24.0f);

    // Reading the empty slot, then switching to it.
    juce::MemoryBlock slotState;
    EXPECT_FALSE (processor.getSlotStateBlob (1, slotState));
    EXPECT_TRUE (slotState.isEmpty());

    setRealValue (processor, IDs::threshold, -42.0f);
    processor.switchToStateB();
    EXPECT_FALSE (processor.getIsStateA());
    EXPECT_EQ (realValue (processor, IDs::threshold), -42.0f);

    // Restoring a session in which the empty slot is the active one.
    xml->setAttribute ("isStateA", "0");
    juce::MemoryBlock activeEmpty;
    juce::AudioProcessor::copyXmlToBinary (*xml, activeEmpty);

    TAVOAPAudioProcessor restored;
    restored.prepareToPlay (48000.0, 512);
    setRealValue (restored, IDs::threshold, -42.0f);
    restored.setStateInformation (activeEmpty.getData(), (int) activeEmpty.getSize());
    settle();

    EXPECT_FALSE (restored.getIsStateA());
    EXPECT_EQ (realValue (restored, IDs::threshold), -42.0f);

    processor.releaseResources();
    restored.releaseResources();
}

//==============================================================================
// JUCE's number reader overflows a signed int on an exponent of ten or more significant digits
// (it wraps, so "2e4294967297" read as 20). Such exponents are infinite or zero in truth: they now
// read like a missing value in a learned profile, and like any value that is not finite in slot
// states and presets.
TEST (FuzzRegression, LongExponentsInALearnedProfileReadAsZero)
{
    const auto xml = juce::parseXML ("<LEARN_PROFILE mode=\"1\" hits=\"3\">"
                                     "<LOW count=\"3\" mean=\"2e4294967297\" m2=\"8.041e-7912004114e-04\"/>"
                                     "<MID count=\"5\" mean=\"0.3e+0000000000002\" m2=\"1E-4294967294\"/>"
                                     "</LEARN_PROFILE>");
    ASSERT_NE (xml, nullptr);

    const auto profile = learnProfileFromXml (xml.get());

    EXPECT_EQ (profile.mode, 1);
    EXPECT_EQ (profile.hits, 3);
    EXPECT_EQ (profile[LearnFeature::low].count, 3);
    EXPECT_EQ (profile[LearnFeature::low].mean, 0.0);
    EXPECT_EQ (profile[LearnFeature::low].m2, 0.0);
    EXPECT_EQ (profile[LearnFeature::mid].mean, 30.0);     // leading zeros do not count
    EXPECT_EQ (profile[LearnFeature::mid].m2, 0.0);
}

TEST (FuzzRegression, LongExponentsInASlotStateKeepTheLiveValue)
{
    TAVOAPAudioProcessor processor;
    setRealValue (processor, IDs::threshold, -42.0f);
    setRealValue (processor, IDs::tail, 300.0f);

    ASSERT_TRUE (processor.setSlotStateBlob (0, makeStateBlob ("TAVOParams", { { IDs::threshold, "-2e4294967297" },
                                                                              { IDs::tail, "1.0e+0000000000002" } })));

    EXPECT_EQ (realValue (processor, IDs::threshold), -42.0f);
    EXPECT_EQ (realValue (processor, IDs::tail), 100.0f);    // leading zeros do not count
}

TEST_F (FuzzRegressionPresets, LongExponentsInAPresetKeepTheLiveValue)
{
    setValue ("Tail", 300.0f);
    setValue ("Threshold", -42.0f);

    const auto file = presets().userFolder.getChildFile ("Exponents.zor");
    ASSERT_TRUE (file.replaceWithText ("<TAVOParams><PARAM id=\"Tail\" value=\"2e4294967297\"/>"
                                       "<PARAM id=\"Threshold\" value=\"-3e1\"/></TAVOParams>",
                                       false, false, nullptr));

    ASSERT_TRUE (presets().loadPresetFile (file));
    EXPECT_EQ (value ("Tail"), 300.0f);
    EXPECT_EQ (value ("Threshold"), -30.0f);
}

} // namespace
