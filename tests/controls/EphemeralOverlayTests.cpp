/*
 * Tests for EphemeralOverlay that drive its fade by hand. startFade writes the public fade fields
 * the way the editor does and starts a 16 ms timer. tickUntilStopped then calls timerCallback
 * directly and records the component alpha after each call, until the overlay stops its own timer.
 * The parameterised cases check the tick count, how often the alpha peaks, and the visibility and
 * alpha at the end. Further tests check exact per-tick values, a restart, click pass-through in a
 * real window, and how the overlay paints its corners and its opacity.
 */
#include "controls/widgets/EphemeralOverlay.h"

#include "ControlTestSupport.h"
#include "MessagePump.h"
#include "Screenshot.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** How a fade is started: the fields the editor writes before it starts the timer. */
    struct FadeStart
    {
        // The first five defaults equal the overlay's own, which
        // StartsHiddenTransparentAndClickThrough checks. A case that lists only those five
        // therefore also starts at phase 0 from alpha 0.
        bool holdAtPeak = false;
        int fadeInMs = 50;
        int fadeOutMs = 300;
        float peakAlpha = 0.2f;
        int repeats = 0;
        int phase = 0;
        float startAlpha = 0.0f;
    };

    // Every field, including elapsed reset to zero, is written before startTimer, so starting over
    // a running fade throws away its progress. setAlpha makes the first tick begin from the alpha
    // the fade expects. toFront(false) raises the overlay without taking keyboard focus.
    void startFade (EphemeralOverlay& overlay, const FadeStart& start)
    {
        overlay.holdAtPeak = start.holdAtPeak;
        overlay.fadeInMs = start.fadeInMs;
        overlay.fadeOutMs = start.fadeOutMs;
        overlay.peakAlpha = start.peakAlpha;
        overlay.repeatsLeft = start.repeats;
        overlay.startAlpha = start.startAlpha;
        overlay.elapsed = 0.0f;
        overlay.phase = start.phase;
        overlay.setAlpha (start.startAlpha);
        overlay.setVisible (true);
        overlay.toFront (false);
        overlay.startTimer (16);
    }

    /** Ticks the overlay by hand until its timer stops (at most `limit` ticks) and returns the
        component alpha after each tick. */
    std::vector<float> tickUntilStopped (EphemeralOverlay& overlay, int limit = 1000)
    {
        std::vector<float> alphas;

        // The timer is never left to fire by itself: isTimerRunning only tells when the overlay
        // has stopped it. The limit makes a fade that never stops fail on its tick count instead
        // of hanging.
        while (overlay.isTimerRunning() && (int) alphas.size() < limit)
        {
            overlay.timerCallback();
            alphas.push_back (overlay.getAlpha());
        }

        // This also stops the timer when the limit was reached, so the message loop cannot tick
        // the overlay later.
        overlay.stopTimer();
        return alphas;
    }

    /** How often the alpha reached the peak and then fell or stayed there at the end. */
    int countPeaks (const std::vector<float>& alphas, float peak)
    {
        // A tick counts as a peak when its alpha is within one 8-bit step of the peak and the next
        // alpha is lower, or there is no next one. For example, alphas 0.1, 0.2, 0.2, 0.1 with
        // peak 0.2 count once: the first 0.2 is followed by an equal value, not a lower one.
        int peaks = 0;

        for (size_t i = 0; i < alphas.size(); ++i)
        {
            const auto atPeak = std::abs (alphas[i] - peak) <= 1.0f / 255.0f;
            const auto fallsNext = i + 1 == alphas.size() || alphas[i + 1] < alphas[i];
            peaks += atPeak && fallsNext ? 1 : 0;
        }

        return peaks;
    }

    constexpr float alphaStep = 1.0f / 255.0f;     // the component keeps its alpha in 8 bits
}

// A fresh overlay is hidden, transparent, idle and takes no clicks for itself or its children.
TEST (EphemeralOverlay, StartsHiddenTransparentAndClickThrough)
{
    EphemeralOverlay overlay;

    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    EXPECT_FALSE (overlay.isTimerRunning());

    bool clicksSelf = true, clicksChildren = true;
    overlay.getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_FALSE (clicksSelf);
    EXPECT_FALSE (clicksChildren);

    EXPECT_FALSE (overlay.holdAtPeak);
    EXPECT_EQ (overlay.fadeInMs, 50);
    EXPECT_EQ (overlay.fadeOutMs, 300);
    EXPECT_FLOAT_EQ (overlay.peakAlpha, 0.2f);
    EXPECT_EQ (overlay.repeatsLeft, 0);
    EXPECT_FLOAT_EQ (overlay.cornerRadius, 12.0f);
    EXPECT_EQ (overlay.fillColour, juce::Colour (0x33ffffff));
}

//==============================================================================
struct FadeCase
{
    const char* name;
    FadeStart start;
    int ticks;          // until the timer stops; each tick is 1/60 s
    // The number countPeaks finds in the recorded alphas.
    int peaks;
    // visibleAfter and alphaAfter are the overlay's state after its last tick.
    bool visibleAfter;
    float alphaAfter;
};

// gtest prints a failing case by its name instead of its raw bytes.
static void PrintTo (const FadeCase& c, std::ostream* os)    { *os << c.name; }

class EphemeralOverlayFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P (EphemeralOverlayFade, RunsForItsTicksAndEndsAsExpected)
{
    const auto& param = GetParam();
    EphemeralOverlay overlay;
    overlay.setBounds (0, 0, 40, 20);

    startFade (overlay, param.start);
    const auto alphas = tickUntilStopped (overlay);

    EXPECT_EQ ((int) alphas.size(), param.ticks);
    EXPECT_EQ (countPeaks (alphas, param.start.peakAlpha), param.peaks);
    EXPECT_EQ (overlay.isVisible(), param.visibleAfter);
    EXPECT_NEAR (overlay.getAlpha(), param.alphaAfter, alphaStep);

    // No tick may rise more than one 8-bit step above the peak, or above the start alpha when a
    // fade begins higher than its peak.
    for (const auto alpha : alphas)
        EXPECT_LE (alpha, std::max (param.start.peakAlpha, param.start.startAlpha) + alphaStep);
}

// Each case's name becomes the suffix of its test name.
static std::string nameOf (const ::testing::TestParamInfo<FadeCase>& info)    { return info.param.name; }

// A fade of n ms takes ceil (n / (1000 / 60)) ticks: 50 ms -> 3, 60 -> 4, 150 -> 9, 260 -> 16,
// 300 -> 18; 0 ms counts as 1 ms and takes one tick.
INSTANTIATE_TEST_SUITE_P (Ticks, EphemeralOverlayFade,
    ::testing::Values (
        FadeCase { "defaults_no_repeat_runs_once",  { false, 50, 300, 0.2f, 0 },             3 + 18,     1, false, 0.0f },
        FadeCase { "one_repeat_runs_once",          { false, 50, 300, 0.2f, 1 },             3 + 18,     1, false, 0.0f },
        FadeCase { "two_repeats_run_twice",         { false, 50, 300, 0.2f, 2 },             2 * 21,     2, false, 0.0f },
        FadeCase { "button_flash",                  { false, 60, 260, 0.5f, 1 },             4 + 16,     1, false, 0.0f },
        FadeCase { "zero_length_fades",             { false, 0, 0, 0.6f, 1 },                1 + 1,      1, false, 0.0f },
        FadeCase { "zero_length_three_repeats",     { false, 0, 0, 0.6f, 3 },                3 * 2,      3, false, 0.0f },
        FadeCase { "hold_at_peak",                  { true, 150, 0, 0.8f, 0 },               9,          1, true,  0.8f },
        FadeCase { "hold_from_current_alpha",       { true, 150, 0, 0.8f, 0, 0, 0.4f },      9,          1, true,  0.8f },
        FadeCase { "hold_zero_length",              { true, 0, 0, 0.8f, 0 },                 1,          1, true,  0.8f },
        FadeCase { "fade_out_from_held_then_hide",  { true, 150, 150, 0.8f, 0, 1, 0.8f },    9,          0, false, 0.0f }),
    nameOf);

// At 1000/60 ms per tick, 60 ms in is 3.6 ticks, so the rise takes 4 ticks and the fourth reaches
// 0.6. 100 ms out is 6 ticks of 0.1 each, which makes 10 values in all.
TEST (EphemeralOverlayFadeSteps, RisesAndFallsLinearlyPerTick)
{
    EphemeralOverlay overlay;
    startFade (overlay, { false, 60, 100, 0.6f, 1 });
    const auto alphas = tickUntilStopped (overlay);

    // In: t = k / 3.6 of the way to 0.6; out: (1 - k / 6) x 0.6.
    const std::vector<float> expected { 0.6f / 3.6f, 1.2f / 3.6f, 1.8f / 3.6f, 0.6f,
                                        0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f };
    // Asserted, so a wrong count stops the test before the loop indexes past the end of alphas.
    ASSERT_EQ (alphas.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (alphas[i], expected[i], alphaStep) << "tick " << i + 1;
}

// With zero-length fades each cycle is two ticks, one in and one out. After two ticks the first of
// two repeats has ended: the overlay stays visible, its timer still runs, it is back at alpha 0
// and phase 0, and repeatsLeft has dropped from 2 to 1.
TEST (EphemeralOverlayFadeSteps, BetweenRepeatsItStaysVisibleAndStartsFromZero)
{
    EphemeralOverlay overlay;
    startFade (overlay, { false, 0, 0, 0.6f, 2 });

    overlay.timerCallback();
    overlay.timerCallback();    // first cycle done

    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    EXPECT_EQ (overlay.phase, 0);
    EXPECT_EQ (overlay.repeatsLeft, 1);

    // The test stops the timer itself because it does not tick the overlay to the end.
    overlay.stopTimer();
}

// After six ticks the flash is past its 4-tick rise and fading out. Starting again must run the
// full 4 + 16 ticks of a fresh flash, not what was left of the old one.
TEST (EphemeralOverlayFadeSteps, ANewFlashRestartsARunningOne)
{
    EphemeralOverlay overlay;
    startFade (overlay, { false, 60, 260, 0.5f, 1 });

    for (int i = 0; i < 6; ++i)
        overlay.timerCallback();    // fading out

    startFade (overlay, { false, 60, 260, 0.5f, 1 });
    EXPECT_EQ ((int) tickUntilStopped (overlay).size(), 4 + 16);
}

//==============================================================================
namespace
{
    /** A button under an overlay that covers it, shown in a real window. */
    struct CoveredButton : public juce::Component
    {
        CoveredButton()
        {
            addAndMakeVisible (button);
            // The overlay is added hidden and after the button, so it lies above the button once
            // startFade shows it.
            addChildComponent (overlay);
            setSize (200, 100);
            button.setBounds (getLocalBounds());
            overlay.setBounds (getLocalBounds());
            button.onClick = [this] { ++clicks; };
        }

        juce::TextButton button { "under" };
        EphemeralOverlay overlay;
        int clicks = 0;
    };
}

// The overlay is held at alpha 1.0 over the whole button, yet hit-testing the centre finds the
// button. Three events at the centre, the middle one with the left button down, give exactly one
// click.
TEST (EphemeralOverlayWindow, ClicksPassThroughToTheControlBeneath)
{
    CoveredButton covered;
    const tavo::test::ScopedTestWindow window (covered);

    // Held at its peak, fully opaque: it still takes no click.
    startFade (covered.overlay, { true, 0, 0, 1.0f, 0 });
    tickUntilStopped (covered.overlay);
    ASSERT_TRUE (covered.overlay.isVisible());
    EXPECT_EQ (covered.getComponentAt (100, 50), &covered.button);

    const juce::Point<float> middle { 100.0f, 50.0f };
    tavo::test::sendMouseEvent (covered, middle);
    tavo::test::sendMouseEvent (covered, middle, juce::ModifierKeys::leftButtonModifier);
    tavo::test::sendMouseEvent (covered, middle);
    tavo::test::deliverPendingMessages();

    EXPECT_EQ (covered.clicks, 1);
}

//==============================================================================
namespace
{
    // Sets the overlay's bounds at the origin and renders the overlay alone.
    juce::Image paintOverlay (EphemeralOverlay& overlay, int width, int height)
    {
        overlay.setBounds (0, 0, width, height);
        return tavo::test::renderComponent (overlay);
    }
}

// By the corner checks below, the flags are ordered top left, top right, bottom left, bottom
// right. Flags true, false, false, true therefore round only top left and bottom right.
TEST (EphemeralOverlayPaint, RoundsOnlyTheFlaggedCorners)
{
    EphemeralOverlay overlay;
    overlay.setFillColour (juce::Colours::white);
    overlay.setCornerRadius (12.0f);
    overlay.setCornerFlags (true, false, false, true);

    const auto image = paintOverlay (overlay, 80, 40);

    // A square corner's pixel is covered (up to the path's antialiasing), a rounded one empty.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);          // top left, rounded
    EXPECT_GE (image.getPixelAt (79, 0).getAlpha(), 250);       // top right, square
    EXPECT_GE (image.getPixelAt (0, 39).getAlpha(), 250);       // bottom left, square
    EXPECT_EQ (image.getPixelAt (79, 39).getAlpha(), 0);        // bottom right, rounded
    EXPECT_EQ (image.getPixelAt (40, 20), juce::Colours::white);
}

TEST (EphemeralOverlayPaint, PlainRectangleWithoutFlagsOrRadius)
{
    // A zero radius with every flag set, and a radius of 12 with no flag set, must both leave all
    // four corner pixels fully opaque.
    for (const auto& [radius, anyFlag] : { std::pair { 0.0f, true }, std::pair { 12.0f, false } })
    {
        EphemeralOverlay overlay;
        overlay.setFillColour (juce::Colours::black);
        overlay.setCornerRadius (radius);
        overlay.setCornerFlags (anyFlag, anyFlag, anyFlag, anyFlag);

        const auto image = paintOverlay (overlay, 30, 20);

        for (const auto corner : { juce::Point { 0, 0 }, juce::Point { 29, 0 }, juce::Point { 0, 19 }, juce::Point { 29, 19 } })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 255) << "radius " << radius;
    }
}

// The overlay is held at component alpha 0.5 with a fill of alpha 128. Rendering it through the
// parent applies the component alpha, so the centre pixel comes out at about 0.5 x 128 = 64.
TEST (EphemeralOverlayPaint, OpacityIsComponentAlphaTimesFillAlpha)
{
    juce::Component parent;
    EphemeralOverlay overlay;
    parent.setSize (60, 40);
    parent.addChildComponent (overlay);
    overlay.setBounds (parent.getLocalBounds());
    overlay.setCornerRadius (0.0f);
    overlay.setFillColour (juce::Colours::white.withAlpha ((juce::uint8) 128));

    startFade (overlay, { true, 0, 0, 0.5f, 0 });
    tickUntilStopped (overlay);

    const auto image = tavo::test::renderComponent (parent);
    EXPECT_NEAR ((int) image.getPixelAt (30, 20).getAlpha(), 64, 1);
}
