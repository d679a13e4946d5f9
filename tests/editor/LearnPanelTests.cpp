/*
 * Tests of the tuning panel's learn page and switches. Tables give a learn status or processor
 * switch states, and the texts, progress and colours the panel must show once refreshLearnPanel
 * has run. Another table clicks each of the five learn-handler buttons through the window's peer
 * and checks its effect before any message runs and again after. Further tests check that the
 * handler claims exactly its own buttons, that a refresh writes every tuning slider without
 * calling their callbacks, and that a learning run fed with synthetic kick hits through
 * processBlock ends at PROFILE COMPLETE.
 */
#include "EditorTestSupport.h"

#include "controls/look/HoverColourProperty.h"

#include <cmath>
#include <functional>
#include <vector>

using tavo::test::EditorFixture;

namespace
{
using Editor = TAVOAPAudioProcessorEditor;
using Probe = EditorTestProbe;

const juce::Colour onHover { 0xffdc91c2 };    // the hover colour of the on scheme

// An unset hover colour property compares unequal to the optional, so a button without the
// property counts as not on.
bool hasOnColours (BarButton& button)
{
    return getHoverColourProperty (button) == std::optional<juce::Colour> (onHover);
}

/** The window, with a way to its tuning pages as a user gets there. */
class LearnPanel : public EditorFixture
{
protected:
    /** Opens the tuning panel with its key and shows a page with its button. */
    void openTuningPage (int page)
    {
        // 'g' is pressed only while the panel is hidden, so a second call for another page leaves
        // an open panel alone.
        if (! Probe::tuningPanel (*editor).isVisible())
            pressLetter ('g');

        ASSERT_TRUE (Probe::tuningPanel (*editor).isVisible());
        // The page is chosen by clicking its page button; the index in tuningPageButtons must
        // equal the page number, which the assert after it checks.
        clickAt (centreOf (Probe::tuningPageButtons (*editor)[page]));
        ASSERT_EQ (Probe::tuningPage (*editor), page);
    }
};

//==============================================================================
// What the panel shows for a published status.
struct StatusCase
{
    // The case's name, used both as the test's name and by PrintTo.
    const char* name;
    LearnStatusValues status;
    const char* statusText;
    const char* modeText;
    const char* hitsText;
    const char* confidenceText;
    // The expected fill of the progress bar, hits over ten, so 4 hits give 0.4.
    float progress;
    const char* startText;
};

// Prints only the name, so a failure message shows the case's name rather than the struct's bytes.
void PrintTo (const StatusCase& c, std::ostream* os) { *os << c.name; }

LearnStatusValues learning (float seconds, int hits, int mode)
{
    // Fills the status in field order: learning on, the second flag off, the hit count, the
    // seconds, the mode and a zero confidence.
    return { true, false, hits, seconds, mode, 0.0f };
}

LearnStatusValues profile (int hits, int mode, float confidence = 0.0f)
{
    // The same order as learning, but with learning off, the second flag on and no seconds.
    return { false, true, hits, 0.0f, mode, confidence };
}

// Worked values: 3.46 s shows as 3.5s, one decimal; confidence rounds to the nearest whole
// percent, 72.5 to 73, 0.5 to 1 and 99.4 to 99; modes 1 to 3 are KICK, SNARE and TOMS, while 0 and
// 4 are NONE; the profile word follows the hits, 2 WEAK, 3 to 5 READY, 6 and 9 STRONG, 10
// COMPLETE; with neither flag set the text is LEARN IDLE even with 3 hits; STOP shows only while
// learning.
const StatusCase statusCases[] {
    { "Idle",                 {},                              "LEARN IDLE",       "MODE: NONE",  "HITS: 0/10",  "CONF: 0%",   0.0f, "START" },
    { "LearningWholeSeconds", learning (2.0f, 0, 1),           "LEARNING 2.0s",    "MODE: KICK",  "HITS: 0/10",  "CONF: 0%",   0.0f, "STOP" },
    { "LearningOneDecimal",   learning (3.46f, 4, 2),          "LEARNING 3.5s",    "MODE: SNARE", "HITS: 4/10",  "CONF: 0%",   0.4f, "STOP" },
    { "TwoHitsWeak",          profile (2, 1),                  "PROFILE WEAK",     "MODE: KICK",  "HITS: 2/10",  "CONF: 0%",   0.2f, "START" },
    { "ThreeHitsReady",       profile (3, 2),                  "PROFILE READY",    "MODE: SNARE", "HITS: 3/10",  "CONF: 0%",   0.3f, "START" },
    { "SixHitsStrong",        profile (6, 3),                  "PROFILE STRONG",   "MODE: TOMS",  "HITS: 6/10",  "CONF: 0%",   0.6f, "START" },
    { "TenHitsComplete",      profile (10, 1, 100.0f),         "PROFILE COMPLETE", "MODE: KICK",  "HITS: 10/10", "CONF: 100%", 1.0f, "START" },
    { "ConfidenceHalfUp",     profile (5, 1, 72.5f),           "PROFILE READY",    "MODE: KICK",  "HITS: 5/10",  "CONF: 73%",  0.5f, "START" },
    { "ConfidenceLowHalf",    profile (5, 1, 0.5f),            "PROFILE READY",    "MODE: KICK",  "HITS: 5/10",  "CONF: 1%",   0.5f, "START" },
    { "ConfidenceRoundsDown", profile (9, 1, 99.4f),           "PROFILE STRONG",   "MODE: KICK",  "HITS: 9/10",  "CONF: 99%",  0.9f, "START" },
    { "ModeZeroIsNone",       profile (4, 0),                  "PROFILE READY",    "MODE: NONE",  "HITS: 4/10",  "CONF: 0%",   0.4f, "START" },
    { "ModeFourIsNone",       profile (4, 4),                  "PROFILE READY",    "MODE: NONE",  "HITS: 4/10",  "CONF: 0%",   0.4f, "START" },
    { "HitsWithoutProfile",   { false, false, 3, 0.0f, 0, 0.0f }, "LEARN IDLE",    "MODE: NONE",  "HITS: 3/10",  "CONF: 0%",   0.3f, "START" },
};

class LearnPanelStatus : public LearnPanel,
                         public ::testing::WithParamInterface<StatusCase>
{
};

} // namespace

TEST_P (LearnPanelStatus, ShowsTheStatusTextsProgressAndStartText)
{
    const auto& c = GetParam();
    // The status is stored as the processor would publish it, and the refresh is called directly,
    // so no message has to run.
    processor->learnStatus.store (c.status);
    editor->refreshLearnPanel();

    EXPECT_EQ (Probe::learnStatusLabel (*editor).getText(), c.statusText);
    EXPECT_EQ (Probe::learnModeLabel (*editor).getText(), c.modeText);
    EXPECT_EQ (Probe::learnHitsLabel (*editor).getText(), c.hitsText);
    EXPECT_EQ (Probe::learnConfidenceLabel (*editor).getText(), c.confidenceText);
    EXPECT_NEAR (Probe::learnProgressBar (*editor).progress, c.progress, 1.0e-6f);
    EXPECT_EQ (Probe::learnStartButton (*editor).getButtonText(), c.startText);
    // The Start button takes the on colours exactly while the status says learning.
    EXPECT_EQ (hasOnColours (Probe::learnStartButton (*editor)), c.status.learning);
}

// Each case's name becomes its test name, so the names must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P (Statuses, LearnPanelStatus, ::testing::ValuesIn (statusCases),
                          [] (const ::testing::TestParamInfo<StatusCase>& paramInfo) { return std::string (paramInfo.param.name); });

//==============================================================================
namespace
{

// What the switches show for the processor's graph mode, learn switch and debleed mode.
struct SwitchCase
{
    const char* name;
    int graphMode;
    bool learnEnabled;
    bool debleedLive;
    const char* graphText;
    const char* learnText;
    const char* debleedText;
};

void PrintTo (const SwitchCase& c, std::ostream* os) { *os << c.name; }

// Graph modes 0, 1 and 2 show A, B and C; -3 still shows A and 7 still shows C, so values beyond
// the range show the nearest end.
const SwitchCase switchCases[] {
    { "Defaults",           2,  false, false, "GRAPH: C", "LEARN: OFF", "Deb MIX" },
    { "TimerModeLearnOn",   1,  true,  false, "GRAPH: B", "LEARN: ON",  "Deb MIX" },
    { "ZeroAndLive",        0,  false, true,  "GRAPH: A", "LEARN: OFF", "Deb LIV" },
    { "NegativeCountsZero", -3, true,  true,  "GRAPH: A", "LEARN: ON",  "Deb LIV" },
    { "AboveTwoCountsTwo",  7,  false, false, "GRAPH: C", "LEARN: OFF", "Deb MIX" },
};

class LearnPanelSwitches : public LearnPanel,
                           public ::testing::WithParamInterface<SwitchCase>
{
};

} // namespace

TEST_P (LearnPanelSwitches, ShowTheProcessorsState)
{
    const auto& c = GetParam();
    // The states are stored straight into the processor's atomics, then shown by one direct
    // refresh.
    processor->tuning.graphMode.store (c.graphMode);
    processor->tuning.learnEnabled.store (c.learnEnabled);
    processor->debleedLiveMode.store (c.debleedLive);
    editor->refreshLearnPanel();

    auto& learnToggle = Probe::learnToggleButton (*editor);
    EXPECT_EQ (Probe::graphModeButton (*editor).getButtonText(), c.graphText);
    EXPECT_EQ (learnToggle.getButtonText(), c.learnText);
    EXPECT_EQ (learnToggle.getToggleState(), c.learnEnabled);
    EXPECT_EQ (hasOnColours (learnToggle), c.learnEnabled);
    EXPECT_EQ (Probe::debleedModeButton (*editor).getButtonText(), c.debleedText);
}

INSTANTIATE_TEST_SUITE_P (Switches, LearnPanelSwitches, ::testing::ValuesIn (switchCases),
                          [] (const ::testing::TestParamInfo<SwitchCase>& paramInfo) { return std::string (paramInfo.param.name); });

TEST_F (EditorFixture, TheGraphButtonReadsCAfterConstructionAndTheBarMovesOnlyBeyondATenthOfAPercent)
{
    // Checked before any status is stored or refresh called: the text the graph button has
    // straight after construction.
    EXPECT_EQ (Probe::graphModeButton (*editor).getButtonText(), "GRAPH: C");

    auto& bar = Probe::learnProgressBar (*editor);
    // Four hits give a target progress of 0.4; the bar is rewritten only when it differs from that
    // by more than 0.001.
    processor->learnStatus.store ({ false, true, 4, 0.0f, 1, 0.0f });

    bar.progress = 0.4009f;                 // 0.0009 from 0.4: left as it is
    editor->refreshLearnPanel();
    EXPECT_FLOAT_EQ (bar.progress, 0.4009f);

    bar.progress = 0.4015f;                 // 0.0015 from 0.4: rewritten
    editor->refreshLearnPanel();
    EXPECT_FLOAT_EQ (bar.progress, 0.4f);
}

//==============================================================================
namespace
{

// The five buttons, each clicked in the window on its page, once or twice.
struct ButtonCase
{
    const char* name;
    int page;
    // The button is reached through a function taking the editor, because the table is static and
    // each test makes a new editor.
    BarButton& (*button) (Editor&);
    bool learningBefore;
    int clicks;
    // Checks the state after a click; the index says which click, so checks for toggling buttons
    // expect alternate states.
    void (*check) (Editor&, TAVOAPAudioProcessor&, int click);
    // The expected value of uiChangePending straight after the click, before any message runs.
    bool asksForRefresh;
    bool lastsThroughTheRefresh;    // false: the refresh shows the status the audio thread has not changed yet
};

void PrintTo (const ButtonCase& c, std::ostream* os) { *os << c.name; }

void startChecks (Editor& e, TAVOAPAudioProcessor& p, int)
{
    // Start must show STOP at once, before the audio thread has taken the start command.
    EXPECT_EQ (Probe::learnStartButton (e).getButtonText(), "STOP");
    EXPECT_EQ (p.learnCommand.load(), learnCommandStart);
}

void stopChecks (Editor& e, TAVOAPAudioProcessor& p, int)
{
    EXPECT_EQ (Probe::learnStartButton (e).getButtonText(), "START");
    EXPECT_EQ (p.learnCommand.load(), learnCommandStop);
}

void clearChecks (Editor& e, TAVOAPAudioProcessor& p, int)
{
    EXPECT_EQ (p.learnCommand.load(), learnCommandClear);
    EXPECT_EQ (Probe::learnClearButton (e).getButtonText(), "CLEAR");
}

void learnChecks (Editor& e, TAVOAPAudioProcessor& p, int click)
{
    // The first click turns learning on, the second turns it off again.
    const auto on = click == 0;
    EXPECT_EQ (p.isLearnEnabled(), on);
    EXPECT_EQ (Probe::learnToggleButton (e).getButtonText(), on ? "LEARN: ON" : "LEARN: OFF");
    EXPECT_EQ (hasOnColours (Probe::learnToggleButton (e)), on);
}

void graphChecks (Editor& e, TAVOAPAudioProcessor& p, int click)
{
    // From the default graph mode 2 (C), the first click gives mode 1 (B) and the second gives
    // mode 2 (C) again.
    EXPECT_EQ (p.tuning.graphMode.load(), click == 0 ? 1 : 2);
    EXPECT_EQ (Probe::graphModeButton (e).getButtonText(), click == 0 ? "GRAPH: B" : "GRAPH: C");
}

void debleedChecks (Editor& e, TAVOAPAudioProcessor& p, int click)
{
    // The first click switches live debleed on and the second switches it off.
    EXPECT_EQ (p.debleedLiveMode.load(), click == 0);
    EXPECT_EQ (Probe::debleedModeButton (e).getButtonText(), click == 0 ? "Deb LIV" : "Deb MIX");
}

// Adapters to the Probe accessors, so the table can hold plain function pointers of one type.
BarButton& startButton (Editor& e)     { return Probe::learnStartButton (e); }
BarButton& clearButton (Editor& e)     { return Probe::learnClearButton (e); }
BarButton& learnButton (Editor& e)     { return Probe::learnToggleButton (e); }
BarButton& graphButton (Editor& e)     { return Probe::graphModeButton (e); }
BarButton& debleedButton (Editor& e)   { return Probe::debleedModeButton (e); }

// Start, Clear and Learn are on page 2, Graph and Debleed on page 0. Start is clicked twice
// because its refresh shows START again until the audio thread changes the status, so the second
// click must start again; only Debleed asks for no refresh.
const ButtonCase buttonCases[] {
    { "StartShowsStopAtOnce", 2, startButton,   false, 2, startChecks,   true,  false },
    { "StopWhileLearning",    2, startButton,   true,  1, stopChecks,    true,  false },
    { "Clear",                2, clearButton,   false, 2, clearChecks,   true,  true },
    { "LearnOnThenOff",       2, learnButton,   false, 2, learnChecks,   true,  true },
    { "GraphTwiceReturns",    0, graphButton,   false, 2, graphChecks,   true,  true },
    { "DebleedAtOnce",        0, debleedButton, false, 2, debleedChecks, false, true },
};

class LearnPanelButton : public LearnPanel,
                         public ::testing::WithParamInterface<ButtonCase>
{
};

} // namespace

TEST_P (LearnPanelButton, ActsAtOnceAndAsksForARefreshWhenItShould)
{
    const auto& c = GetParam();

    if (c.learningBefore)
        processor->learnStatus.store ({ true, false, 3, 1.5f, 1, 0.0f });

    editor->refreshLearnPanel();
    openTuningPage (c.page);
    // Any refresh already asked for runs before the clicks, so it cannot land between a click and
    // its checks.
    tavo::test::pumpUntil ([&] { return ! processor->uiChangePending.load(); });

    auto& button = c.button (*editor);
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    for (int click = 0; click < c.clicks; ++click)
    {
        SCOPED_TRACE ("click " + std::to_string (click + 1));
        // Flag and command are reset before each click, so each check sees only that click's
        // effect.
        processor->uiChangePending.store (false);
        processor->learnCommand.store (learnCommandNone);

        const auto at = centreOf (button).toFloat();
        const auto time = juce::Time::currentTimeMillis() + click * 1000;    // never a double click

        // Move, press and release at one point, as clickAt does, but with no messages delivered
        // afterwards.
        for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);

        // Before any message runs: what the click did by itself.
        c.check (*editor, *processor, click);
        EXPECT_EQ (processor->uiChangePending.load(), c.asksForRefresh);

        // Lets the refresh the click asked for run; only buttons whose state lasts through it are
        // checked again.
        tavo::test::pumpMessages (50);

        if (c.lastsThroughTheRefresh)
            c.check (*editor, *processor, click);
    }
}

INSTANTIATE_TEST_SUITE_P (Buttons, LearnPanelButton, ::testing::ValuesIn (buttonCases),
                          [] (const ::testing::TestParamInfo<ButtonCase>& paramInfo) { return std::string (paramInfo.param.name); });

// The five learn-panel buttons are the handler's; every other button of the window is not.
TEST_F (EditorFixture, TheLearnHandlerTakesExactlyItsFiveButtons)
{
    // handleLearnButton is called directly with each button, not through a click; it must claim
    // the handler's five and refuse the rest.
    std::vector<juce::Button*> own { &Probe::learnStartButton (*editor), &Probe::learnClearButton (*editor),
                                     &Probe::learnToggleButton (*editor), &Probe::graphModeButton (*editor),
                                     &Probe::debleedModeButton (*editor) };
    std::vector<juce::Button*> others { &Probe::shortcutsButton (*editor), &Probe::stateAButton (*editor),
                                        &Probe::bypassButton (*editor), &Probe::modeButtons (*editor)[1] };

    for (auto& pageButton : Probe::tuningPageButtons (*editor))
        others.push_back (&pageButton);

    for (auto* button : own)
        EXPECT_TRUE (Probe::handleLearnButton (*editor, *button)) << button->getButtonText();

    for (auto* button : others)
        EXPECT_FALSE (Probe::handleLearnButton (*editor, *button)) << button->getButtonText();

    EXPECT_EQ (Probe::tuningPage (*editor), 0);     // the page buttons were left to the window
}

//==============================================================================
// A refresh writes all 46 sliders from the table and calls none of their callbacks, whether it
// is called directly or comes as the processor's change message.
TEST_F (EditorFixture, ARefreshSetsEverySliderAndCallsNoCallback)
{
    // Each callback is wrapped to count calls and still run the original, captured by value, so
    // any callback fired by a refresh is seen.
    auto& sliders = Probe::tuningSliders (*editor);
    int calls = 0;

    for (auto& slider : sliders)
    {
        auto original = slider.onValueChange;
        slider.onValueChange = [&calls, original] { ++calls; if (original) original(); };
    }

    // Row numbers cast to TuningFloat index both the processor's fields and the sliders, so slider
    // order must match the table's order.
    const auto& specs = TuningTable::getSpecs();

    for (size_t row = 0; row < specs.size(); ++row)
        processor->tuning.field ((TuningFloat) row).store (specs[row].minimum);

    editor->refreshLearnPanel();

    for (size_t row = 0; row < specs.size(); ++row)
        EXPECT_NEAR (sliders[row].getValue(), specs[row].minimum, 1.0e-6) << specs[row].caption;

    for (size_t row = 0; row < specs.size(); ++row)
        processor->tuning.field ((TuningFloat) row).store (specs[row].maximum);

    // This time the refresh comes as the processor's message; the last slider reaching its maximum
    // is taken as the sign the message has run, and all rows are checked after.
    processor->requestUiUpdate();
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return std::abs (sliders.back().getValue() - specs.back().maximum) < 1.0e-6; }));

    for (size_t row = 0; row < specs.size(); ++row)
        EXPECT_NEAR (sliders[row].getValue(), specs[row].maximum, 1.0e-6) << specs[row].caption;

    // Counts callbacks over both refreshes, the direct one and the message one.
    EXPECT_EQ (calls, 0);
}

//==============================================================================
namespace
{

/** Kick hits, a decaying 60 Hz sine every 250 ms over faint noise, block after block. */
struct KickHits
{
    void fill (juce::AudioBuffer<float>& block)
    {
        for (int i = 0; i < block.getNumSamples(); ++i, ++sample)
        {
            // Time since the last hit: 12000 samples at 48 kHz is 250 ms, so sample 12000 starts
            // the next hit at t = 0.
            const auto t = (double) (sample % 12000) / 48000.0;
            // A 0.5 peak decaying with a 20 ms time constant: after 250 ms exp(-12.5) leaves about
            // 2e-6, below the noise, so hits do not run into each other.
            const auto hit = 0.5 * std::exp (-t / 0.02) * std::sin (juce::MathConstants<double>::twoPi * 60.0 * t);
            // Uniform noise within ±0.0003, the same value written to every channel.
            const auto noise = 0.0003f * (random.nextFloat() * 2.0f - 1.0f);

            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                block.setSample (channel, i, (float) hit + noise);
        }
    }

    // Runs on across blocks, so hits stay 250 ms apart whatever the block boundaries.
    int sample = 0;
    // Seeded, so the noise is the same on every run.
    juce::Random random { 3 };
};

} // namespace

// START on the panel with drum hits playing in Kick: the panel follows the run until the tenth hit.
TEST_F (LearnPanel, LearningThroughThePanelEndsAtProfileComplete)
{
    // Mode 1 is the mode the panel must end up showing as KICK.
    tavo::test::setParameter (*processor, "Mode", 1.0f);
    tavo::test::setParameter (*processor, "Mixing", 0.0f);
    tavo::test::setParameter (*processor, "Threshold", -30.0f);
    tavo::test::setParameter (*processor, "Reduction", -60.0f);

    openTuningPage (2);
    clickAt (centreOf (Probe::learnStartButton (*editor)));
    // The start command waits here until a processed block takes it.
    EXPECT_EQ (processor->learnCommand.load(), learnCommandStart);     // waiting for the next block

    KickHits hits;
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    auto& statusLabel = Probe::learnStatusLabel (*editor);
    bool sawLearning = false, sawStopWhileLearning = false;
    int lastHitsShown = 0;

    // At most 8 * 48000 / 256 = 1500 blocks, 8 s of audio or about 32 hits, ending early once the
    // status reads PROFILE COMPLETE.
    for (int b = 0; b < 8 * 48000 / 256 && statusLabel.getText() != "PROFILE COMPLETE"; ++b)
    {
        hits.fill (block);
        processor->processBlock (block, midi);
        // Messages run between blocks, so the panel's refreshes follow the run as they would with
        // a live host.
        tavo::test::pumpMessages (2);

        if (statusLabel.getText().startsWith ("LEARNING "))
        {
            // A picture of the run half way, for a person to look at (when TAVO_SCREENSHOT_DIR is set).
            if (! sawLearning || (lastHitsShown < 5 && Probe::learnHitsLabel (*editor).getText() == "HITS: 5/10"))
                tavo::test::saveScreenshot (tavo::test::renderComponent (Probe::tuningPanel (*editor), 2.0f),
                                            "learn-panel-learning");

            sawLearning = true;
            sawStopWhileLearning = sawStopWhileLearning || Probe::learnStartButton (*editor).getButtonText() == "STOP";
        }

        // Reads n out of the "HITS: n/10" text.
        const auto shown = Probe::learnHitsLabel (*editor).getText().fromFirstOccurrenceOf ("HITS: ", false, false)
                                                                      .upToFirstOccurrenceOf ("/", false, false).getIntValue();
        EXPECT_GE (shown, lastHitsShown);      // the count only grows during the run
        lastHitsShown = shown;
    }

    // Lets the refresh after the final block run before the final state is checked.
    tavo::test::pumpMessages (60);

    EXPECT_TRUE (sawLearning);
    EXPECT_TRUE (sawStopWhileLearning);
    EXPECT_EQ (statusLabel.getText(), "PROFILE COMPLETE");
    EXPECT_EQ (Probe::learnModeLabel (*editor).getText(), "MODE: KICK");
    EXPECT_EQ (Probe::learnHitsLabel (*editor).getText(), "HITS: 10/10");
    EXPECT_FLOAT_EQ (Probe::learnProgressBar (*editor).progress, 1.0f);
    EXPECT_EQ (Probe::learnStartButton (*editor).getButtonText(), "START");
    // With the run over, Start has lost the on colours.
    EXPECT_FALSE (hasOnColours (Probe::learnStartButton (*editor)));
    tavo::test::saveScreenshot (tavo::test::renderComponent (Probe::tuningPanel (*editor), 2.0f), "learn-panel-complete");
}
