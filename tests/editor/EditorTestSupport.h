#pragma once

#include "EditorTestProbe.h"
#include "KeyboardFocus.h"
#include "MessagePump.h"
#include "ScopedHome.h"
#include "Screenshot.h"

#include "controls/widgets/InlineEditLabel.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavo::test
{

/** The processor's parameter with this ID; fails the test when the tree lacks it. */
inline juce::RangedAudioParameter& parameter (TAVOAPAudioProcessor& processor, const juce::String& id)
{
    auto* p = processor.apvts.getParameter (id);
    EXPECT_NE (p, nullptr) << id;
    return *p;
}

/** Sets a parameter as the host would, by its real value. */
inline void setParameter (TAVOAPAudioProcessor& processor, const juce::String& id, float value)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

/** A processor prepared at 48 kHz in a fresh HOME, with its window made by createEditor and shown
    on the virtual display as a window of its own, the message loop pumped. */
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<TAVOAPAudioProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 256);
        processor->prepareToPlay (48000.0, 256);
        openEditor();
    }

    void TearDown() override
    {
        closeEditor();
        juce::ModifierKeys::currentModifiers = {};

        if (processor != nullptr)
            processor->releaseResources();

        processor.reset();
        deliverPendingMessages();
    }

    void openEditor()
    {
        editor.reset (dynamic_cast<TAVOAPAudioProcessorEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        pumpMessages (30);
    }

    void closeEditor()
    {
        editor.reset();
        deliverPendingMessages();
    }

    using Probe = EditorTestProbe;

    /** A key as the keyboard gives it: through the window's peer to the focused component. */
    void pressKey (const juce::KeyPress& key)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleKeyPress (key);
    }

    /** A letter key, as pressKey. */
    void pressLetter (char letter, juce::ModifierKeys modifiers = {})
    {
        pressKey (juce::KeyPress ((int) letter, modifiers, (juce::juce_wchar) letter));
    }

    /** A left click at a position in the window, through its peer; then, unless asked not to,
        the messages it left are delivered. */
    void clickAt (juce::Point<int> position, bool thenDeliverMessages = true)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = position.toFloat();
        const auto time = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                                juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);

        if (thenDeliverMessages)
            deliverPendingMessages();
    }

    /** Opens a knob's value field with a double click through the window and returns its text
        field once that holds the keyboard focus; null when it did not open or get the focus.
        The two clicks go in back to back: with the messages of the first delivered in between,
        a slow run (the sanitizer's) can let the double-click time run out. */
    juce::TextEditor* openValueField (InteractiveSlider& knob)
    {
        clickAt (centreOf (knob), false);
        clickAt (centreOf (knob));

        auto* label = knob.getInlineEditor();
        auto* field = label != nullptr ? label->getCurrentTextEditor() : nullptr;
        return field != nullptr && holdsKeyboardFocus (*field, false) ? field : nullptr;
    }

    /** The centre of a widget in window coordinates. */
    juce::Point<int> centreOf (juce::Component& c) const
    {
        return editor->getLocalPoint (&c, c.getLocalBounds().getCentre());
    }

    ScopedHome home;
    std::unique_ptr<TAVOAPAudioProcessor> processor;
    std::unique_ptr<TAVOAPAudioProcessorEditor> editor;
};

} // namespace tavo::test
