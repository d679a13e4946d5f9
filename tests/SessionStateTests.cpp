/*
 * Tests how the processor saves and restores its two-slot session document. The cases cover a full
 * round trip, the document's fixed layout, fallbacks for documents with parts missing or renamed,
 * which learned profile wins, restores made before the first prepare or from another thread, and
 * hostile or empty input that must change nothing. Most tests save an instance with
 * getStateInformation, turn the bytes into XML, change the XML, rebuild the bytes with JUCE's
 * copyXmlToBinary and feed them back through setStateInformation. They then call settle() before
 * reading the live parameters and the slot accessors.
 */
#include <gtest/gtest.h>

#include "SlotTestHelpers.h"

#include <atomic>
#include <functional>
#include <thread>

namespace
{

using namespace tavo::test;
namespace IDs = tavo::ParamIDs;

// Slot indices as the processor's slot calls take them: 0 is A and 1 is B.
constexpr int slotA = 0;
constexpr int slotB = 1;

// Returns a fresh block each time, so two saves can be compared byte for byte with EXPECT_EQ.
juce::MemoryBlock save (TAVOAPAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (TAVOAPAudioProcessor& processor, const juce::MemoryBlock& block)
{
    // The size is narrowed to int because setStateInformation takes an int;
    // AnEmptyOrMissingStateIsIgnored covers zero and negative sizes.
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    // Produces the same binary wrapping the host would hand back, so an edited document reaches
    // setStateInformation in the form a real session would.
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}


std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& block)
{
    // A null result means the block did not parse; callers assert on it before reading the
    // document.
    return xmlOf (block);
}

/** A session whose two slots, paths, flags and baselines all differ from a fresh instance's:
    A holds a snare setting it was loaded with and then edited, B a kit setting edited after it
    was loaded; B is active and the shortcuts are off. */
struct SavedSession
{
    SavedSession()
    {
        // Prepared first, so that both slots exist before any edit.
        source.prepareToPlay (48000.0, 512);

        // Slot A gets a snare setting: threshold -36, hold 75 and mode 2. The baseline is captured
        // from these values, so it records -36, not the later -37.
        setRealValue (source, IDs::threshold, -36.0f);
        setRealValue (source, IDs::hold, 75.0f);
        setRealValue (source, IDs::mode, 2.0f);
        source.captureSlotBaseline (slotA);
        source.presetAPath = "Factory/Snare/Super Tight";
        // The threshold edit is made only after this wait, and the dirty-flag assertions in the
        // round-trip test rest on that edit.
        waitForTrackingWindow (source);
        setRealValue (source, IDs::threshold, -37.0f);
        settle();

        // Slot B starts from what A holds, then gets its own threshold and "Mixing" off before its
        // baseline is taken. The later high-pass edit is what should leave B dirty.
        source.switchToStateB();
        setRealValue (source, IDs::threshold, -18.0f);
        setRealValue (source, IDs::mixing, 0.0f);
        source.captureSlotBaseline (slotB);
        source.presetBPath = "User/Kit B";
        waitForTrackingWindow (source);
        setRealValue (source, IDs::scHpfFreq, 200.0f);
        settle();

        // Bypass is set just before saving; the round-trip test expects a restore to leave the
        // live Bypass at 0 rather than take it from the document.
        setRealValue (source, IDs::bypass, 1.0f);
        // Turned off so the restore must carry a value that differs from a fresh instance's.
        source.uiShortcutsEnabled = false;

        // Saved last, so the block holds B as the active slot, both dirty flags and both
        // baselines.
        block = save (source);
    }

    ~SavedSession()     { source.releaseResources(); }

    TAVOAPAudioProcessor source;
    juce::MemoryBlock block;
};

void expectSameBaselines (TAVOAPAudioProcessor& a, TAVOAPAudioProcessor& b)
{
    for (int slot = 0; slot < 2; ++slot)
    {
        // Compares both slots, including one without a baseline, so a baseline that appears or
        // disappears in a restore fails here.
        EXPECT_EQ (a.hasSlotBaseline (slot), b.hasSlotBaseline (slot));

        for (int i = 0; i < tavo::numTrackedParams; ++i)
            EXPECT_NEAR (a.getSlotBaselineValue (slot, i), b.getSlotBaselineValue (slot, i), 1.0e-8) << slot << " " << i;
    }
}

//==============================================================================
TEST (SessionState, ARoundTripRestoresBothSlotsAndEverythingAroundThem)
{
    SavedSession session;
    ASSERT_TRUE (session.source.isSlotDirty (slotA));
    ASSERT_TRUE (session.source.isSlotDirty (slotB));

    TAVOAPAudioProcessor restored;
    // Prepared at a different rate and block size from the source, so nothing in the document may
    // depend on the preparation.
    restored.prepareToPlay (44100.0, 256);
    restore (restored, session.block);
    settle();

    EXPECT_FALSE (restored.getIsStateA());
    EXPECT_EQ (restored.getSlotPresetPath (slotA), "Factory/Snare/Super Tight");
    EXPECT_EQ (restored.getSlotPresetPath (slotB), "User/Kit B");
    EXPECT_TRUE (restored.isSlotDirty (slotA));
    EXPECT_TRUE (restored.isSlotDirty (slotB));
    expectSameBaselines (restored, session.source);
    EXPECT_FALSE (restored.uiShortcutsEnabled);

    // B is active, so the live tree shows B's edited values: threshold -18, high-pass 200,
    // "Mixing" 0.
    EXPECT_FLOAT_EQ (realValue (restored, IDs::threshold), -18.0f);
    EXPECT_FLOAT_EQ (realValue (restored, IDs::scHpfFreq), 200.0f);
    EXPECT_EQ (realValue (restored, IDs::mixing), 0.0f);
    EXPECT_EQ (realValue (restored, IDs::bypass), 0.0f) << "the live Bypass is not taken from the state";

    // Saved again, the document is the one it was restored from.
    EXPECT_EQ (save (restored), session.block);

    // Switching shows that A's parked state came through too: its edited -37, hold 75, mode 2 and
    // "Mixing" still 1.
    restored.switchToStateA();
    settle();
    EXPECT_FLOAT_EQ (realValue (restored, IDs::threshold), -37.0f);
    EXPECT_FLOAT_EQ (realValue (restored, IDs::hold), 75.0f);
    EXPECT_EQ (realValue (restored, IDs::mode), 2.0f);
    EXPECT_EQ (realValue (restored, IDs::mixing), 1.0f);
    EXPECT_TRUE (restored.isSlotDirty (slotA));
    restored.releaseResources();
}

TEST (SessionState, TheDocumentHasItsFixedLayout)
{
    TAVOAPAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // Gives B a path and a baseline of 13 values of 0.5 while A keeps none, so the layout holds
    // both a present and an absent baseline.
    processor.setSlotPresetAndBaseline (slotB, "User/B", false, true, std::vector<float> (13, 0.5f));

    const auto xml = documentOf (save (processor));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "TAVOStateV3_RESET");

    const juce::StringArray attributes { "isStateA", "presetAPath", "presetBPath", "presetA", "presetB",
                                         "uiShortcutsEnabled", "pluginVersion" };
    // The count and then the order of the attributes are checked, so an added, dropped or
    // reordered attribute fails.
    ASSERT_EQ (xml->getNumAttributes(), attributes.size());

    for (int i = 0; i < attributes.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), attributes[i]);

    EXPECT_EQ (xml->getStringAttribute ("isStateA"), "1");
    EXPECT_EQ (xml->getStringAttribute ("presetB"), "User/B");
    EXPECT_EQ (xml->getStringAttribute ("uiShortcutsEnabled"), "1");
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.0.1");

    const juce::StringArray children { "STATE_A", "STATE_B", "UI" };

    // The first three children are checked by position. Only the child after them, at index 3, may
    // be the learned profile, checked below.
    for (int i = 0; i < children.size(); ++i)
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), children[i]);

    const auto* ui = xml->getChildByName ("UI");
    const juce::StringArray uiAttributes { "dirtyA", "dirtyB", "hasBaselineA", "hasBaselineB", "baselineA01", "baselineB01" };
    ASSERT_EQ (ui->getNumAttributes(), uiAttributes.size());

    for (int i = 0; i < uiAttributes.size(); ++i)
        EXPECT_EQ (ui->getAttributeName (i), uiAttributes[i]);

    EXPECT_EQ (ui->getStringAttribute ("hasBaselineB"), "1");
    // Baseline values are written with nine decimal places, separated by commas.
    EXPECT_TRUE (ui->getStringAttribute ("baselineB01").startsWith ("0.500000000,0.500000000,"));
    // A has no baseline, yet its list still holds 13 entries.
    EXPECT_EQ (juce::StringArray::fromTokens (ui->getStringAttribute ("baselineA01"), ",", "").size(), 13);

    // The slot states are JUCE's size-prefixed encoding of binary XML parameter trees.
    juce::MemoryBlock stateA;
    // Only the STATE_A text is decoded: a size, a dot, then JUCE's base64 of the slot's own binary
    // XML.
    ASSERT_TRUE (stateA.fromBase64Encoding (xml->getChildByName ("STATE_A")->getAllSubText()));
    ASSERT_NE (xmlOf (stateA), nullptr);
    EXPECT_EQ (xmlOf (stateA)->getTagName(), "TAVOParams");

    // The profile child is checked only when this build writes it.
    if (learnProfileIsWritten (processor))
    {
        EXPECT_EQ (xml->getChildElement (3)->getTagName(), "LEARN_PROFILE");
    }

    processor.releaseResources();
}

TEST (SessionState, AStateSavedBeforeTheFirstPrepareHasAnEmptyInactiveSlot)
{
    TAVOAPAudioProcessor processor;
    const auto xml = documentOf (save (processor));

    ASSERT_NE (xml, nullptr);
    // Before the first prepare, the inactive slot holds an empty block, which JUCE encodes as a
    // size of zero followed by the dot.
    EXPECT_EQ (xml->getChildByName ("STATE_B")->getAllSubText(), "0.");
    EXPECT_TRUE (processor.isCompatibleStateBlob (processor.stateA));
}

//==============================================================================
/** Restores a variant of a saved session into an instance whose own state differs from it. */
struct VariantCase
{
    const char* name;
    // Edits the parsed copy of the saved document before it is restored.
    std::function<void (juce::XmlElement&)> change;
    // Runs on the restored instance; each check names only the fields its variant should affect.
    std::function<void (TAVOAPAudioProcessor&)> check;
};

TEST (SessionState, VariantsOfTheDocumentFallBackAsDocumented)
{
    SavedSession session;

    // Each variant removes or renames one part of SavedSession's document. The check shows whether
    // the restore took the document's value or kept the instance's own, which differs from both
    // the document and a fresh instance.
    const VariantCase cases[] {
        { "former root name",
          [] (juce::XmlElement& xml) { xml.setTagName ("RUXStateV3_RESET"); },
          [] (TAVOAPAudioProcessor& p)
          {
              EXPECT_EQ (p.getSlotPresetPath (slotB), "User/Kit B");
              EXPECT_FALSE (p.getIsStateA());
              EXPECT_FLOAT_EQ (realValue (p, IDs::threshold), -18.0f);
          } },
        { "only the short path names",
          [] (juce::XmlElement& xml)
          {
              xml.removeAttribute ("presetAPath");
              xml.removeAttribute ("presetBPath");
              xml.setAttribute ("presetA", "User/Short A");
              xml.setAttribute ("presetB", "User/Short B");
          },
          [] (TAVOAPAudioProcessor& p)
          {
              EXPECT_EQ (p.getSlotPresetPath (slotA), "User/Short A");
              EXPECT_EQ (p.getSlotPresetPath (slotB), "User/Short B");
          } },
        { "no path at all",
          [] (juce::XmlElement& xml)
          {
              for (auto* name : { "presetAPath", "presetBPath", "presetA", "presetB" })
                  xml.removeAttribute (name);
          },
          [] (TAVOAPAudioProcessor& p)
          {
              // With no path attribute of either form, the instance's own paths stay.
              EXPECT_EQ (p.getSlotPresetPath (slotA), "User/Own A");
              EXPECT_EQ (p.getSlotPresetPath (slotB), "User/Own B");
          } },
        { "no shortcuts switch",
          [] (juce::XmlElement& xml) { xml.removeAttribute ("uiShortcutsEnabled"); },
          [] (TAVOAPAudioProcessor& p) { EXPECT_TRUE (p.uiShortcutsEnabled); } },
        { "no active slot",
          [] (juce::XmlElement& xml) { xml.removeAttribute ("isStateA"); },
          [] (TAVOAPAudioProcessor& p)
          {
              // Without isStateA the restore falls back to slot A, so A's -37 goes live.
              EXPECT_TRUE (p.getIsStateA());
              EXPECT_FLOAT_EQ (realValue (p, IDs::threshold), -37.0f);
          } },
        { "no UI",
          [] (juce::XmlElement& xml) { xml.removeChildElement (xml.getChildByName ("UI"), true); },
          [] (TAVOAPAudioProcessor& p)
          {
              // Without the UI element, the baselines are the instance's own: none for A, and 0.75
              // in every entry for B.
              EXPECT_FALSE (p.hasSlotBaseline (slotA));
              EXPECT_TRUE (p.hasSlotBaseline (slotB));
              EXPECT_EQ (p.getSlotBaselineValue (slotB, 4), 0.75f);
          } },
        { "UI without B's baseline",
          [] (juce::XmlElement& xml) { xml.getChildByName ("UI")->removeAttribute ("baselineB01"); },
          [] (TAVOAPAudioProcessor& p)
          {
              // The flag still says B has a baseline, but with its list gone every value reads 0.
              EXPECT_TRUE (p.hasSlotBaseline (slotB));

              for (int i = 0; i < tavo::numTrackedParams; ++i)
                  EXPECT_EQ (p.getSlotBaselineValue (slotB, i), 0.0f);

              // A's baseline is still read from the document: index 2 holds the threshold
              // normalised from -36, the value captured before A was edited.
              EXPECT_FLOAT_EQ (p.getSlotBaselineValue (slotA, 2), normalised (p, IDs::threshold, -36.0f));
          } },
        { "no slot states",
          [] (juce::XmlElement& xml)
          {
              xml.removeChildElement (xml.getChildByName ("STATE_A"), true);
              xml.removeChildElement (xml.getChildByName ("STATE_B"), true);
          },
          [] (TAVOAPAudioProcessor& p)
          {
              // Without slot states, the paths still come from the document, but B keeps the
              // instance's own stored threshold of -5, which then goes live because B is active.
              EXPECT_EQ (p.getSlotPresetPath (slotB), "User/Kit B");
              EXPECT_EQ (paramText (p.stateB, IDs::threshold).getFloatValue(), -5.0f);

              // B's own stored state was applied.
              EXPECT_FLOAT_EQ (realValue (p, IDs::threshold), -5.0f);
          } },
    };

    const auto original = documentOf (session.block);
    ASSERT_NE (original, nullptr);

    for (const auto& variant : cases)
    {
        SCOPED_TRACE (variant.name);

        TAVOAPAudioProcessor processor;
        processor.prepareToPlay (44100.0, 256);
        // The instance's own state differs from both the document and a fresh instance, so each
        // check can tell which one a value came from.
        processor.uiShortcutsEnabled = false;
        processor.presetAPath = "User/Own A";
        processor.presetBPath = "User/Own B";
        processor.setSlotPresetAndBaseline (slotB, "User/Own B", false, true, std::vector<float> (13, 0.75f));
        ASSERT_TRUE (processor.setSlotStateBlob (slotB, makeStateBlob ("TAVOParams", { { IDs::threshold, "-5" } })));

        // Copies the parsed original, so each variant starts from the unchanged document.
        auto xml = *original;
        variant.change (xml);
        restore (processor, binaryOf (xml));
        settle();

        variant.check (processor);
        processor.releaseResources();
    }
}

TEST (SessionState, AShortcutsSwitchOfZeroTurnsThemOff)
{
    TAVOAPAudioProcessor processor;
    auto xml = documentOf (save (processor));
    // Only the value changes; every other part is the instance's own saved document.
    xml->setAttribute ("uiShortcutsEnabled", "0");

    restore (processor, binaryOf (*xml));
    EXPECT_FALSE (processor.uiShortcutsEnabled);
}

TEST (SessionState, AForeignRootChangesNothing)
{
    SavedSession session;
    TAVOAPAudioProcessor processor;
    const auto before = save (processor);

    auto xml = documentOf (session.block);
    xml->setTagName ("SomeOtherPluginState");
    restore (processor, binaryOf (*xml));

    // An unknown root tag must leave the saved state exactly as it was.
    EXPECT_EQ (save (processor), before);
}

//==============================================================================
TEST (SessionState, TheLearnedProfileOfTheActiveSlotWinsOverTheSessions)
{
    TAVOAPAudioProcessor processor;

    // Skipped while the build writes no profile; a missing profile would otherwise make the checks
    // meaningless.
    if (! learnProfileIsWritten (processor))
        GTEST_SKIP() << "the learned profile is not written into documents yet";

    const auto makeProfile = [] (int hits)
    {
        auto profile = std::make_unique<juce::XmlElement> ("LEARN_PROFILE");
        profile->setAttribute ("mode", 1);
        profile->setAttribute ("hits", hits);
        return profile;
    };

    // rootHits is the profile at the document's root and slotHits the one inside STATE_A; 0 means
    // that profile is left out.
    struct Case { int rootHits; int slotHits; int expectedHits; };

    // A profile inside the active slot wins over the root's, so 5 and 7 give 7, and either one
    // alone is used as it is. With neither, the written profile still exists but has 0 hits.
    for (const auto& c : { Case { 5, 0, 5 }, Case { 5, 7, 7 }, Case { 0, 0, 0 }, Case { 0, 4, 4 } })
    {
        auto slotXml = xmlOf (makeStateBlob ("TAVOParams", { { IDs::threshold, "-30" } }));

        if (c.slotHits > 0)
            slotXml->addChildElement (makeProfile (c.slotHits).release());

        auto session = documentOf (save (processor));
        // Removes any profile the saved document already carries, so the only profiles present are
        // the ones this case adds.
        session->deleteAllChildElementsWithTagName ("LEARN_PROFILE");
        session->getChildByName ("STATE_A")->deleteAllTextElements();
        // STATE_A's text is rebuilt in the size-prefixed base64 form the document uses.
        session->getChildByName ("STATE_A")->addTextElement (binaryOf (*slotXml).toBase64Encoding());

        if (c.rootHits > 0)
            session->addChildElement (makeProfile (c.rootHits).release());

        restore (processor, binaryOf (*session));

        const auto written = documentOf (save (processor));
        const auto* profile = written->getChildByName ("LEARN_PROFILE");
        ASSERT_NE (profile, nullptr);
        EXPECT_EQ (profile->getIntAttribute ("hits"), c.expectedHits) << c.rootHits << " " << c.slotHits;
    }
}

TEST (SessionState, ARoundTripKeepsTheLearnedProfile)
{
    TAVOAPAudioProcessor source;

    if (! learnProfileIsWritten (source))
        GTEST_SKIP() << "the learned profile is not written into documents yet";

    juce::XmlElement holder ("HOLDER");
    // readLearnProfile is given the parent element and finds LEARN_PROFILE among its children.
    auto* profile = holder.createNewChildElement ("LEARN_PROFILE");
    profile->setAttribute ("mode", 2);
    profile->setAttribute ("hits", 6);
    auto* low = profile->createNewChildElement ("LOW");
    low->setAttribute ("count", 6);
    low->setAttribute ("mean", 0.125);
    low->setAttribute ("m2", 0.5);
    // One band holds count 6, mean 0.125 and m2 0.5. The mean is compared exactly after the round
    // trip, so it must survive the decimal text.
    source.readLearnProfile (holder);

    TAVOAPAudioProcessor restored;
    // Restored into an instance that was never prepared.
    restore (restored, save (source));

    const auto written = documentOf (save (restored));
    const auto* restoredProfile = written->getChildByName ("LEARN_PROFILE");
    ASSERT_NE (restoredProfile, nullptr);
    EXPECT_EQ (restoredProfile->getIntAttribute ("mode"), 2);
    EXPECT_EQ (restoredProfile->getIntAttribute ("hits"), 6);
    EXPECT_EQ (restoredProfile->getChildByName ("LOW")->getDoubleAttribute ("mean"), 0.125);
}

//==============================================================================
TEST (SessionState, ARestoreBeforeTheFirstPrepareKeepsTheInactiveSlot)
{
    SavedSession session;
    auto xml = documentOf (session.block);
    // A is made active, so B is the inactive slot that must outlive the first prepare.
    xml->setAttribute ("isStateA", "1");

    TAVOAPAudioProcessor processor;
    restore (processor, binaryOf (*xml));
    processor.prepareToPlay (48000.0, 512);

    // After prepare, A's edited -37 is live; the switch below shows B still holds -18 and the 200
    // Hz high-pass.
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -37.0f);

    processor.switchToStateB();
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -18.0f);
    EXPECT_FLOAT_EQ (realValue (processor, IDs::scHpfFreq), 200.0f);
    processor.releaseResources();
}

TEST (SessionState, StateCallsWorkFromAnyThreadBeforeAndAfterPrepare)
{
    SavedSession session;
    TAVOAPAudioProcessor processor;
    juce::MemoryBlock savedBeforePrepare, savedAfterPrepare;
    std::atomic<bool> finished { false };

    // Stands in for a host thread making state calls both before and after prepare.
    std::thread host ([&]
    {
        restore (processor, session.block);
        savedBeforePrepare = save (processor);
        processor.prepareToPlay (48000.0, 512);
        restore (processor, session.block);
        savedAfterPrepare = save (processor);
        finished = true;
    });

    // Meanwhile the message thread delivers the processor's updates and reads what an editor reads.
    while (! pumpUntil ([&] { return finished.load(); }, 50))
    {
        processor.getSlotPresetPath (slotA).length();
        processor.getSlotBaselineValue (slotB, 3);
        processor.isSlotDirty (slotA);
    }

    host.join();
    settle();

    // The saves taken before and after prepare must both equal the session's bytes.
    EXPECT_EQ (savedBeforePrepare, session.block);
    EXPECT_EQ (savedAfterPrepare, session.block);
    EXPECT_FALSE (processor.getIsStateA());
    EXPECT_TRUE (processor.isSlotDirty (slotB));
    EXPECT_FLOAT_EQ (realValue (processor, IDs::threshold), -18.0f);
    processor.releaseResources();
}

TEST (SessionState, ConcurrentStateCallsAndEditorReadsStayConsistent)
{
    SavedSession session;
    TAVOAPAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        // Two hundred restore and save pairs keep the host thread busy while the loop below reads.
        for (int i = 0; i < 200; ++i)
        {
            restore (processor, session.block);
            juce::MemoryBlock block;
            processor.getStateInformation (block);
        }

        done = true;
    });

    while (! done)
    {
        tavo::test::pumpMessages (1);
        const auto path = processor.getSlotPresetPath (slotB);
        // A read may see only the fresh instance's "Factory/Default" or the restored "User/Kit B";
        // any other text fails.
        EXPECT_TRUE (path == "User/Kit B" || path == "Factory/Default") << path;
    }

    host.join();
    settle();
    // After all the restores, the saved state equals the session's bytes.
    EXPECT_EQ (save (processor), session.block);
    processor.releaseResources();
}

//==============================================================================
/** A document built from the instance's own saved state with one part made hostile: restoring it
    must leave the state exactly as it was. */
struct HostileCase
{
    const char* name;
    // Builds the hostile bytes from the instance's own saved block, which is passed in unchanged.
    std::function<juce::MemoryBlock (const juce::MemoryBlock& own)> make;

    // Dropping parameters reorders the live tree, so such a document is compared by its values.
    bool sameDocument = true;
};

juce::MemoryBlock withStateB (const juce::MemoryBlock& own, const juce::String& text)
{
    // Only STATE_B's text changes; everything else stays byte for byte the instance's own
    // document.
    auto xml = documentOf (own);
    auto* stateB = xml->getChildByName ("STATE_B");
    stateB->deleteAllTextElements();
    stateB->addTextElement (text);
    return binaryOf (*xml);
}

TEST (SessionState, HostileDocumentsLeaveTheStateAsItWas)
{
    const HostileCase cases[] {
        { "wrong magic", [] (const juce::MemoryBlock& own)
          {
              auto block = own;
              // Changes the first byte, the start of the four-byte marker JUCE puts at the head of
              // binary XML.
              block[0] = (char) (block[0] ^ 0x55);
              return block;
          } },
        { "truncated", [] (const juce::MemoryBlock& own)
          {
              return juce::MemoryBlock (own.getData(), own.getSize() / 2);
          } },
        { "declared length cut short", [] (const juce::MemoryBlock& own)
          {
              auto block = own;
              // In JUCE's binary XML, bytes 4 to 7 hold the text length as a little-endian
              // integer; this declares only 40 bytes.
              block[4] = 40; block[5] = 0; block[6] = 0; block[7] = 0;
              return block;
          } },
        { "only the header", [] (const juce::MemoryBlock& own)
          {
              // The eight header bytes are kept with no text after them.
              return juce::MemoryBlock (own.getData(), 8);
          } },
        { "foreign root", [] (const juce::MemoryBlock&)
          {
              return binaryOfText ("<OtherState isStateA=\"0\" presetAPath=\"User/X\"/>");
          } },
        { "document type with entities", [] (const juce::MemoryBlock&)
          {
              // b expands to ten copies of a, 100 characters in all. The restore must not be led
              // by the document type into taking "&b;" as a path.
              return binaryOfText ("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                                   "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                   "<TAVOStateV3_RESET isStateA=\"0\" presetAPath=\"&b;\"/>");
          } },
        { "entity without document type", [] (const juce::MemoryBlock&)
          {
              return binaryOfText ("<!ENTITY a \"x\"><TAVOStateV3_RESET presetAPath=\"User/Y\"/>");
          } },
        { "elements nested a hundred thousand deep", [] (const juce::MemoryBlock&)
          {
              juce::String text ("<TAVOStateV3_RESET presetAPath=\"User/Z\">");

              // A hundred thousand opening tags with none closed.
              for (int i = 0; i < 100000; ++i)
                  text << "<a>";

              return binaryOfText (text);
          } },
        { "text that is not UTF-8", [] (const juce::MemoryBlock&)
          {
              auto block = binaryOfText ("<TAVOStateV3_RESET presetAPath=\"User/W\"/>");
              // The byte 0xC3 begins a two-byte UTF-8 sequence, and 0x28 cannot continue it, so
              // the text is no longer valid UTF-8.
              static_cast<char*> (block.getData())[30] = (char) 0xC3;
              static_cast<char*> (block.getData())[31] = (char) 0x28;
              return block;
          } },
        { "negative size prefix",        [] (const juce::MemoryBlock& own) { return withStateB (own, "-1.AAAA"); } },
        { "two-gigabyte size prefix",    [] (const juce::MemoryBlock& own) { return withStateB (own, "2000000000.AAAA"); } },
        { "size prefix beyond 64 bits",  [] (const juce::MemoryBlock& own) { return withStateB (own, "99999999999999999999999.AA"); } },
        { "size beyond the encoded text", [] (const juce::MemoryBlock& own) { return withStateB (own, "100.AAAA"); } },
        { "size with a sign",            [] (const juce::MemoryBlock& own) { return withStateB (own, "+3.AAAA"); } },
        { "no size prefix",              [] (const juce::MemoryBlock& own) { return withStateB (own, "AAAAAAAA"); } },
        { "a slot state of 400 kB", [] (const juce::MemoryBlock& own)
          {
              // 400000 bytes take 533334 base64 characters (400000 × 4 / 3, rounded up), so the
              // size matches the text and only the size itself is at stake.
              return withStateB (own, "400000." + juce::String::repeatedString ("A", 533334));
          } },
        { "a document of 10 MB", [] (const juce::MemoryBlock& own)
          {
              // Likewise, 7500000 bytes match 10000000 characters, which makes the whole document
              // about 10 MB.
              return withStateB (own, "7500000." + juce::String::repeatedString ("A", 10000000));
          } },
        { "values that are not numbers", [] (const juce::MemoryBlock& own)
          {
              auto xml = documentOf (own);
              auto* stateA = xml->getChildByName ("STATE_A");
              juce::MemoryBlock slot;
              slot.fromBase64Encoding (stateA->getAllSubText());
              auto slotXml = xmlOf (slot);

              // The threshold gets "nan" and every other parameter "inf".
              for (auto* param : slotXml->getChildWithTagNameIterator ("PARAM"))
                  param->setAttribute ("value", param->getStringAttribute ("id") == IDs::threshold ? "nan" : "inf");

              stateA->deleteAllTextElements();
              stateA->addTextElement (binaryOf (*slotXml).toBase64Encoding());
              return binaryOf (*xml);
          }, false },
    };

    TAVOAPAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // The instance's own state uses values no case supplies: threshold -42, B's path "User/Kept"
    // and B's stored threshold -7.
    setRealValue (processor, IDs::threshold, -42.0f);
    processor.setSlotPresetAndBaseline (slotB, "User/Kept", true, true, std::vector<float> (13, 0.5f));
    ASSERT_TRUE (processor.setSlotStateBlob (slotB, makeStateBlob ("TAVOParams", { { IDs::threshold, "-7" } })));

    const auto own = save (processor);

    std::vector<float> ownValues;

    // Live values are recorded in rawParamOrder so each case can be compared value by value, even
    // where the document's order differs.
    for (const auto* id : tavo::rawParamOrder)
        ownValues.push_back (realValue (processor, id));

    for (const auto& hostile : cases)
    {
        SCOPED_TRACE (hostile.name);

        const auto block = hostile.make (own);
        // No hostile input may throw out of setStateInformation.
        EXPECT_NO_THROW (restore (processor, block));
        settle();

        if (hostile.sameDocument)
        {
            EXPECT_EQ (save (processor), own);
        }

        for (size_t i = 0; i < ownValues.size(); ++i)
            EXPECT_EQ (realValue (processor, tavo::rawParamOrder[i]), ownValues[i]) << tavo::rawParamOrder[i];

        // A's path is never set here, so "Factory/Default" shows it was left alone.
        EXPECT_EQ (processor.getSlotPresetPath (slotA), "Factory/Default");
        EXPECT_EQ (processor.getSlotPresetPath (slotB), "User/Kept");
        EXPECT_EQ (paramText (processor.stateB, IDs::threshold).getFloatValue(), -7.0f);
        // The live tree keeps the instance's own root type.
        EXPECT_EQ (processor.apvts.state.getType().toString(), "TAVOParams");
    }

    processor.releaseResources();
}

TEST (SessionState, AnEmptyOrMissingStateIsIgnored)
{
    TAVOAPAudioProcessor processor;
    const auto before = save (processor);

    // A null pointer with a nonzero size, then a zero size, then a negative size: none may change
    // anything.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (before.getData(), 0);
    processor.setStateInformation (before.getData(), -5);

    EXPECT_EQ (save (processor), before);
}

} // namespace
