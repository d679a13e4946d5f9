/*
 * Tests the state menu of the A and B slot buttons: its layout, when "Paste state" is enabled,
 * copying between slots and between instances, reset to default, the flash that confirms an
 * action, and how its call-out box fades, closes and is torn down with the window. StateMenuPair
 * adds a second processor and window to the fixture in the same process, so that the process-wide
 * state clipboard is shared between them; the clipboard is emptied before set-up and after
 * tear-down so no test sees another's copy. Clicks go through the window's peer as real mouse
 * events, and messages are pumped afterwards because closing, fading and deletion run later on the
 * message thread.
 */
#include "EditorTestSupport.h"
#include "ControlTestSupport.h"

#include "editor/StateClipboard.h"
#include "editor/ZorStateMenu.h"

#include <thread>

using tavo::test::EditorFixture;
using Editor = TAVOAPAudioProcessorEditor;
using Probe = EditorTestProbe;

namespace
{
    // Item indices in the order the menu lays them out, top to bottom; the layout test checks the
    // texts in this order.
    constexpr int copyToOtherItem = 0, copyStateItem = 1, pasteStateItem = 2, resetItem = 3;

    /** Empties the process-wide clipboard, so that each test starts as a fresh process does. */
    void clearClipboard()
    {
        // The fields are reset under the clipboard's own lock, as every other access here takes
        // it.
        auto& clipboard = Probe::getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        clipboard.stateBlob = juce::MemoryBlock();
        clipboard.presetPath = {};
        clipboard.dirty = false;
        clipboard.hasBaseline = false;
        clipboard.baselineValues.clear();
    }

    BarButton& slotButton (Editor& editor, int slot)
    {
        // Slot 0 is A; any other value picks B.
        return slot == 0 ? Probe::stateAButton (editor) : Probe::stateBButton (editor);
    }

    /** The menu in the window's open state-menu call-out, or null. */
    ZorStateMenu* openMenu (Editor& editor)
    {
        auto* box = Probe::stateMenuCallout (editor).getComponent();
        // The menu is taken as the box's first child; null when no box is open or that child is
        // not a ZorStateMenu.
        return box != nullptr ? dynamic_cast<ZorStateMenu*> (box->getChildComponent (0)) : nullptr;
    }

    ZorStateMenu* showMenu (Editor& editor, int slot)
    {
        // Returns null when showStateMenu does not leave a box open straight away, which the
        // callers assert against.
        editor.showStateMenu (slot, slotButton (editor, slot));
        return openMenu (editor);
    }

    /** A press and release of a mouse button on the centre of a widget, through its window's peer,
        as the mouse gives it. */
    void pressOn (juce::Component& target, juce::ModifierKeys button)
    {
        // A widget that is not on the desktop has no peer, and the assertion stops the test there.
        auto* peer = target.getPeer();
        ASSERT_NE (peer, nullptr);

        // Peer events take a float point in the coordinates of the peer's top-level component, so
        // the target's centre is converted from its own.
        const auto at = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        const auto time = juce::Time::currentTimeMillis();

        // Three events at one point and one time: a move with no buttons down, a press with the
        // given button, and a release with none, as a real click delivers them.
        for (const auto modifiers : { juce::ModifierKeys(), button, juce::ModifierKeys() })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, modifiers,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);
    }

    void clickOn (juce::Component& target)         { pressOn (target, juce::ModifierKeys::leftButtonModifier); }
    void rightClickOn (juce::Component& target)    { pressOn (target, juce::ModifierKeys::rightButtonModifier); }

    float valueOf (TAVOAPAudioProcessor& processor, const juce::String& id)
    {
        auto& p = tavo::test::parameter (processor, id);
        // Gives the value in the parameter's own range, for example dB, by converting from the
        // normalised value.
        return p.convertFrom0to1 (p.getValue());
    }

    /** Gives a slot a preset path, a modified flag and a baseline of 13 equal values. */
    void markSlot (TAVOAPAudioProcessor& processor, int slot, const juce::String& path, float baselineValue)
    {
        // The baseline vector has one entry per watched parameter of the editor, each set to the
        // same value.
        processor.setSlotPresetAndBaseline (slot, path, true, true,
                                            std::vector<float> ((size_t) Editor::numWatchedParameters, baselineValue));
    }
} // namespace

//==============================================================================
/** Two plug-in instances, each with its window, in one process: the clipboard is shared. */
class StateMenuPair : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The clipboard is emptied before the base set-up, so even the first window is built
        // against an empty clipboard.
        clearClipboard();
        EditorFixture::SetUp();

        // A fatal failure in the base set-up leaves no editor to pair with, so the second instance
        // is not built.
        if (HasFatalFailure())
            return;

        otherProcessor = std::make_unique<TAVOAPAudioProcessor>();
        otherProcessor->setRateAndBufferSizeDetails (48000.0, 256);
        otherProcessor->prepareToPlay (48000.0, 256);

        // createEditor's result is owned here and must be the plug-in's own editor type; it is put
        // on the desktop below the first window and pumped briefly so it is showing before the
        // test starts.
        otherEditor.reset (dynamic_cast<Editor*> (otherProcessor->createEditor()));
        ASSERT_NE (otherEditor, nullptr);
        otherEditor->setTopLeftPosition (20, 500);
        otherEditor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        otherEditor->setVisible (true);
        tavo::test::pumpMessages (30);
    }

    void TearDown() override
    {
        // The second window goes before its processor, and pending messages are delivered in
        // between so deferred deletions run while the processor still exists.
        otherEditor.reset();
        tavo::test::deliverPendingMessages();

        if (otherProcessor != nullptr)
            otherProcessor->releaseResources();

        otherProcessor.reset();
        EditorFixture::TearDown();
        // Emptied again after tear-down, so a copy made here cannot enable paste in a later test
        // of the process.
        clearClipboard();

        // A menu closed by the test dismisses its box 150 ms later from a one-off timer; let it
        // run, so that nothing of it is left when the process ends.
        tavo::test::pumpMessages (400);
    }

    // Index 0 names the fixture's own window and processor; any other index the second pair.
    Editor& window (int index)                      { return index == 0 ? *editor : *otherEditor; }
    TAVOAPAudioProcessor& instance (int index)      { return index == 0 ? *processor : *otherProcessor; }

    /** Opens a slot's menu, clicks one of its items and lets the window handle what follows. */
    void runMenuItem (int windowIndex, int slot, int item)
    {
        auto* menu = showMenu (window (windowIndex), slot);
        ASSERT_NE (menu, nullptr);
        // A disabled item would ignore the click, so it is asserted enabled first, with its text
        // in the failure message.
        ASSERT_TRUE (menu->getItem (item).isEnabled()) << menu->getItem (item).getButtonText();
        clickOn (menu->getItem (item));
    }

    std::unique_ptr<TAVOAPAudioProcessor> otherProcessor;
    std::unique_ptr<Editor> otherEditor;
};

// Joins the two-window fixture with a table of cases, for the parameterised suites below.
template <typename Case>
class StateMenuTable : public StateMenuPair,
                       public ::testing::WithParamInterface<Case>
{
};

//==============================================================================
namespace
{
    struct RightClickCase
    {
        std::string name;
        int slot;
        juce::String firstItemText;
    };

    const RightClickCase rightClickCases[] {
        { "RightClickOnA", 0, "Copy A to B" },
        { "RightClickOnB", 1, "Copy B to A" },
    };
} // namespace

using RightClickOnSlotButton = StateMenuTable<RightClickCase>;

// The call-out must not close by itself in a window that never had the X focus (a plug-in window
// in a host): it stays until the user closes it.
TEST_P (RightClickOnSlotButton, OpensTheSlotsMenuBesideTheButtonAndItStaysOpen)
{
    const auto& c = GetParam();

    rightClickOn (slotButton (*editor, c.slot));
    // A full second of messages, so that a box that closed by itself would be gone before it is
    // checked.
    tavo::test::pumpMessages (1000);

    auto* box = Probe::stateMenuCallout (*editor).getComponent();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isShowing());
    EXPECT_EQ (box->getParentComponent(), editor.get());
    // Full alpha means the fade-in has run to its end.
    EXPECT_EQ (box->getAlpha(), 1.0f);

    auto* menu = openMenu (*editor);
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getWidth(), 160);
    // Four items of 32 pixels stacked from the top: 4 × 32 = 128, the menu's height.
    EXPECT_EQ (menu->getHeight(), 128);

    const juce::String texts[] { c.firstItemText, "Copy state", "Paste state", "Reset to default" };

    for (int i = 0; i < ZorStateMenu::numItems; ++i)
    {
        EXPECT_EQ (menu->getItem (i).getButtonText(), texts[i]);
        // Item i sits at y = 32 × i across the menu's full 160 width; item 3 spans y 96 to 128.
        EXPECT_EQ (menu->getItem (i).getBounds(), juce::Rectangle<int> (0, 32 * i, 160, 32)) << texts[i];
    }

    // Nothing was copied yet.
    EXPECT_FALSE (menu->getItem (pasteStateItem).isEnabled());

    // The first item rounds its top corners only, the last its bottom ones.
    bool topLeft = false, topRight = false, bottomLeft = true, bottomRight = true;
    menu->getItem (0).getCornerFlags (topLeft, topRight, bottomLeft, bottomRight);
    EXPECT_TRUE (topLeft && topRight && ! bottomLeft && ! bottomRight);
    menu->getItem (3).getCornerFlags (topLeft, topRight, bottomLeft, bottomRight);
    EXPECT_TRUE (! topLeft && ! topRight && bottomLeft && bottomRight);

    // Beside its own button: the box overlaps the button's column, not the other slot's button.
    const auto buttonBounds = slotButton (*editor, c.slot).getBounds();
    // The two checks together require the box to overlap the button's horizontal span.
    EXPECT_LT (box->getX(), buttonBounds.getRight());
    EXPECT_GT (box->getRight(), buttonBounds.getX());
}

INSTANTIATE_TEST_SUITE_P (Slots, RightClickOnSlotButton, ::testing::ValuesIn (rightClickCases), tavo::test::CaseName());

TEST_F (StateMenuPair, OpeningTheOtherSlotsMenuReplacesTheOpenOne)
{
    auto* menuB = showMenu (*editor, 1);
    ASSERT_NE (menuB, nullptr);
    // The safe pointer turns null once the first box is deleted, which the wait below relies on.
    const juce::Component::SafePointer<juce::CallOutBox> boxB (Probe::stateMenuCallout (*editor).getComponent());

    auto* menuA = showMenu (*editor, 0);
    ASSERT_NE (menuA, nullptr);
    EXPECT_EQ (menuA->getItem (copyToOtherItem).getButtonText(), "Copy A to B");
    EXPECT_NE (Probe::stateMenuCallout (*editor).getComponent(), boxB.getComponent());

    // The replaced box is deleted later on the message thread, while the new one stays showing.
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return boxB == nullptr; }));
    EXPECT_TRUE (Probe::stateMenuCallout (*editor)->isShowing());
}

//==============================================================================
namespace
{
    /** A case that names a window or a slot by its index. */
    struct IndexCase
    {
        std::string name;
        int index;
    };

    const IndexCase copyingWindowCases[] {
        { "CopiedInTheFirstWindow", 0 },
        { "CopiedInTheSecondWindow", 1 },
    };
} // namespace

using PasteEnabling = StateMenuTable<IndexCase>;

TEST_P (PasteEnabling, IsEnabledOnlyAfterACopyInEitherWindow)
{
    const auto copying = GetParam().index;
    // The other window is the one that did not copy.
    const auto other = 1 - copying;

    // Before any copy, "Paste state" is disabled in all four menus; each is closed before the next
    // opens, since opening one replaces the open one.
    for (int w = 0; w < 2; ++w)
    {
        for (int slot = 0; slot < 2; ++slot)
        {
            auto* menu = showMenu (window (w), slot);
            ASSERT_NE (menu, nullptr);
            EXPECT_FALSE (menu->getItem (pasteStateItem).isEnabled()) << "window " << w << " slot " << slot;
            window (w).closeStateMenu();
        }
    }

    // Copying slot B in one window must enable paste in both windows, as they share the
    // process-wide clipboard.
    runMenuItem (copying, 1, copyStateItem);

    for (int w : { copying, other })
    {
        auto* menu = showMenu (window (w), 0);
        ASSERT_NE (menu, nullptr);
        EXPECT_TRUE (menu->getItem (pasteStateItem).isEnabled()) << "window " << w;
        window (w).closeStateMenu();
    }
}

TEST_P (PasteEnabling, IsDecidedWhenTheMenuOpens)
{
    const auto copying = GetParam().index;

    // A menu already open when the copy is made keeps "Paste state" disabled, because enabling is
    // decided only when a menu opens.
    auto* openBeforeTheCopy = showMenu (window (1 - copying), 0);
    ASSERT_NE (openBeforeTheCopy, nullptr);

    ASSERT_TRUE (Probe::copySlotToClipboard (window (copying), 0));
    EXPECT_FALSE (openBeforeTheCopy->getItem (pasteStateItem).isEnabled());
}

INSTANTIATE_TEST_SUITE_P (Windows, PasteEnabling, ::testing::ValuesIn (copyingWindowCases), tavo::test::CaseName());

//==============================================================================
namespace
{
    struct BypassCase
    {
        std::string name;
        float sourceBypass;
        float targetBypass;
    };

    const BypassCase bypassCases[] {
        { "SourceBypassedTargetPlaying", 1.0f, 0.0f },
        { "SourcePlayingTargetBypassed", 0.0f, 1.0f },
    };
} // namespace

using PasteAcrossInstances = StateMenuTable<BypassCase>;

// "Copy state" on the first instance's inactive slot A, "Paste state" into the second instance's
// active slot A.
TEST_P (PasteAcrossInstances, CarriesTheStoredStatePathAndFlagsButNotBypass)
{
    const auto& c = GetParam();
    auto& source = instance (0);
    auto& target = instance (1);

    tavo::test::setParameter (source, "Threshold", -40.0f);
    tavo::test::setParameter (source, "Tail", 300.0f);
    tavo::test::setParameter (source, "Bypass", c.sourceBypass);
    // The path is stored with spaces around it; the clipboard below expects it trimmed, while the
    // source slot at the end keeps it as given.
    markSlot (source, 0, "  User/Snare Room  ", 0.25f);
    source.switchToStateB();
    tavo::test::pumpMessages (30);
    // After the switch to B, the live values are B's, so the copy of A must come from A's stored
    // state.
    ASSERT_NE (valueOf (source, "Threshold"), -40.0f);      // A's values are stored, not live

    tavo::test::setParameter (target, "Bypass", c.targetBypass);
    tavo::test::pumpMessages (30);

    runMenuItem (0, 0, copyStateItem);

    {
        auto& clipboard = Probe::getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        EXPECT_EQ (clipboard.presetPath, "User/Snare Room");
        EXPECT_TRUE (clipboard.dirty);
        EXPECT_TRUE (clipboard.hasBaseline);
        // One baseline value per watched parameter, each the 0.25 that markSlot stored.
        ASSERT_EQ (clipboard.baselineValues.size(), 13u);

        for (auto v : clipboard.baselineValues)
            EXPECT_FLOAT_EQ (v, 0.25f);
    }

    // The first window's box is given time to go before the paste; the result of the wait is not
    // asserted.
    tavo::test::pumpUntil ([&] { return Probe::stateMenuCallout (window (0)) == nullptr; });
    runMenuItem (1, 0, pasteStateItem);

    EXPECT_NEAR (valueOf (target, "Threshold"), -40.0f, 0.01f);
    EXPECT_NEAR (valueOf (target, "Tail"), 300.0f, 0.01f);
    // Bypass stays the target's own in both cases: the paste carries the state but not bypass.
    EXPECT_EQ (valueOf (target, "Bypass"), c.targetBypass);
    EXPECT_EQ (target.getSlotPresetPath (0), "User/Snare Room");
    EXPECT_TRUE (target.isSlotDirty (0));
    EXPECT_TRUE (target.hasSlotBaseline (0));
    EXPECT_FLOAT_EQ (target.getSlotBaselineValue (0, 4), 0.25f);

    // The window's copy of the slot follows.
    EXPECT_TRUE (Probe::slotModified (window (1))[0].load());
    EXPECT_FLOAT_EQ (Probe::slotBaseline (window (1))[0][4], 0.25f);
    // The window's copy of the path is updated later on the message thread, so it is polled.
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return Probe::slotPresetPath (window (1))[0] == "User/Snare Room"; }));

    // The source instance is left as it was.
    EXPECT_EQ (valueOf (source, "Bypass"), c.sourceBypass);
    EXPECT_EQ (source.getSlotPresetPath (0), "  User/Snare Room  ");
}

INSTANTIATE_TEST_SUITE_P (Bypass, PasteAcrossInstances, ::testing::ValuesIn (bypassCases), tavo::test::CaseName());

namespace
{
    struct BadClipboardCase
    {
        std::string name;
        juce::MemoryBlock blob;
    };

    // A clipboard with no bytes, and one with 18 bytes that do not form a state.
    const BadClipboardCase badClipboardCases[] {
        { "Empty", {} },
        { "NotAState", juce::MemoryBlock ("not a state at all", 18) },
    };
} // namespace

using PasteOfABadClipboard = StateMenuTable<BadClipboardCase>;

TEST_P (PasteOfABadClipboard, FailsAndChangesNothing)
{
    tavo::test::setParameter (*processor, "Threshold", -40.0f);
    markSlot (*processor, 0, "User/Kick Tight", 0.5f);
    tavo::test::pumpMessages (30);

    {
        auto& clipboard = Probe::getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        // A preset path is set beside the bad blob, so a path alone must not enable paste.
        clipboard.stateBlob = juce::MemoryBlock (GetParam().blob);
        clipboard.presetPath = "User/Other";
    }

    auto* menu = showMenu (*editor, 0);
    ASSERT_NE (menu, nullptr);
    EXPECT_FALSE (menu->getItem (pasteStateItem).isEnabled());
    editor->closeStateMenu();

    // Pasting directly, with the menu bypassed, must fail and leave the slot's values, path and
    // modified flag as they were.
    EXPECT_FALSE (Probe::pasteClipboardIntoSlot (*editor, 0));
    EXPECT_NEAR (valueOf (*processor, "Threshold"), -40.0f, 0.01f);
    EXPECT_EQ (processor->getSlotPresetPath (0), "User/Kick Tight");
    EXPECT_TRUE (processor->isSlotDirty (0));
}

INSTANTIATE_TEST_SUITE_P (Clipboards, PasteOfABadClipboard, ::testing::ValuesIn (badClipboardCases), tavo::test::CaseName());

//==============================================================================
namespace
{
    const IndexCase resetCases[] {      // slot A is the active one
        { "ActiveSlotA", 0 },
        { "InactiveSlotB", 1 },
    };
} // namespace

using ResetToDefault = StateMenuTable<IndexCase>;

TEST_P (ResetToDefault, GivesTheDefaultsFactoryDefaultAndNotModified)
{
    const auto slot = GetParam().index;

    struct Value { const char* id; float changed; float byDefault; };
    const Value values[] { { "In", 6.0f, 0.0f }, { "Threshold", -40.0f, -24.0f }, { "Tail", 300.0f, 100.0f },
                           { "Reduction", -60.0f, -120.0f }, { "Hold", 200.0f, 50.0f } };

    // Sets the live values to the changed ones, then gives slot s a path, a modified flag and a
    // baseline.
    const auto changeSlot = [&] (int s)
    {
        for (const auto& v : values)
            tavo::test::setParameter (*processor, v.id, v.changed);

        markSlot (*processor, s, "User/Kick Tight", 0.5f);
    };

    // B is changed while active so that its values are stored on the switch back to A; A is then
    // changed live, and bypass turned on last.
    processor->switchToStateB();
    changeSlot (1);
    processor->switchToStateA();
    changeSlot (0);
    tavo::test::setParameter (*processor, "Bypass", 1.0f);
    // The editor learns the path on the message thread, so the reset waits until it has it.
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return Probe::slotPresetPath (*editor)[slot] == "User/Kick Tight"; }));

    runMenuItem (0, slot, resetItem);

    // Reset leaves the slot on the factory default preset, unmodified and with a baseline.
    EXPECT_EQ (processor->getSlotPresetPath (slot), "Factory/Default");
    EXPECT_EQ (Probe::slotPresetPath (*editor)[slot], "Factory/Default");
    EXPECT_FALSE (processor->isSlotDirty (slot));
    EXPECT_FALSE (Probe::slotModified (*editor)[slot].load());
    EXPECT_TRUE (processor->hasSlotBaseline (slot));

    // The other slot keeps its path.
    EXPECT_EQ (processor->getSlotPresetPath (1 - slot), "User/Kick Tight");

    // Resetting inactive B must leave the live A values changed; the test then switches to B to
    // read its reset values. For slot 0 the live values are A's and are read directly.
    if (slot == 1)
    {
        for (const auto& v : values)
            EXPECT_NEAR (valueOf (*processor, v.id), v.changed, 0.01f) << "the live A: " << v.id;

        processor->switchToStateB();
    }

    for (const auto& v : values)
        EXPECT_NEAR (valueOf (*processor, v.id), v.byDefault, 0.01f) << v.id;

    // Bypass is still on after the reset, in both cases.
    EXPECT_EQ (valueOf (*processor, "Bypass"), 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Slots, ResetToDefault, ::testing::ValuesIn (resetCases), tavo::test::CaseName());

TEST_F (StateMenuPair, CopyToTheOtherSlotGivesItThePresetName)
{
    markSlot (*processor, 0, "User/Kick Tight", 0.5f);
    tavo::test::setParameter (*processor, "Threshold", -40.0f);
    // Waits until the editor has slot A's path, so that the copy to B starts from a settled
    // window.
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return Probe::slotPresetPath (*editor)[0] == "User/Kick Tight"; }));

    runMenuItem (0, 0, copyToOtherItem);

    EXPECT_EQ (processor->getSlotPresetPath (1), "User/Kick Tight");
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return Probe::slotPresetPath (*editor)[1] == "User/Kick Tight"; }));

    processor->switchToStateB();
    // Switching to B shows that the copy took A's values as well as its path.
    EXPECT_NEAR (valueOf (*processor, "Threshold"), -40.0f, 0.01f);
}

//==============================================================================
namespace
{
    struct FlashCase
    {
        std::string name;
        int menuSlot;
        int item;
        int targetSlot;
        float peak;
        int repeats;
    };

    // Each case names the menu's slot, the item, the slot whose button flashes, and the flash's
    // peak alpha and repeats: the copies flash twice at 0.4, a paste once at 0.35, a reset once at
    // 0.3. "Copy state" flashes the slot it copied from.
    const FlashCase flashCases[] {
        { "CopyAToBFlashesB", 0, copyToOtherItem, 1, 0.4f, 2 },
        { "CopyBToAFlashesA", 1, copyToOtherItem, 0, 0.4f, 2 },
        { "CopyStateOfBFlashesB", 1, copyStateItem, 1, 0.4f, 2 },
        { "PasteIntoAFlashesA", 0, pasteStateItem, 0, 0.35f, 1 },
        { "ResetBFlashesB", 1, resetItem, 1, 0.3f, 1 },
    };
} // namespace

using StateMenuFlash = StateMenuTable<FlashCase>;

TEST_P (StateMenuFlash, ConfirmsTheActionOnTheSlotButtonAndClosesTheMenu)
{
    const auto& c = GetParam();

    // Fills the clipboard from the second window's slot B, so that "Paste state" is enabled for
    // the paste case.
    ASSERT_TRUE (Probe::copySlotToClipboard (*otherEditor, 1));     // something to paste
    tavo::test::pumpMessages (30);

    auto& flash = Probe::buttonFlash (*editor);
    ASSERT_FALSE (flash.isTimerRunning());

    runMenuItem (0, c.menuSlot, c.item);

    auto& target = slotButton (*editor, c.targetSlot);
    EXPECT_TRUE (flash.isVisible());
    EXPECT_TRUE (flash.isTimerRunning());
    // The flash overlays the target button: same parent, same bounds.
    EXPECT_EQ (flash.getParentComponent(), target.getParentComponent());
    EXPECT_EQ (flash.getBounds(), target.getBounds());
    EXPECT_FLOAT_EQ (flash.peakAlpha, c.peak);
    EXPECT_EQ (flash.repeatsLeft, c.repeats);

    // The item's close action ran.
    EXPECT_EQ (Probe::stateMenuCallout (*editor).getComponent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Actions, StateMenuFlash, ::testing::ValuesIn (flashCases), tavo::test::CaseName());

//==============================================================================
TEST_F (StateMenuPair, AnItemFadesTheMenuOutAndTheBoxGoesAfterwards)
{
    auto* menu = showMenu (*editor, 0);
    ASSERT_NE (menu, nullptr);
    const juce::Component::SafePointer<juce::CallOutBox> box (Probe::stateMenuCallout (*editor).getComponent());
    // Waits for the fade-in to finish, so that the fade-out below starts from full alpha.
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return box->getAlpha() == 1.0f; }));

    clickOn (menu->getItem (copyStateItem));

    ASSERT_NE (box, nullptr);
    // Right after the click the box is hidden, its image still animating, and it is moved from the
    // editor's open box to the end of its list of fading boxes.
    EXPECT_FALSE (box->isVisible());
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (box));   // its image fades
    EXPECT_EQ (Probe::stateMenuCallout (*editor).getComponent(), nullptr);
    ASSERT_FALSE (Probe::fadingStateMenuCallouts (*editor).empty());
    EXPECT_EQ (Probe::fadingStateMenuCallouts (*editor).back().getComponent(), box.getComponent());

    // The box is deleted once the fade and the delayed close have run.
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return box == nullptr; }));
}

TEST_F (StateMenuPair, ClosingFromAnotherThreadIsCarriedOutOnTheMessageThread)
{
    ASSERT_NE (showMenu (*editor, 0), nullptr);
    const juce::Component::SafePointer<juce::CallOutBox> box (Probe::stateMenuCallout (*editor).getComponent());

    // Closing from another thread only posts the work: after the join the same box is still open
    // and visible, and one delivery of pending messages closes it.
    std::thread closer ([this] { editor->closeStateMenu(); });
    closer.join();

    EXPECT_EQ (Probe::stateMenuCallout (*editor).getComponent(), box.getComponent());
    EXPECT_TRUE (box->isVisible());

    tavo::test::deliverPendingMessages();
    EXPECT_EQ (Probe::stateMenuCallout (*editor).getComponent(), nullptr);
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return box == nullptr; }));
}

namespace
{
    struct TeardownCase
    {
        std::string name;
        bool fadingOut;
    };

    const TeardownCase teardownCases[] {
        { "WhileTheMenuIsOpen", false },
        { "WhileTheMenuFadesOut", true },
    };
} // namespace

using WindowClosedWithStateMenu = StateMenuTable<TeardownCase>;

// The box is a child of the window and draws with the window's call-out look-and-feel: it must be
// gone with the window, not 150 ms later.
TEST_P (WindowClosedWithStateMenu, DismissesTheBoxAtOnce)
{
    auto* menu = showMenu (*editor, 1);
    ASSERT_NE (menu, nullptr);
    const juce::Component::SafePointer<juce::CallOutBox> box (Probe::stateMenuCallout (*editor).getComponent());
    const juce::Component::SafePointer<juce::Component> menuRef (menu);
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return box->getAlpha() == 1.0f; }));

    // In the fading case an item is clicked first, so the box is in the fading list, not the open
    // slot, when the window goes.
    if (GetParam().fadingOut)
    {
        clickOn (menu->getItem (copyStateItem));
        ASSERT_NE (box, nullptr);
        ASSERT_EQ (Probe::stateMenuCallout (*editor).getComponent(), nullptr);
    }

    // Deletes the window while the box is open or fading.
    editor.reset();

    // Out of the modal stack and off the screen before anything else runs; deleted right after.
    ASSERT_NE (box, nullptr);
    EXPECT_FALSE (box->isCurrentlyModal());
    EXPECT_FALSE (box->isVisible());
    EXPECT_EQ (box->getParentComponent(), nullptr);

    // Deletion itself is left to the message queue: one delivery removes both the box and the menu
    // inside it.
    tavo::test::deliverPendingMessages();
    EXPECT_EQ (box.getComponent(), nullptr);
    EXPECT_EQ (menuRef.getComponent(), nullptr);

    // The delayed close of the fade finds nothing left to do.
    tavo::test::pumpMessages (300);

    // The other window still works.
    EXPECT_NE (showMenu (*otherEditor, 0), nullptr);
}

// The window's destructor closes the state menu before it deletes the call-out look-and-feel; a
// box still fading out from an item's close must let go of that look-and-feel then, too.
TEST_F (StateMenuPair, ClosingForTheDestructorReleasesAFadingBox)
{
    auto* menu = showMenu (*editor, 0);
    ASSERT_NE (menu, nullptr);
    const juce::Component::SafePointer<juce::CallOutBox> box (Probe::stateMenuCallout (*editor).getComponent());
    // The box draws with the window's call-out look-and-feel, which the window deletes in its
    // destructor.
    auto* windowLookAndFeel = Probe::calloutLookAndFeel (*editor).get();
    ASSERT_NE (windowLookAndFeel, nullptr);
    EXPECT_EQ (&box->getLookAndFeel(), windowLookAndFeel);

    clickOn (menu->getItem (copyStateItem));
    ASSERT_NE (box, nullptr);

    // Sets the flag the destructor sets and then closes, so the destructor's close is imitated
    // without deleting the window.
    Probe::isBeingDestroyed (*editor) = true;      // as the destructor sets it before closing
    editor->closeStateMenu();

    ASSERT_NE (box, nullptr);
    // The fading box has dropped the window's look-and-feel, left the modal stack and stopped its
    // animation, and is deleted on the next delivery.
    EXPECT_NE (&box->getLookAndFeel(), windowLookAndFeel);
    EXPECT_FALSE (box->isCurrentlyModal());
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (box));

    tavo::test::deliverPendingMessages();
    EXPECT_EQ (box.getComponent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Moments, WindowClosedWithStateMenu, ::testing::ValuesIn (teardownCases), tavo::test::CaseName());

//==============================================================================
// Pictures of the menu for a person to look at: with "Paste state" disabled, and enabled.
TEST_F (StateMenuPair, ScreenshotsOfTheStateMenu)
{
    // Opens a slot's menu, waits for full alpha, saves the whole window and the box alone at
    // double scale, then closes the menu.
    const auto shoot = [&] (int slot, const juce::String& name)
    {
        ASSERT_NE (showMenu (*editor, slot), nullptr);
        auto* box = Probe::stateMenuCallout (*editor).getComponent();
        ASSERT_TRUE (tavo::test::pumpUntil ([&] { return box->getAlpha() == 1.0f; }));
        tavo::test::saveScreenshot (tavo::test::renderComponent (*editor), name);
        tavo::test::saveScreenshot (tavo::test::renderComponent (*box, 2.0f), name + "-zoomed");
        editor->closeStateMenu();
    };

    shoot (0, "state-menu-A-nothing-copied");
    // A copy between the two pictures, so that the B menu shows "Paste state" enabled.
    ASSERT_TRUE (Probe::copySlotToClipboard (*editor, 0));
    shoot (1, "state-menu-B-after-copy");
}
