// The bar button: its four looks as drawn pixels, its hover fade, right-click handling and
// keyboard behaviour.

#include "ControlTestSupport.h"
#include "KeyboardFocus.h"
#include "MessagePump.h"
#include "Screenshot.h"

#include "controls/look/EmbeddedTypefaces.h"
#include "controls/look/FallbackTypeface.h"
#include "controls/look/HoverColourProperty.h"
#include "controls/look/TextMeasure.h"
#include "controls/widgets/BarButton.h"

#include <gtest/gtest.h>

namespace
{

using tavo::test::ManualClock;

const juce::Colour light { 0xfff2f0e9 };
const juce::Colour dark { 0xff1c1c1c };

//==============================================================================
struct LookCase
{
    // Names the test instance through CaseName and the screenshot file, which is saved as
    // "barbutton-look-" followed by this name.
    const char* name;
    // Runs after the button is sized to 120 by 40 and before any hover fade, so every flag it sets
    // is already in place when the fade and the paint happen.
    std::function<void (BarButton&)> setUp;
    float hover;            // 0, 0.5 or 1
    // Expected colour at pixel (8, 20), mid-height near the left edge, checked within a tolerance
    // of 2.
    juce::uint32 fill;
    // Expected text colour: at least 20 pixels of the render must lie within 3 of it.
    juce::uint32 text;
};

// Lets GoogleTest print a failing parameter by its name instead of as raw bytes.
void PrintTo (const LookCase& c, std::ostream* os) { *os << c.name; }

// Setting the "role" property to "mode" selects the mode look, which ModeWinsOverFilledAndBar
// shows takes precedence over the filled and bar flags.
void makeMode (BarButton& b)            { b.getProperties().set ("role", "mode"); }
void makeOn (BarButton& b)              { b.setToggleState (true, juce::dontSendNotification); }
void makeDisabled (BarButton& b)        { b.setEnabled (false); }

// The last two rows give the order mode, then filled, then bar, then default. Every disabled row
// with a hover keeps the unhovered fill and writes in the dark text colour. In the half-hover row
// each channel lies midway: 0x2D (45) to 0xDC (220) gives 0x84, 0x2D to 0x91 (145) gives 0x5F, and
// 0x2D to 0xC2 (194) gives 0x77. BarHalfHover works the same way: 0x38 (56) to 0x4C (76) gives
// 0x42 (66).
const LookCase lookCases[] = {
    { "ModeOff", [] (BarButton& b) { makeMode (b); }, 0.0f, 0xff4f6c74, 0xff1c1c1c },
    { "ModeOn", [] (BarButton& b) { makeMode (b); makeOn (b); }, 0.0f, 0xffd368ac, 0xfff2f0e9 },
    { "ModeSelectedNotToggled", [] (BarButton& b) { makeMode (b); b.setSelected (true); }, 0.0f, 0xffd368ac, 0xfff2f0e9 },
    { "ModeOffAlwaysLight", [] (BarButton& b) { makeMode (b); b.setAlwaysLightText (true); }, 0.0f, 0xff4f6c74, 0xfff2f0e9 },
    // 30 % white over FFD368AC.
    { "ModeOnFullHover", [] (BarButton& b) { makeMode (b); makeOn (b); }, 1.0f, 0xffe095c5, 0xfff2f0e9 },
    { "ModeOnDisabledFullHover", [] (BarButton& b) { makeMode (b); makeOn (b); makeDisabled (b); }, 1.0f, 0xffd368ac, 0xff1c1c1c },
    { "Bar", [] (BarButton& b) { b.setBarStyle (true); }, 0.0f, 0xff383838, 0xff1c1c1c },
    { "BarOn", [] (BarButton& b) { b.setBarStyle (true); makeOn (b); }, 0.0f, 0xff383838, 0xfff2f0e9 },
    { "BarFullHover", [] (BarButton& b) { b.setBarStyle (true); }, 1.0f, 0xff4c4c4c, 0xff1c1c1c },
    { "BarHalfHover", [] (BarButton& b) { b.setBarStyle (true); }, 0.5f, 0xff424242, 0xff1c1c1c },
    { "BarDisabledOnFullHover", [] (BarButton& b) { b.setBarStyle (true); makeOn (b); makeDisabled (b); }, 1.0f, 0xff383838, 0xff1c1c1c },
    { "Default", [] (BarButton&) {}, 0.0f, 0xff4c4c4c, 0xff1c1c1c },
    { "DefaultOn", [] (BarButton& b) { makeOn (b); }, 1.0f, 0xff4c4c4c, 0xfff2f0e9 },
    { "Filled", [] (BarButton& b) { b.setFilledStyle (true); }, 0.0f, 0xff2d2d2d, 0xffffffff },
    { "FilledOnIgnoresToggle", [] (BarButton& b) { b.setFilledStyle (true); makeOn (b); }, 0.0f, 0xff2d2d2d, 0xffffffff },
    { "FilledFullHoverWithoutTint", [] (BarButton& b) { b.setFilledStyle (true); }, 1.0f, 0xff2d2d2d, 0xffffffff },
    { "FilledAlwaysTintFullHover", [] (BarButton& b) { b.setFilledStyle (true); b.setAlwaysHoverTint (true); }, 1.0f, 0xffd368ac, 0xffffffff },
    { "FilledHoverArgbFullHover", [] (BarButton& b) { b.setFilledStyle (true); setHoverColourProperty (b, juce::Colour (0xffdc91c2)); }, 1.0f, 0xffdc91c2, 0xffffffff },
    // Halfway between FF2D2D2D and FFDC91C2.
    { "FilledHoverArgbHalfHover", [] (BarButton& b) { b.setFilledStyle (true); setHoverColourProperty (b, juce::Colour (0xffdc91c2)); }, 0.5f, 0xff845f77, 0xffffffff },
    { "FilledHoverArgbAsNegativeInt", [] (BarButton& b) { b.setFilledStyle (true); b.getProperties().set ("hoverARGB", (int) 0xffdc91c2u); }, 1.0f, 0xffdc91c2, 0xffffffff },
    { "FilledCustomColours", [] (BarButton& b) { b.setFilledStyle (true); b.setCustomColours (juce::Colour (0xff203040), juce::Colour (0xffe0c050)); }, 0.0f, 0xff203040, 0xffe0c050 },
    { "FilledCustomColoursAlwaysLight", [] (BarButton& b) { b.setFilledStyle (true); b.setCustomColours (juce::Colour (0xff203040), juce::Colour (0xffe0c050)); b.setAlwaysLightText (true); }, 0.0f, 0xff203040, 0xffffffff },
    { "FilledToggleSchemeOnFullHover", [] (BarButton& b) { b.setFilledStyle (true); applyToggleColourScheme (b, toggleColourScheme (true)); }, 1.0f, 0xffdc91c2, 0xffffffff },
    { "FilledDisabledAlwaysTintFullHover", [] (BarButton& b) { b.setFilledStyle (true); b.setAlwaysHoverTint (true); makeDisabled (b); }, 1.0f, 0xff2d2d2d, 0xff1c1c1c },
    { "ModeWinsOverFilledAndBar", [] (BarButton& b) { makeMode (b); b.setFilledStyle (true); b.setBarStyle (true); }, 0.0f, 0xff4f6c74, 0xff1c1c1c },
    { "FilledWinsOverBar", [] (BarButton& b) { b.setFilledStyle (true); b.setBarStyle (true); }, 0.0f, 0xff2d2d2d, 0xffffffff },
};

class BarButtonLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P (BarButtonLookTest, FillsAndWritesInItsColours)
{
    const auto& param = GetParam();

    // The bold 30-point text gives enough glyph pixels to pass the count of at least 20
    // text-coloured pixels.
    BarButton button ("III", montserratBoldOptions (30.0f));
    button.setSize (120, 40);
    param.setUp (button);

    // Exact float comparisons are sound here because hover only ever holds one of the three
    // literals written in the table.
    if (param.hover == 1.0f)
        tavo::test::completeFade (button.getHoverAnimator(), 1.0f);
    else if (param.hover == 0.5f)
        tavo::test::fadeHalfway (button.getHoverAnimator());

    // Checks that the fade helpers reached the table's value before the pixels are judged, so a
    // wrong colour cannot come from a stalled fade.
    ASSERT_FLOAT_EQ (button.getHoverProgress(), param.hover);

    const auto image = tavo::test::renderComponent (button);
    tavo::test::saveScreenshot (image, juce::String ("barbutton-look-") + param.name);

    // The streamed text prints the sampled colour, so a failure shows the actual fill next to the
    // expected one.
    EXPECT_PRED3 (tavo::test::coloursNear, image.getPixelAt (8, 20), juce::Colour (param.fill), 2)
        << "fill " << image.getPixelAt (8, 20).toDisplayString (true);
    // The text is found by counting pixels rather than sampling one point, because the glyph
    // positions depend on the font.
    EXPECT_GE (tavo::test::countPixelsNear (image, juce::Colour (param.text), 3), 20) << "text colour";
}

INSTANTIATE_TEST_SUITE_P (Looks, BarButtonLookTest, ::testing::ValuesIn (lookCases),
                          tavo::test::CaseName());

//==============================================================================
juce::Image renderDefaultLook (float hover, bool rounded)
{
    // The empty text keeps glyphs off the pixels being checked, so the centre pixel (60, 20) shows
    // the bare fill.
    BarButton button ("", montserratMediumOptions (15.0f));
    button.setSize (120, 40);

    // A corner radius of 0 gives the square shape used by the outline checks below.
    if (! rounded)
        button.setCornerRadius (0.0f);

    // A hover of 0 leaves the animator untouched, so the no-hover render shows the button at rest.
    if (hover > 0.0f)
        tavo::test::completeFade (button.getHoverAnimator(), hover);

    return tavo::test::renderComponent (button);
}

TEST (BarButtonDefaultLook, HoverDrawsAWhiteOutlineThatFollowsTheFade)
{
    // Pixel (60, 0) is the middle of the top edge. It shows the plain fill at rest and white once
    // the hover fade is complete.
    EXPECT_PRED3 (tavo::test::coloursNear, renderDefaultLook (0.0f, true).getPixelAt (60, 0), juce::Colour (0xff4c4c4c), 1);
    EXPECT_PRED3 (tavo::test::coloursNear, renderDefaultLook (1.0f, true).getPixelAt (60, 0), juce::Colours::white, 2);
    // Pixel (119, 20) is the middle of the right edge, so the outline runs round the sides as well
    // as along the top.
    EXPECT_PRED3 (tavo::test::coloursNear, renderDefaultLook (1.0f, true).getPixelAt (119, 20), juce::Colours::white, 2);

    // Without rounding the outline is the rectangle (0.5, 0.5, W - 1, H - 1) drawn inside its
    // bounds, so it lies half on the first and half on the second pixel row and column.
    const auto square = renderDefaultLook (1.0f, false);
    EXPECT_EQ (square.getPixelAt (0, 0).getAlpha(), 255) << "square corner";

    // Both rows 0 and 1 at x = 60, and both columns 0 and 1 at y = 20, must be at least 0.2
    // brighter than the fill, because the outline straddles each pair.
    for (const auto point : { juce::Point<int> (60, 0), juce::Point<int> (60, 1), juce::Point<int> (0, 20), juce::Point<int> (1, 20) })
        EXPECT_GT (square.getPixelAt (point.x, point.y).getBrightness(), juce::Colour (0xff4c4c4c).getBrightness() + 0.2f)
            << point.toString();

    // The centre stays at the fill colour, so the hover adds only an outline and does not tint the
    // face of the button.
    EXPECT_PRED3 (tavo::test::coloursNear, square.getPixelAt (60, 20), juce::Colour (0xff4c4c4c), 1);

    const auto rounded = renderDefaultLook (1.0f, true);
    // With rounding on, the corner pixel falls outside the shape and stays fully transparent.
    EXPECT_EQ (rounded.getPixelAt (0, 0).getAlpha(), 0) << "outside the rounded corner";
}

TEST (BarButtonShape, RoundsOnlyTheFlaggedCorners)
{
    BarButton button ("", montserratMediumOptions (15.0f));
    button.setSize (120, 40);
    button.setBarStyle (true);
    // The argument order matches getCornerFlags: top-left, top-right, bottom-left, bottom-right.
    // Only the top-left and bottom-right corners are rounded here.
    button.setCornerFlags (true, false, false, true);

    // Each variable starts with the opposite of its expected value, so the check proves that
    // getCornerFlags writes every output.
    bool topLeft = false, topRight = true, bottomLeft = true, bottomRight = false;
    button.getCornerFlags (topLeft, topRight, bottomLeft, bottomRight);
    EXPECT_TRUE (topLeft && ! topRight && ! bottomLeft && bottomRight);
    EXPECT_TRUE (button.hasRoundedCorners());

    const auto image = tavo::test::renderComponent (button);
    // Rounded corners leave their corner pixel transparent, while square corners stay opaque at an
    // alpha of at least 250.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GE (image.getPixelAt (119, 0).getAlpha(), 250);
    EXPECT_GE (image.getPixelAt (0, 39).getAlpha(), 250);
    EXPECT_EQ (image.getPixelAt (119, 39).getAlpha(), 0);

    // hasRoundedCorners is false when no corner is flagged, and also when every corner is flagged
    // but the radius is 0.
    button.setCornerFlags (false, false, false, false);
    EXPECT_FALSE (button.hasRoundedCorners());
    button.setCornerFlags (true, true, true, true);
    button.setCornerRadius (0.0f);
    EXPECT_FALSE (button.hasRoundedCorners());
}

//==============================================================================
/** Column range of the pixels that differ from the button's fill. */
juce::Range<int> textColumns (const juce::Image& image, juce::Colour fill)
{
    // Starting first at the width and last at -1 means an image with no differing pixel keeps both
    // values unchanged.
    int first = image.getWidth(), last = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! tavo::test::coloursNear (image.getPixelAt (x, y), fill, 6))
            {
                first = juce::jmin (first, x);
                last = juce::jmax (last, x);
            }

    // The end is exclusive. For example, text on columns 8 to 91 returns the range 8 to 92.
    return { first, last + 1 };
}

TEST (BarButtonPresetDisplay, ATextWiderThanTheButtonKeepsEightPixelsFromEachSide)
{
    const juce::String longName ("Kick Natural Decay Extended");
    const auto font = montserratMediumOptions (17.0f);

    // Both renders share the bar style, square corners and light text, and differ only in the
    // "isPresetDisplay" property.
    auto render = [&] (bool isPresetDisplay)
    {
        BarButton button (longName, font);
        button.setSize (100, 30);
        button.setBarStyle (true);
        button.setCornerRadius (0.0f);
        button.setAlwaysLightText (true);
        button.getProperties().set ("isPresetDisplay", isPresetDisplay);
        return tavo::test::renderComponent (button);
    };

    // Precondition: unless the text is wider than the 100-pixel button, neither render would touch
    // the edges and the test would prove nothing.
    ASSERT_GT (measureTextWidth (longName, font), 100);

    // 0xFF383838 is the bar fill from the "Bar" look case.
    const auto asPresetDisplay = textColumns (render (true), juce::Colour (0xff383838));
    EXPECT_GE (asPresetDisplay.getStart(), 8);
    // An 8-pixel margin on each side of a 100-pixel button leaves columns 8 to 91, so the
    // exclusive end must be at most 92.
    EXPECT_LE (asPresetDisplay.getEnd(), 92);

    const auto plain = textColumns (render (false), juce::Colour (0xff383838));
    EXPECT_LT (plain.getStart(), 4) << "without the property the text uses the full width";
}

//==============================================================================
/** A bar button inside a window, with a manual clock on its hover fade. */
class BarButtonInWindow : public ::testing::Test
{
protected:
    // The button spans x 40 to 160 and y 40 to 80, so the point (100, 60) lies on it. The point
    // (10, 10) is inside the host but off the button.
    BarButtonInWindow()
    {
        host.setSize (240, 120);
        button.setBounds (40, 40, 120, 40);
        host.addAndMakeVisible (button);
        // These counters and the flag record what each callback saw, for the tests below to check.
        button.onClick = [this] { ++clicks; };
        button.onRightClick = [this] (const juce::MouseEvent& e)
        {
            ++rightClicks;
            rightClickWasRightButton = e.mods.isRightButtonDown();
        };
        // With the clock attached, the fade moves only when a test advances the clock and calls
        // tick.
        clock.attachTo (button.getHoverAnimator());
    }

    // Every event goes to the host at host coordinates, so it reaches the button only through
    // normal hit testing.
    void moveTo (juce::Point<float> p)      { tavo::test::sendMouseEvent (host, p); }
    void press (juce::ModifierKeys buttons) { tavo::test::sendMouseEvent (host, inside, buttons); }
    // A release is a move to the same point with no buttons held.
    void release()                          { tavo::test::sendMouseEvent (host, inside); }

    // Members are built in this order, so the window is created after the host and the button
    // already exist, and it is destroyed before them.
    juce::Component host;
    BarButton button { "A", montserratMediumOptionsNoFallback (18.0f) };
    ManualClock clock;
    tavo::test::ScopedTestWindow window { host };
    int clicks = 0;
    int rightClicks = 0;
    bool rightClickWasRightButton = false;

    // These points are in host coordinates.
    const juce::Point<float> inside { 100.0f, 60.0f };
    const juce::Point<float> outside { 10.0f, 10.0f };
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
};

TEST_F (BarButtonInWindow, ARightPressCallsOnRightClickOnceAndNeverClicks)
{
    // Moving from outside to inside gives the button a proper mouse-enter before the press.
    moveTo (outside);
    moveTo (inside);
    press (right);
    release();
    // Runs the queued messages so that any asynchronous click callback would have fired before the
    // counts are read.
    tavo::test::deliverPendingMessages();

    EXPECT_EQ (rightClicks, 1);
    EXPECT_TRUE (rightClickWasRightButton);
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.isDown());

    // A left click afterwards clicks as usual: the swallowed release was the right one only.
    press (left);
    release();
    tavo::test::deliverPendingMessages();
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (rightClicks, 1);
}

TEST_F (BarButtonInWindow, ARightPressWithoutHandlerDoesNotClickEither)
{
    // With no handler, a right press must still not turn into a normal click.
    button.onRightClick = nullptr;

    moveTo (inside);
    press (right);
    release();
    tavo::test::deliverPendingMessages();

    EXPECT_EQ (clicks, 0);
}

TEST_F (BarButtonInWindow, HoverReachesOneWithin150Milliseconds)
{
    moveTo (outside);
    moveTo (inside);

    ASSERT_TRUE (button.getHoverAnimator().isAnimating());
    EXPECT_FLOAT_EQ (button.getHoverAnimator().getTarget(), 1.0f);

    // At 75 of 150 ms the fade is halfway in time, and the eased progress is also exactly 0.5 at
    // that point.
    clock.advance (75);
    button.getHoverAnimator().tick();
    EXPECT_FLOAT_EQ (button.getHoverProgress(), 0.5f);

    // At 149 ms the fade has not finished, so the animator keeps running until the full 150 ms.
    clock.advance (74);
    button.getHoverAnimator().tick();
    EXPECT_LT (button.getHoverProgress(), 1.0f);
    EXPECT_TRUE (button.getHoverAnimator().isAnimating());

    clock.advance (1);
    button.getHoverAnimator().tick();
    EXPECT_FLOAT_EQ (button.getHoverProgress(), 1.0f);
    EXPECT_FALSE (button.getHoverAnimator().isAnimating()) << "the timer stops at the target";

    // Leaving starts a fade back to 0 that lasts the same 150 ms.
    moveTo (outside);
    clock.advance (150);
    button.getHoverAnimator().tick();
    EXPECT_FLOAT_EQ (button.getHoverProgress(), 0.0f);
}

TEST_F (BarButtonInWindow, ALockedHoverStaysWhenTheMouseLeavesUntilTheOwnerFadesIt)
{
    // With the lock set, leaving the button does not fade the hover. Even after 300 ms the
    // progress stays at 1.
    button.hoverLocked = true;

    moveTo (inside);
    clock.advance (150);
    button.getHoverAnimator().tick();
    moveTo (outside);
    clock.advance (300);
    button.getHoverAnimator().tick();
    EXPECT_FLOAT_EQ (button.getHoverProgress(), 1.0f);

    // Only an explicit animateHoverTo from the owner brings the hover back down.
    button.animateHoverTo (0.0f);
    clock.advance (150);
    button.getHoverAnimator().tick();
    EXPECT_FLOAT_EQ (button.getHoverProgress(), 0.0f);
}

TEST_F (BarButtonInWindow, ReturnAndSpaceReachTheParentAndDoNotClick)
{
    // Records and consumes every key that reaches the host's listeners.
    struct KeyCatcher : juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            keys.add (key);
            return true;
        }

        juce::Array<juce::KeyPress> keys;
    } catcher;

    host.addKeyListener (&catcher);
    // The button must accept focus, or the key presses would start elsewhere.
    button.setWantsKeyboardFocus (true);
    button.grabKeyboardFocus();
    ASSERT_TRUE (tavo::test::holdsKeyboardFocus (button, false));

    auto* peer = host.getPeer();
    ASSERT_NE (peer, nullptr);
    // Sending keys through the peer makes them travel the normal path: first the focused button,
    // then its parent's key listeners.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey));
    tavo::test::deliverPendingMessages();

    // Both keys reached the host, so the button passed them on rather than consuming them.
    EXPECT_EQ (catcher.keys.size(), 2);
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));

    // The catcher is a local that dies at the end of this test while the host lives on, so it has
    // to be unregistered first.
    host.removeKeyListener (&catcher);
}

//==============================================================================
TEST (HoverAnimator, ARestartedFadeStartsFromTheValueReachedAndLastsAnother150Milliseconds)
{
    juce::Component component;
    // A plain component is enough to host the animator, so the fade is tested without any button
    // code.
    HoverAnimator animator (component);
    const ManualClock clock;
    clock.attachTo (animator);

    animator.animateTo (1.0f);
    clock.advance (50);
    animator.tick();
    const auto reached = animator.getProgress();
    EXPECT_NEAR (reached, 7.0f / 27.0f, 1e-5f) << "(3 - 2t) t^2 at t = 1/3";

    // Restarting toward the same target starts a new 150 ms fade from the value already reached,
    // instead of continuing the old one.
    animator.animateTo (1.0f);
    clock.advance (75);
    animator.tick();
    // Halfway through the new fade: 7/27 + (20/27) × 0.5 = 17/27, about 0.63.
    EXPECT_NEAR (animator.getProgress(), reached + (1.0f - reached) * 0.5f, 1e-5f);

    clock.advance (74);
    animator.tick();
    EXPECT_LT (animator.getProgress(), 1.0f);

    clock.advance (1);
    animator.tick();
    EXPECT_FLOAT_EQ (animator.getProgress(), 1.0f);
}

TEST (HoverAnimator, ClampsTheTargetAndSurvivesTheCounterWrapping)
{
    juce::Component component;
    HoverAnimator animator (component);
    // The clock starts 40 ms before a 32-bit counter wraps, so the 75 ms step crosses the wrap. A
    // progress of exactly 0.5 shows the elapsed time is still read as 75.
    const ManualClock clock (0xffffffffu - 40u);
    clock.attachTo (animator);

    // A target of 7 is stored clamped to 1.
    animator.animateTo (7.0f);
    EXPECT_FLOAT_EQ (animator.getTarget(), 1.0f);

    clock.advance (75);
    animator.tick();
    EXPECT_FLOAT_EQ (animator.getProgress(), 0.5f);

    // A target of -3 is clamped to 0, and a full 150 ms then brings the progress from 0.5 to 0.
    animator.animateTo (-3.0f);
    EXPECT_FLOAT_EQ (animator.getTarget(), 0.0f);
    clock.advance (150);
    animator.tick();
    EXPECT_FLOAT_EQ (animator.getProgress(), 0.0f);
}

//==============================================================================
TEST (HoverColourProperty, KeepsAColourThatDoesNotFitAPositiveInt)
{
    juce::Component component;
    // A component without the property gives no colour rather than a default one.
    EXPECT_FALSE (getHoverColourProperty (component).has_value());

    setHoverColourProperty (component, juce::Colour (0xffdc91c2));
    EXPECT_EQ (getHoverColourProperty (component)->getARGB(), 0xffdc91c2u);

    // Written by someone else as a plain (negative) int or a double: the same colour.
    component.getProperties().set ("hoverARGB", (int) 0xffdc91c2u);
    // Cast to int, 0xFFDC91C2 is negative because it exceeds INT_MAX, yet it reads back as the
    // same unsigned colour.
    EXPECT_EQ (getHoverColourProperty (component)->getARGB(), 0xffdc91c2u);
    component.getProperties().set ("hoverARGB", (double) 0xffdc91c2u);
    EXPECT_EQ (getHoverColourProperty (component)->getARGB(), 0xffdc91c2u);

    // 1e300 cannot be a 32-bit colour, so it is rejected instead of being truncated.
    component.getProperties().set ("hoverARGB", 1.0e300);
    EXPECT_FALSE (getHoverColourProperty (component).has_value());
    // A string value is rejected as well.
    component.getProperties().set ("hoverARGB", "pink");
    EXPECT_FALSE (getHoverColourProperty (component).has_value());

    clearHoverColourProperty (component);
    // Clearing removes the key itself, not just its value.
    EXPECT_FALSE (component.getProperties().contains ("hoverARGB"));
}

TEST (BarButtonSetters, KeepTextFontAndSelection)
{
    BarButton button ("X", montserratMediumOptions (15.0f));
    EXPECT_FALSE (button.isSelected());
    button.setSelected (true);
    EXPECT_TRUE (button.isSelected());
    EXPECT_EQ (button.getButtonText(), "X");
    // The stored typeface must be the very same object that withSystemFallback returns for
    // Montserrat Medium, so the check compares pointers.
    EXPECT_EQ (button.getFont().getTypefacePtr().get(), withSystemFallback (montserratMediumTypeface()).get());
}

} // namespace
