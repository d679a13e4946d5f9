/*
 * Checks how the editor builds its knobs, toggles, labels, tuning sliders and learn panel, and how
 * values move between the controls and the processor's parameters. Most checks are table-driven:
 * `KnobCase`, `KnobValues` and `TuningCase` rows each reach their control through a probe accessor
 * and give the expected look, value text and range. The value tests follow the
 * parameter-to-control path (values set before the window opens, automation from another thread)
 * and the control-to-parameter path (`setValue`, a mouse drag sent through the peer, typed text).
 * Some tests close the editor, change the processor and reopen it, to prove the controls read
 * their state when built.
 */
#include "EditorTestSupport.h"

#include "controls/look/EmbeddedTypefaces.h"

#include <thread>

using tavo::test::EditorFixture;
using Editor = TAVOAPAudioProcessorEditor;
using Probe = EditorTestProbe;

namespace
{

using KnobAccessor = InteractiveSlider& (*) (Editor&) noexcept;

// One row per main knob. The accessor fetches the knob from the editor, and `inAdvancedPanel`
// picks which parent it must have.
struct KnobCase
{
    const char* name;
    KnobAccessor knob;
    bool inAdvancedPanel;
    const char* parameterID;
    const char* knobType;
    float valueFontHeight;
    bool mediumValueFont;
    juce::uint32 textColour;
    bool percentDisplay;
    const char* suffix;
    bool showMaxAtMinimum;
    bool secondsProperties;     // "allowSecondSuffixInput" and "showSecondsAt1000ms"
};

// Big pink knobs for Reduction and Tail, medium-font white or blue knobs for the others, and the
// three side-chain knobs inside the advanced panel.
const KnobCase knobCases[] {
    { "Reduction", &Probe::reductionKnob,   false, "Reduction",           "pink",  26.0f, false, 0xffffffff, false, "dB", true,  false },
    { "Tail",      &Probe::tailKnob,        false, "Tail",                "pink",  26.0f, false, 0xffffffff, false, "ms", false, true },
    { "In",        &Probe::inKnob,          false, "In",                  "white", 14.0f, true,  0xff000000, false, "dB", false, false },
    { "Debleed",   &Probe::debleedKnob,     false, "Debleed",             "blue",  14.0f, true,  0xffffffff, false, "%",  false, false },
    { "Hold",      &Probe::holdKnob,        false, "Hold",                "blue",  14.0f, true,  0xffffffff, false, "ms", false, false },
    { "Out",       &Probe::outKnob,         false, "Out",                 "white", 14.0f, true,  0xff000000, false, "dB", false, false },
    { "ScHpf",     &Probe::scHpfKnob,       true,  "ScHpfFreq",           "white", 14.0f, false, 0xff000000, false, "",   false, false },
    { "ScTd",      &Probe::scTransientKnob, true,  "ScTransientDesigner", "white", 14.0f, false, 0xff000000, true,  "%",  false, false },
    { "ScLpf",     &Probe::scLpfKnob,       true,  "ScLpfFreq",           "white", 14.0f, false, 0xff000000, false, "",   false, false },
};

// A property that is not set reads as false, so a missing flag and a false flag compare the same.
bool property (const juce::Component& c, const char* name)
{
    return (bool) c.getProperties()[name];
}

/** Whether clicks on the component or its children reach them. */
bool takesClicks (const juce::Component& c)
{
    // The knob's own flag and its children's flag are reported separately; either one means clicks
    // get through.
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self || children;
}

class KnobSetUp : public EditorFixture,
                  public ::testing::WithParamInterface<KnobCase>
{
};

} // namespace

TEST_P (KnobSetUp, HasTheLookAndValueTextOfItsParameter)
{
    const auto& c = GetParam();
    auto& knob = c.knob (*editor);
    // Both branches are cast to `juce::Component&` because the conditional operator needs one
    // common type from two different component classes.
    juce::Component& expectedParent = c.inAdvancedPanel ? static_cast<juce::Component&> (Probe::advancedPanel (*editor))
                                                        : static_cast<juce::Component&> (*editor);

    EXPECT_EQ (knob.getParentComponent(), &expectedParent);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getProperties()["knob_type"].toString(), c.knobType);
    EXPECT_EQ (knob.valueFontHeight, c.valueFontHeight);
    EXPECT_EQ (knob.useMediumValueFont, c.mediumValueFont);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId), juce::Colour (c.textColour));
    // Every knob shows whole numbers: `integerDisplay` is set and 0 decimal places are displayed.
    EXPECT_TRUE (property (knob, "integerDisplay"));
    EXPECT_EQ (property (knob, "percentDisplay"), c.percentDisplay);
    EXPECT_EQ (knob.getTextValueSuffix(), c.suffix);
    EXPECT_EQ (knob.getNumDecimalPlacesToDisplay(), 0);
    EXPECT_EQ (property (knob, "showMaxAtMinimum"), c.showMaxAtMinimum);
    EXPECT_EQ (property (knob, "allowSecondSuffixInput"), c.secondsProperties);
    EXPECT_EQ (property (knob, "showSecondsAt1000ms"), c.secondsProperties);

    // Bound to its own parameter: the knob's range is the parameter's.
    auto& parameter = tavo::test::parameter (*processor, c.parameterID);
    // The knob's range must equal its parameter's full range, which shows it is bound to that
    // parameter.
    EXPECT_DOUBLE_EQ (knob.getMinimum(), parameter.getNormalisableRange().start);
    EXPECT_DOUBLE_EQ (knob.getMaximum(), parameter.getNormalisableRange().end);
}

// Names each instance after its row, for example "Reduction" or "ScTd".
INSTANTIATE_TEST_SUITE_P (Knobs, KnobSetUp, ::testing::ValuesIn (knobCases),
                          [] (const ::testing::TestParamInfo<KnobCase>& paramInfo) { return std::string (paramInfo.param.name); });

//==============================================================================
namespace
{

/** A value of each knob's parameter away from its default, and a second one. */
struct KnobValues
{
    // Both values differ from each other and from the default, so each direction of a sync changes
    // something visible.
    KnobAccessor knob;
    const char* parameterID;
    float beforeOpening;
    float fromTheKnob;
};

const KnobValues knobValues[] {
    { &Probe::reductionKnob,   "Reduction",           -30.0f, -72.0f },
    { &Probe::tailKnob,        "Tail",                250.0f, 40.0f },
    { &Probe::inKnob,          "In",                  6.0f,   -9.0f },
    { &Probe::debleedKnob,     "Debleed",             80.0f,  20.0f },
    { &Probe::holdKnob,        "Hold",                120.0f, 300.0f },
    { &Probe::outKnob,         "Out",                 -12.0f, 18.0f },
    { &Probe::scHpfKnob,       "ScHpfFreq",           200.0f, 1200.0f },
    { &Probe::scTransientKnob, "ScTransientDesigner", 40.0f,  75.0f },
    { &Probe::scLpfKnob,       "ScLpfFreq",           8000.0f, 3000.0f },
};

float realValue (TAVOAPAudioProcessor& processor, const char* id)
{
    auto& parameter = tavo::test::parameter (processor, id);
    return parameter.convertFrom0to1 (parameter.getValue());
}

} // namespace

TEST_F (EditorFixture, EachKnobShowsItsParametersValueWhenTheWindowOpens)
{
    // The values are set while no editor exists, so the new editor has to read them when it is
    // built.
    closeEditor();

    for (const auto& v : knobValues)
        tavo::test::setParameter (*processor, v.parameterID, v.beforeOpening);

    openEditor();

    for (const auto& v : knobValues)
        EXPECT_NEAR (v.knob (*editor).getValue(), v.beforeOpening, 0.5) << v.parameterID;
}

TEST_F (EditorFixture, MovingAKnobMovesItsParameter)
{
    for (const auto& v : knobValues)
    {
        // A synchronous notification pushes the value to the parameter before the next line reads
        // it.
        v.knob (*editor).setValue (v.fromTheKnob, juce::sendNotificationSync);
        EXPECT_NEAR (realValue (*processor, v.parameterID), v.fromTheKnob, 0.5) << v.parameterID;
    }
}

TEST_F (EditorFixture, DraggingAKnobThroughTheWindowMovesItsParameter)
{
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto before = realValue (*processor, "Hold");
    const auto start = centreOf (Probe::holdKnob (*editor)).toFloat();

    // Sends a mouse event straight to the window's peer, at peer coordinates, with the given
    // buttons held.
    const auto send = [&] (juce::Point<float> at, juce::ModifierKeys buttons)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };

    // Presses at the Hold knob's centre, drags 100 px upward in ten 10 px steps, then releases
    // with no buttons held.
    send (start, juce::ModifierKeys::leftButtonModifier);

    for (int step = 1; step <= 10; ++step)
        send (start.translated (0.0f, -10.0f * (float) step), juce::ModifierKeys::leftButtonModifier);

    send (start.translated (0.0f, -100.0f), {});
    tavo::test::deliverPendingMessages();

    // An upward drag must raise Hold by more than 1 ms.
    EXPECT_GT (realValue (*processor, "Hold"), before + 1.0f);
    // After the drag, the knob and the parameter must agree.
    EXPECT_NEAR (Probe::holdKnob (*editor).getValue(), realValue (*processor, "Hold"), 0.01);
}

TEST_F (EditorFixture, ANumberTypedIntoHoldBeyondItsRangeSetsTheNearerEnd)
{
    // Each case pairs the typed text with the Hold value expected after Return, starting from 50
    // ms.
    struct Typed { const char* text; float expectedMs; };
    constexpr float startMs = 50.0f;

    // Hold runs from 0 to 500 ms; text that is not a plain number leaves it as it was.
    for (const auto& t : { Typed { "3000000000", 500.0f }, Typed { "5000000000", 500.0f },
                           Typed { "-3000000000", 0.0f }, Typed { "2147483648", 500.0f },
                           Typed { "-2147483649", 0.0f }, Typed { "501", 500.0f }, Typed { "-1", 0.0f },
                           Typed { "abc", startMs }, Typed { "1e9", startMs } })
    {
        SCOPED_TRACE (t.text);
        // Hold is reset to 50 ms for each case so a skipped edit is detectable.
        tavo::test::setParameter (*processor, "Hold", startMs);
        tavo::test::deliverPendingMessages();

        auto& knob = Probe::holdKnob (*editor);
        ASSERT_NE (openValueField (knob), nullptr);

        // Types the text one character at a time into the value field opened on the knob.
        for (const auto* c = t.text; *c != 0; ++c)
            pressLetter (*c);

        pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        // Return commits the text, and the inline editor closes asynchronously, so the test waits
        // for that before reading Hold.
        ASSERT_TRUE (tavo::test::pumpUntil ([&] { return knob.getInlineEditor() == nullptr; }));

        EXPECT_NEAR (realValue (*processor, "Hold"), t.expectedMs, 0.01f);
    }
}

TEST_F (EditorFixture, AnAutomationChangeFromAnotherThreadMovesTheKnobOnceTheMessageLoopRuns)
{
    auto& knob = Probe::tailKnob (*editor);
    const auto before = knob.getValue();

    // Sets Tail from a thread other than the message thread, the way host automation does, and
    // joins it before checking.
    std::thread host ([this] { tavo::test::setParameter (*processor, "Tail", 640.0f); });
    host.join();

    EXPECT_DOUBLE_EQ (knob.getValue(), before);     // components change on the message thread only
    // The knob catches up once queued messages run; 640 ms must be reached within 0.5.
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return std::abs (knob.getValue() - 640.0) < 0.5; }));
}

TEST_F (EditorFixture, TheToggleButtonsFollowTheirParameters)
{
    auto& bypass = Probe::bypassButton (*editor);
    auto& mixing = Probe::mixingButton (*editor);

    EXPECT_EQ (mixing.getParentComponent(), &Probe::advancedPanel (*editor));
    EXPECT_EQ (mixing.getButtonText(), "MIXING");
    EXPECT_TRUE (mixing.getClickingTogglesState());
    EXPECT_TRUE (bypass.getClickingTogglesState());
    EXPECT_TRUE (mixing.getToggleState());      // "Mixing" is on by default
    EXPECT_FALSE (bypass.getToggleState());

    // Synchronous notifications make the parameters change before they are read below.
    bypass.setToggleState (true, juce::sendNotificationSync);
    mixing.setToggleState (false, juce::sendNotificationSync);
    // The toggles map to exactly 0 or 1, so exact comparison holds.
    EXPECT_EQ (realValue (*processor, "Bypass"), 1.0f);
    EXPECT_EQ (realValue (*processor, "Mixing"), 0.0f);
}

//==============================================================================
TEST_F (EditorFixture, TheVersionLabelReadsTheVersionInPink)
{
    auto& label = Probe::versionLabel (*editor);
    EXPECT_EQ (label.getText(), "TAVO v1.0.1");
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffd368ac));
    // The font must use the embedded typeface object itself, compared by pointer.
    EXPECT_EQ (label.getFont().getTypefacePtr().get(), montserratBoldTypeface().get());
    EXPECT_EQ (label.getFont().getHeight(), 16.0f);
    // The version label takes no clicks, so they go to whatever lies beneath it.
    EXPECT_FALSE (takesClicks (label));
}

TEST_F (EditorFixture, TheSideChainLabelsNameTheirKnobs)
{
    const char* const texts[] = { "hpf", "td", "lpf" };

    // The three side-chain labels are checked in the order of their knobs: high-pass, transient,
    // low-pass.
    for (size_t i = 0; i < 3; ++i)
    {
        auto& label = Probe::sideChainKnobLabels (*editor)[i];
        EXPECT_EQ (label.getText(), texts[i]);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffcecdc9));
        EXPECT_EQ (label.getFont().getTypefacePtr().get(), montserratMediumTypeface().get());
        EXPECT_EQ (label.getFont().getHeight(), 16.0f);
    }
}

//==============================================================================
namespace
{

// One tuning row: its caption, range and step, unit suffix, and whether it shows whole numbers and
// seconds.
struct TuningCase
{
    const char* caption;
    double minimum, maximum, interval;
    const char* suffix;
    bool integerDisplay;
    bool secondsDisplay;
};

// In this table, rows with a step of 1 show whole numbers and rows with 0.1 show two decimals.
// Only the whole-number ms rows also display and accept seconds.
const TuningCase tuningCases[] {
    { "REL MS",    1.0,    300.0,   1.0, "ms", true,  true },
    { "RETRIG",    0.0,    40.0,    0.1, "ms", false, false },
    { "CUT Hz",    250.0,  6000.0,  1.0, "Hz", true,  false },
    { "DEB REL",   10.0,   300.0,   1.0, "ms", true,  true },
    { "W THICK",   1.0,    10.0,    0.1, "px", false, false },
    { "GRAPH SPD", 100.0,  30000.0, 1.0, "ms", true,  true },
    { "EVT CONF",  0.0,    8.0,     0.1, "ms", false, false },
    { "INFLUENCE", 0.0,    200.0,   1.0, "%",  true,  false },
    { "K BD dB",   -6.0,   12.0,    0.1, "dB", false, false },
    { "S CRK Hz",  900.0,  3500.0,  1.0, "Hz", true,  false },
    { "T KIK L",   -30.0,  0.0,     0.1, "dB", false, false },
};

class TuningSliderSetUp : public EditorFixture,
                          public ::testing::WithParamInterface<TuningCase>
{
protected:
    // Finds a slider's row by searching the captions. A missing caption records a failure and
    // returns row 0, so the test keeps running but is marked failed.
    int rowOf (const juce::String& caption)
    {
        for (int row = 0; row < Editor::numTuningSliders; ++row)
            if (Probe::tuningCaption (*editor, row).getText() == caption)
                return row;

        ADD_FAILURE() << "no caption " << caption;
        return 0;
    }
};

} // namespace

TEST_P (TuningSliderSetUp, HasItsRangeStepAndValueText)
{
    const auto& c = GetParam();
    const auto row = rowOf (c.caption);
    auto& slider = Probe::tuningSliders (*editor)[(size_t) row];
    auto& caption = Probe::tuningCaption (*editor, row);

    EXPECT_EQ (slider.getParentComponent(), &Probe::tuningPanel (*editor));
    EXPECT_DOUBLE_EQ (slider.getMinimum(), c.minimum);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), c.maximum);
    EXPECT_NEAR (slider.getInterval(), c.interval, 1.0e-6);
    EXPECT_EQ (slider.getTextValueSuffix(), c.suffix);
    EXPECT_EQ (property (slider, "integerDisplay"), c.integerDisplay);
    EXPECT_FALSE (property (slider, "percentDisplay"));
    EXPECT_EQ (property (slider, "showSecondsAt1000ms"), c.secondsDisplay);
    EXPECT_EQ (property (slider, "allowSecondSuffixInput"), c.secondsDisplay);
    // Whole-number sliders show 0 decimals; the 0.1-step sliders show 2.
    EXPECT_EQ (slider.getNumDecimalPlacesToDisplay(), c.integerDisplay ? 0 : 2);

    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getProperties()["knob_type"].toString(), "blue");
    EXPECT_EQ (slider.valueFontHeight, 14.0f);
    EXPECT_TRUE (slider.useMediumValueFont);
    EXPECT_TRUE (slider.alwaysShowValue);
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    EXPECT_EQ (slider.findColour (juce::Slider::textBoxTextColourId), juce::Colours::white);

    EXPECT_EQ (caption.getParentComponent(), &Probe::tuningPanel (*editor));
    EXPECT_EQ (caption.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (caption.getFont().getTypefacePtr().get(), montserratMediumTypeface().get());
    EXPECT_EQ (caption.getFont().getHeight(), 14.0f);
    EXPECT_EQ (caption.getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE (takesClicks (caption));
}

INSTANTIATE_TEST_SUITE_P (Rows, TuningSliderSetUp, ::testing::ValuesIn (tuningCases),
                          [] (const ::testing::TestParamInfo<TuningCase>& paramInfo)
                          {
                              // Test names keep only the caption's letters, so "REL MS" becomes
                              // "RELMS" and "K BD dB" becomes "KBDdB".
                              return juce::String (paramInfo.param.caption).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
                                         .toStdString();
                          });

TEST_F (EditorFixture, TheTuningSlidersShowTheTableAsItIsWhenTheWindowOpens)
{
    closeEditor();
    // Writes three tuning values into the processor while no editor exists, so the reopened editor
    // must read them.
    processor->setRetrig (12.3f);
    processor->setGraphSpd (2400.0f);
    processor->setTKikL (-4.5f);
    openEditor();

    const auto& sliders = Probe::tuningSliders (*editor);
    // A `TuningFloat` value used as an index picks that value's slider.
    EXPECT_NEAR (sliders[(size_t) TuningFloat::retrig].getValue(), 12.3, 1.0e-4);
    EXPECT_NEAR (sliders[(size_t) TuningFloat::graphSpd].getValue(), 2400.0, 1.0e-4);
    EXPECT_NEAR (sliders[(size_t) TuningFloat::tKikL].getValue(), -4.5, 1.0e-4);
    EXPECT_NEAR (sliders[(size_t) TuningFloat::relMs].getValue(), 50.0, 1.0e-4);   // untouched: the default
}

TEST_F (EditorFixture, TheLearnPanelStartsWithItsInitialTexts)
{
    // Each learn label paired with the text it must show before any learning has happened.
    const std::pair<juce::Label*, const char*> labels[] {
        { &Probe::learnStatusLabel (*editor), "LEARN IDLE" }, { &Probe::learnModeLabel (*editor), "MODE: NONE" },
        { &Probe::learnHitsLabel (*editor), "HITS: 0/10" },   { &Probe::learnConfidenceLabel (*editor), "CONF: 0%" }
    };

    for (const auto& [label, text] : labels)
    {
        EXPECT_EQ (label->getText(), text);
        EXPECT_EQ (label->getFont().getHeight(), 13.0f) << text;
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centredLeft) << text;
    }

    EXPECT_EQ (Probe::learnToggleButton (*editor).getButtonText(), "LEARN: OFF");
    EXPECT_TRUE (Probe::learnToggleButton (*editor).getClickingTogglesState());
    EXPECT_FALSE (Probe::learnStartButton (*editor).getClickingTogglesState());
    // The start button acts on mouse down and does not toggle; the learn toggle does toggle.
    EXPECT_TRUE (Probe::learnStartButton (*editor).getTriggeredOnMouseDown());
}

TEST_F (EditorFixture, AnEditorOpenedWithLearningOnShowsLearnOn)
{
    closeEditor();
    // Learning is switched on while no editor exists, so the new editor's toggle must start on
    // with "LEARN: ON".
    processor->setLearnEnabled (true);
    openEditor();

    EXPECT_TRUE (Probe::learnToggleButton (*editor).getToggleState());
    EXPECT_EQ (Probe::learnToggleButton (*editor).getButtonText(), "LEARN: ON");
}
