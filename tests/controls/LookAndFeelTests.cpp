// The look-and-feels: image knobs turned by their value, the dialog text field's focus outline,
// the panel-toggle hit box, the transparent button and call-out, and the toggle colour schemes.

#include "ControlTestSupport.h"
#include "KeyboardFocus.h"
#include "MessagePump.h"
#include "Screenshot.h"

#include "controls/dialogs/ZorDialogLookAndFeel.h"
#include "controls/look/EditorLookAndFeels.h"
#include "controls/look/EmbeddedTypefaces.h"
#include "controls/look/RuveLookAndFeel.h"
#include "controls/look/ToggleColourScheme.h"
#include "controls/widgets/ZorvikPanelToggleHitboxButton.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr float pi = juce::MathConstants<float>::pi;

/** JUCE's default rotary range: from 225 degrees (lower left) to 495 degrees (lower right),
    measured clockwise from twelve o'clock. */
constexpr float startAngle = 1.25f * pi;
constexpr float endAngle = 2.75f * pi;

// Draws a 0 to 1 rotary slider at the given proportion and rotary angles through lookAndFeel. A
// void knobType sets no knob_type property, while any other value, even an empty string, is
// stored. The look-and-feel is detached before the slider is destroyed.
juce::Image renderKnob (juce::LookAndFeel& lookAndFeel, const juce::var& knobType, int width, int height,
                        double proportion, float start = startAngle, float end = endAngle)
{
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setRange (0.0, 1.0);
    slider.setValue (proportion, juce::dontSendNotification);
    // The final true makes the slider stop at both ends instead of wrapping round.
    slider.setRotaryParameters (start, end, true);
    slider.setSize (width, height);

    if (! knobType.isVoid())
        slider.getProperties().set ("knob_type", knobType);

    auto image = tavo::test::renderComponent (slider);
    slider.setLookAndFeel (nullptr);
    return image;
}

/** Bounding box of the pixels that are not fully transparent. */
juce::Rectangle<int> visibleBounds (const juce::Image& image)
{
    // The edges start inverted so the first visible pixel sets all four. Right and bottom are
    // inclusive, hence the +1 below: visible columns 25 to 74 give a width of 50.
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    return juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

/** The direction of the knob's bright position mark, clockwise from twelve o'clock in radians
    (0 to 2 pi), found as the centre of the bright pixels seen from the image's middle. */
float markAngle (const juce::Image& image)
{
    double sumX = 0.0, sumY = 0.0;
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);

            // Only near-white, nearly opaque pixels are averaged; the angle tests draw the blue
            // knob.
            if (c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200)
            {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }

    // No such pixels gives -1. For every expected angle used here, -1 lies more than 3 degrees
    // away (about 10 degrees from 1.625 pi, the closest), so a missing mark fails the tests.
    if (count == 0)
        return -1.0f;

    const auto dx = sumX / count - image.getWidth() * 0.5;
    const auto dy = sumY / count - image.getHeight() * 0.5;
    // Screen y grows downward, so -dy points up and atan2 (dx, -dy) measures clockwise from twelve
    // o'clock. A mark straight right gives pi/2. One down and to the left at 45 degrees gives -3
    // pi/4, which the next line turns into 1.25 pi, the start of the default range.
    auto angle = (float) std::atan2 (dx, -dy);
    return angle < 0.0f ? angle + 2.0f * pi : angle;
}

float angleDistance (float a, float b)
{
    // Takes the shorter way round the circle: for 0.1 and 6.2 the raw gap is 6.1, but the result
    // is 2 pi minus 6.1, about 0.18.
    const auto d = std::fmod (std::abs (a - b), 2.0f * pi);
    return juce::jmin (d, 2.0f * pi - d);
}

//==============================================================================
struct KnobAngleCase
{
    const char* name;
    double proportion;
    // Where the mark should point, in radians clockwise from twelve o'clock.
    float expectedAngle;
};

// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo (const KnobAngleCase& c, std::ostream* os) { *os << c.name; }

class KnobAngleTest : public ::testing::TestWithParam<KnobAngleCase> {};

TEST_P (KnobAngleTest, TheMarkPointsAtTheAngleOfTheValue)
{
    RuveLookAndFeel lookAndFeel;
    const auto& param = GetParam();
    const auto image = renderKnob (lookAndFeel, "blue", 100, 100, param.proportion);

    EXPECT_LT (angleDistance (markAngle (image), param.expectedAngle), juce::degreesToRadians (3.0f))
        << "mark at " << juce::radiansToDegrees (markAngle (image)) << " degrees";
}

INSTANTIATE_TEST_SUITE_P (Positions, KnobAngleTest,
    ::testing::Values (KnobAngleCase { "StartLowerLeft", 0.0, 1.25f * pi },
                       KnobAngleCase { "MiddleTwelveOClock", 0.5, 0.0f },
                       KnobAngleCase { "EndLowerRight", 1.0, 0.75f * pi },
                       KnobAngleCase { "QuarterNineOClock", 0.25, 1.625f * pi }),
    tavo::test::CaseName());

TEST (KnobDrawing, UsesTheSlidersOwnRotaryRange)
{
    RuveLookAndFeel lookAndFeel;
    // With the range set to 0.5 pi to 1.5 pi, a value of 0 must put the mark at 0.5 pi, not at the
    // default 1.25 pi. This shows the drawing reads the slider's own start angle.
    const auto image = renderKnob (lookAndFeel, "pink", 100, 100, 0.0, 0.5f * pi, 1.5f * pi);
    EXPECT_LT (angleDistance (markAngle (image), 0.5f * pi), juce::degreesToRadians (3.0f)) << "three o'clock";
}

struct KnobFitCase
{
    const char* name;
    const char* knobType;
    int width, height;
    juce::Rectangle<int> square;    // where the picture must lie: the smaller side, centred
};

void PrintTo (const KnobFitCase& c, std::ostream* os) { *os << c.name; }

class KnobFitTest : public ::testing::TestWithParam<KnobFitCase> {};

TEST_P (KnobFitTest, ThePictureFillsTheSmallerSideAndIsCentred)
{
    RuveLookAndFeel lookAndFeel;
    const auto& param = GetParam();
    const auto image = renderKnob (lookAndFeel, param.knobType, param.width, param.height, 0.5);
    const auto bounds = visibleBounds (image);

    // The visible picture must lie inside the square, fall short of its size by at most 6 pixels
    // on each axis, and share its centre within one pixel.
    EXPECT_TRUE (param.square.contains (bounds)) << bounds.toString();
    EXPECT_GE (bounds.getWidth(), param.square.getWidth() - 6) << bounds.toString();
    EXPECT_GE (bounds.getHeight(), param.square.getHeight() - 6) << bounds.toString();
    EXPECT_NEAR (bounds.getCentreX(), param.square.getCentreX(), 1);
    EXPECT_NEAR (bounds.getCentreY(), param.square.getCentreY(), 1);
}

// The square's side is the smaller dimension, centred along the larger one: 100 by 50 gives a
// 50-pixel square starting at x 25.
INSTANTIATE_TEST_SUITE_P (Sizes, KnobFitTest,
    ::testing::Values (KnobFitCase { "Blue100x50", "blue", 100, 50, { 25, 0, 50, 50 } },
                       KnobFitCase { "Pink100x50", "pink", 100, 50, { 25, 0, 50, 50 } },
                       KnobFitCase { "White50x100", "white", 50, 100, { 0, 25, 50, 50 } },
                       KnobFitCase { "Blue64x64", "blue", 64, 64, { 0, 0, 64, 64 } }),
    tavo::test::CaseName());

struct KnobFallbackCase
{
    const char* name;
    juce::var knobType;
};

void PrintTo (const KnobFallbackCase& c, std::ostream* os) { *os << c.name; }

class KnobFallbackTest : public ::testing::TestWithParam<KnobFallbackCase> {};

TEST_P (KnobFallbackTest, AnUnknownKnobTypeGetsTheDefaultRotaryKnob)
{
    RuveLookAndFeel ruve;
    juce::LookAndFeel_V4 plain;

    // An unknown type must look exactly like LookAndFeel_V4 drawing the same slider, and must
    // differ from the blue picture.
    const auto drawn = renderKnob (ruve, GetParam().knobType, 80, 80, 0.3);

    EXPECT_TRUE (tavo::test::samePixels (drawn, renderKnob (plain, GetParam().knobType, 80, 80, 0.3)));
    EXPECT_FALSE (tavo::test::samePixels (drawn, renderKnob (ruve, "blue", 80, 80, 0.3)));
}

// Matching is exact: black has no picture, and Blue differs from blue only in case. An empty
// string is stored as a property but names nothing, and a void var sets no property at all.
INSTANTIATE_TEST_SUITE_P (Types, KnobFallbackTest,
    ::testing::Values (KnobFallbackCase { "Black", "black" },
                       KnobFallbackCase { "CapitalBlue", "Blue" },
                       KnobFallbackCase { "Empty", "" },
                       KnobFallbackCase { "Absent", juce::var() }),
    tavo::test::CaseName());

TEST (KnobImages, AreTheEmbeddedPicturesSharedThroughTheImageCache)
{
    RuveLookAndFeel first;
    RuveLookAndFeel second;

    const std::pair<const char*, juce::Image> expected[] = {
        { "blue", juce::ImageCache::getFromMemory (BinaryData::TAVO_KNOB_BLUE_png, BinaryData::TAVO_KNOB_BLUE_pngSize) },
        { "pink", juce::ImageCache::getFromMemory (BinaryData::TAVO_KNOB_PINK_png, BinaryData::TAVO_KNOB_PINK_pngSize) },
        { "white", juce::ImageCache::getFromMemory (BinaryData::TAVO_KNOB_WHITE_png, BinaryData::TAVO_KNOB_WHITE_pngSize) },
    };

    for (const auto& [type, image] : expected)
    {
        ASSERT_TRUE (image.isValid()) << type;
        // Comparing pixel-data pointers rather than pixels shows both instances hand out the very
        // images held in juce::ImageCache.
        EXPECT_EQ (first.getKnobImage (type).getPixelData(), image.getPixelData()) << type;
        EXPECT_EQ (second.getKnobImage (type).getPixelData(), image.getPixelData()) << type;
    }

    // A type with no picture yields an invalid image.
    EXPECT_FALSE (first.getKnobImage ("black").isValid());
}

//==============================================================================
/** A text field with the dialog look inside a real window, beside a button that can take the
    focus away from it. */
class DialogTextFieldInWindow : public ::testing::Test
{
protected:
    // Sizes the grey host and places the field and a focusable button in it. The field's
    // background is the dark grey that the test reads back later.
    DialogTextFieldInWindow()
    {
        host.setSize (260, 120);
        field.setLookAndFeel (&lookAndFeel);
        field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff2d2d2d));
        field.setBounds (20, 20, 160, 36);
        other.setBounds (20, 70, 80, 30);
        other.setWantsKeyboardFocus (true);
        host.addAndMakeVisible (field);
        host.addAndMakeVisible (other);
    }

    // Detaches the field's look before the members are destroyed, so no component still refers to
    // the look-and-feel when it goes.
    ~DialogTextFieldInWindow() override
    {
        field.setLookAndFeel (nullptr);
    }

    /** The grey of a dialog's content behind the field. */
    struct DialogBackground : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff4c4c4c)); }
    };

    ZorDialogLookAndFeel lookAndFeel;
    DialogBackground host;
    juce::TextEditor field;
    juce::TextButton other { "other" };
    // Declared last, so it is built after the host and its children and destroyed before them.
    tavo::test::ScopedTestWindow window { host };
};

TEST_F (DialogTextFieldInWindow, ShowsAWhiteRoundedOutlineOnlyWhileFocused)
{
    // Focusing the other button first makes sure the field starts out unfocused.
    other.grabKeyboardFocus();
    ASSERT_TRUE (tavo::test::holdsKeyboardFocus (other, false));

    // The field is 160 by 36. (80, 0) is the middle of the top edge, (0, 0) is the corner, (0, 18)
    // is the middle of the left edge and (80, 18) is the centre.
    const auto unfocused = tavo::test::renderComponent (field);
    EXPECT_PRED3 (tavo::test::coloursNear, unfocused.getPixelAt (80, 0), juce::Colour (0xff2d2d2d), 2);
    EXPECT_EQ (unfocused.getPixelAt (0, 0).getAlpha(), 0) << "rounded background";
    EXPECT_EQ (tavo::test::countPixelsNear (unfocused, juce::Colours::white, 10), 0);

    field.grabKeyboardFocus();
    ASSERT_TRUE (tavo::test::holdsKeyboardFocus (field));

    // This image is taken before the font and text change, so those changes only reach the saved
    // screenshot.
    const auto focused = tavo::test::renderComponent (field);
    field.setFont (toFont (montserratMediumOptionsNoFallback (16.0f)));
    field.setText ("My Kick Preset", false);
    tavo::test::saveScreenshot (tavo::test::renderComponent (host, 3.0f), "dialog-textfield-focused");
    // Focused, the top and left edges turn white while the centre keeps the background, so the
    // outline runs only along the border.
    EXPECT_PRED3 (tavo::test::coloursNear, focused.getPixelAt (80, 0), juce::Colours::white, 2);
    EXPECT_PRED3 (tavo::test::coloursNear, focused.getPixelAt (0, 18), juce::Colours::white, 2);
    EXPECT_PRED3 (tavo::test::coloursNear, focused.getPixelAt (80, 18), juce::Colour (0xff2d2d2d), 2);
}

//==============================================================================
const juce::Colour hitboxFill = juce::Colour (0xff1c1c1c).withAlpha (0.8f);

// Renders a 128 by 64 panel-toggle hit box. A hover of 1 completes the fade, 0.5 stops it halfway,
// and any other value leaves the fade untouched.
juce::Image renderHitbox (float hover, const juce::String& text)
{
    ZorvikHitboxLNF lookAndFeel;
    ZorvikPanelToggleHitboxButton hitbox ("zorvikPanelToggleHitbox");
    hitbox.setLookAndFeel (&lookAndFeel);
    hitbox.setButtonText (text);
    hitbox.setSize (128, 64);

    if (hover == 1.0f)
        tavo::test::completeFade (hitbox.getHoverAnimator(), 1.0f);
    else if (hover == 0.5f)
        tavo::test::fadeHalfway (hitbox.getHoverAnimator());

    auto image = tavo::test::renderComponent (hitbox);
    hitbox.setLookAndFeel (nullptr);
    return image;
}

TEST (HitboxLook, APanelToggleHitboxDrawsADarkRoundedHighlightThatFollowsItsHover)
{
    const auto idle = renderHitbox (0.0f, "never drawn");
    tavo::test::saveScreenshot (idle, "hitbox-idle");
    EXPECT_EQ (tavo::test::countVisiblePixels (idle), 0);

    const auto highlighted = renderHitbox (1.0f, "never drawn");
    tavo::test::saveScreenshot (highlighted, "hitbox-highlighted");
    EXPECT_PRED3 (tavo::test::coloursNear, highlighted.getPixelAt (64, 32), hitboxFill, 2);
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
    // The same state with no text gives identical pixels, so the label is never drawn.
    EXPECT_TRUE (tavo::test::samePixels (highlighted, renderHitbox (1.0f, {}))) << "no text is drawn";

    const auto half = renderHitbox (0.5f, {});
    // At half hover the fill alpha is 0.4, half the full 0.8, so the highlight's opacity follows
    // the hover progress.
    EXPECT_PRED3 (tavo::test::coloursNear, half.getPixelAt (64, 32), juce::Colour (0xff1c1c1c).withAlpha (0.4f), 2);
}

TEST (HitboxLook, AnyOtherButtonShowsTheHighlightWhileHoveredOrPressed)
{
    ZorvikHitboxLNF lookAndFeel;
    juce::TextButton button ("text");
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (100, 40);

    // Neither hovered nor pressed, an ordinary button with this look draws nothing.
    EXPECT_EQ (tavo::test::countVisiblePixels (tavo::test::renderComponent (button)), 0);

    for (const auto state : { juce::Button::buttonOver, juce::Button::buttonDown })
    {
        button.setButtonText ("text");
        button.setState (state);
        const auto image = tavo::test::renderComponent (button);
        EXPECT_PRED3 (tavo::test::coloursNear, image.getPixelAt (50, 20), hitboxFill, 2) << state;

        // Clearing the text must leave the image unchanged, so no label is drawn on these buttons
        // either.
        button.setButtonText ({});
        EXPECT_TRUE (tavo::test::samePixels (image, tavo::test::renderComponent (button))) << "no text: " << state;
    }

    button.setLookAndFeel (nullptr);
}

//==============================================================================
/** The editor's invisible buttons in a real window: the panel-toggle hit box and a button with
    the shared transparent look, both reset to no look-and-feel before they go. */
class InvisibleButtonsInWindow : public ::testing::Test
{
protected:
    // Places the hit box at x 32 to 160, y 0 to 64 and the transparent button at x 180 to 280, y
    // 20 to 100 in a 300 by 120 host. It counts each button's clicks and drives the hit box's
    // hover fade from the manual clock, which the tests advance by hand.
    InvisibleButtonsInWindow()
    {
        host.setSize (300, 120);
        hitbox.setBounds (32, 0, 128, 64);
        hitbox.setLookAndFeel (&hitboxLookAndFeel);
        hitbox.onClick = [this] { ++hitboxClicks; };
        transparent.setBounds (180, 20, 100, 80);
        transparent.setLookAndFeel (&transparentButtonLookAndFeel());
        transparent.onClick = [this] { ++transparentClicks; };

        for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                         juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
            hitbox.setColour (id, juce::Colour (0x00000000));

        host.addAndMakeVisible (hitbox);
        host.addAndMakeVisible (transparent);
        clock.attachTo (hitbox.getHoverAnimator());
    }

    ~InvisibleButtonsInWindow() override
    {
        hitbox.setLookAndFeel (nullptr);
        transparent.setLookAndFeel (nullptr);
    }

    // A click is a move, a left-button press and a release at the same point. Pending messages are
    // then delivered before the test reads the counts.
    void click (juce::Point<float> at)
    {
        tavo::test::sendMouseEvent (host, at);
        tavo::test::sendMouseEvent (host, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        tavo::test::sendMouseEvent (host, at);
        tavo::test::deliverPendingMessages();
    }

    ZorvikHitboxLNF hitboxLookAndFeel;
    juce::Component host;
    ZorvikPanelToggleHitboxButton hitbox { "zorvikPanelToggleHitbox" };
    juce::TextButton transparent { "dismiss" };
    tavo::test::ManualClock clock;
    tavo::test::ScopedTestWindow window { host };
    int hitboxClicks = 0;
    int transparentClicks = 0;
};

TEST_F (InvisibleButtonsInWindow, TheHitboxFadesInAndBackOutWhenTheMouseLeavesEarly)
{
    // (250, 110) is inside the host but outside both buttons, so the pointer starts clear of them.
    // The move to (90, 30) enters the hit box and starts the fade in.
    tavo::test::sendMouseEvent (host, { 250.0f, 110.0f });
    tavo::test::sendMouseEvent (host, { 90.0f, 30.0f });
    ASSERT_TRUE (hitbox.getHoverAnimator().isAnimating());

    clock.advance (50);
    hitbox.getHoverAnimator().tick();
    // So 50 ms is a third of the fade in, which lasts 150 ms.
    EXPECT_NEAR (hitbox.getHoverProgress(), 7.0f / 27.0f, 1e-5f) << "(3 - 2t) t^2 at t = 1/3";

    tavo::test::sendMouseEvent (host, { 250.0f, 110.0f });
    EXPECT_FLOAT_EQ (hitbox.getHoverAnimator().getTarget(), 0.0f);

    clock.advance (75);
    hitbox.getHoverAnimator().tick();
    // Leaving at 7/27 turns the fade round. 75 ms later the value has halved to 3.5/27, and after
    // another 75 ms it reaches 0, so the fade out also takes 150 ms.
    EXPECT_NEAR (hitbox.getHoverProgress(), 3.5f / 27.0f, 1e-5f);

    clock.advance (75);
    hitbox.getHoverAnimator().tick();
    EXPECT_FLOAT_EQ (hitbox.getHoverProgress(), 0.0f);
    EXPECT_FALSE (hitbox.getHoverAnimator().isAnimating());
    // With the fade back at 0, the hit box draws nothing.
    EXPECT_EQ (tavo::test::countVisiblePixels (tavo::test::renderComponent (hitbox)), 0);
}

TEST_F (InvisibleButtonsInWindow, BothTakeClicks)
{
    // (90, 30) is inside the hit box and (230, 60) is inside the transparent button. Moving to the
    // second point leaves the hit box and turns its fade target back to 0.
    click ({ 90.0f, 30.0f });
    EXPECT_EQ (hitboxClicks, 1);
    EXPECT_FLOAT_EQ (hitbox.getHoverAnimator().getTarget(), 1.0f) << "a press fades the highlight in";

    click ({ 230.0f, 60.0f });
    EXPECT_EQ (transparentClicks, 1);
    EXPECT_FLOAT_EQ (hitbox.getHoverAnimator().getTarget(), 0.0f) << "leaving fades it out";
}

TEST_F (InvisibleButtonsInWindow, TheTransparentButtonDrawsNothingInAnyState)
{
    // Bright colours are set so that any drawing using them would appear as visible pixels.
    transparent.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    transparent.setColour (juce::TextButton::textColourOffId, juce::Colours::yellow);

    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        transparent.setState (state);
        EXPECT_EQ (tavo::test::countVisiblePixels (tavo::test::renderComponent (transparent)), 0) << state;
    }

    // Both calls must return the same object.
    EXPECT_EQ (&transparentButtonLookAndFeel(), &transparentButtonLookAndFeel()) << "one shared look";
}

//==============================================================================
TEST (TransparentCallout, ShowsOnlyItsContentWithNoBackgroundArrowOrBorder)
{
    struct Content : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xffd368ac)); }
    };

    // The call-out box below is created with this parent, which carries the transparent look.
    TransparentCalloutLaf_Global lookAndFeel;
    juce::Component parent;
    parent.setSize (400, 300);
    parent.setLookAndFeel (&lookAndFeel);

    Content content;
    content.setSize (120, 80);

    {
        // Scoped so the box is destroyed before the parent's look-and-feel is reset.
        juce::CallOutBox box (content, { 150, 20, 20, 20 }, &parent);
        EXPECT_EQ (lookAndFeel.getCallOutBoxBorderSize (box), 0);

        const auto image = tavo::test::renderComponent (box);
        tavo::test::saveScreenshot (image, "callout-transparent");
        // Exactly 120 by 80 pixels are the content's pink, and exactly that many are visible at
        // all. The box therefore adds no background, arrow or border.
        EXPECT_EQ (tavo::test::countPixelsNear (image, juce::Colour (0xffd368ac), 0), 120 * 80);
        EXPECT_EQ (tavo::test::countVisiblePixels (image), 120 * 80) << "nothing drawn around the content";
    }

    parent.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (ToggleColourSchemes, AreTheListedColours)
{
    // Checks the exact ARGB values of both schemes. Both use white text, and only fill and hover
    // differ between off and on.
    const auto off = toggleColourScheme (false);
    EXPECT_EQ (off.fill.getARGB(), 0xff2d2d2du);
    EXPECT_EQ (off.text.getARGB(), 0xffffffffu);
    EXPECT_EQ (off.hover.getARGB(), 0xff4c4c4cu);

    const auto on = toggleColourScheme (true);
    EXPECT_EQ (on.fill.getARGB(), 0xffd368acu);
    EXPECT_EQ (on.text.getARGB(), 0xffffffffu);
    EXPECT_EQ (on.hover.getARGB(), 0xffdc91c2u);
}

} // namespace
