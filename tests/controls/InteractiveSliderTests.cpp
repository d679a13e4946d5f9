/*
 * Tests InteractiveSlider in three ways. Parameterised cases run getTextFromValue and
 * getValueFromText on sliders configured by range, suffix and property flags, and one test repeats
 * some parses under a decimal-comma C locale. Fixtures put a knob in a real test window and drive
 * it through the window's peer with mouse events, key presses and an injected clock, covering drag
 * sensitivity, the value text's hold and fade, and the inline editor that a double click opens,
 * including how it commits, cancels and is deleted. Label deletion is awaited by pumping messages.
 * A final sheet draws four knob looks with their value texts.
 */
#include "controls/look/RuveLookAndFeel.h"
#include "controls/widgets/InlineEditLabel.h"
#include "controls/widgets/InteractiveSlider.h"

#include "ControlTestSupport.h"
#include "KeyboardFocus.h"
#include "MessagePump.h"
#include "Screenshot.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    /** A slider set up as the editor sets its knobs up: range, suffix and property flags. */
    struct SliderSetUp
    {
        double minimum = 0.0;
        double maximum = 1.0;
        const char* suffix = "";
        // Property names that setUp sets to true on the slider's properties. The text and parse
        // cases below show what each one changes.
        std::vector<const char*> flags;
    };

    // The range is set before the flags. The cases below rely on the range: percentDisplay, for
    // example, has no effect on a 0..2 range.
    void setUp (InteractiveSlider& slider, const SliderSetUp& setUp)
    {
        slider.setRange (setUp.minimum, setUp.maximum);
        slider.setTextValueSuffix (setUp.suffix);

        for (const auto* flag : setUp.flags)
            slider.getProperties().set (flag, true);
    }

    const SliderSetUp plain { -100.0, 100.0, "", {} };
    const SliderSetUp decibels { -60.0, 0.0, " dB", {} };
    // Whole percent both ways: 0.5 shows as "50", and "50" or "50%" reads back as 0.5.
    const SliderSetUp wholePercent { 0.0, 1.0, "", { "integerDisplay", "percentDisplay" } };
    const SliderSetUp percent { 0.0, 1.0, "", { "percentDisplay" } };
    // Values from 999.5 ms up show as whole seconds, e.g. 1500 gives "2s". The second flag lets
    // "1.5s" be typed for 1500.
    const SliderSetUp milliseconds { 0.0, 5000.0, "ms", { "showSecondsAt1000ms", "allowSecondSuffixInput" } };
    // A value within a millionth of the minimum shows "MAX"; 0.0000009 does, while 0.01 shows "1".
    const SliderSetUp maxAtMinimum { 0.0, 1.0, "", { "showMaxAtMinimum", "integerDisplay", "percentDisplay" } };
    const SliderSetUp wholeNumbers { 0.0, 10.0, "", { "integerDisplay" } };
    const SliderSetUp wholeMilliseconds { 0.0, 500.0, "", { "integerDisplay" } };      // as "Hold"
    const SliderSetUp wholeDecibels { -80.0, 0.0, "", { "integerDisplay" } };          // as "Reduction"

    /** 10^30 and 10^400 written out: the first fits a double, the second does not. */
    const std::string tenToThe30 = "1" + std::string (30, '0');
    const std::string tenToThe400 = "1" + std::string (400, '0');
    // 10^-400 is below the smallest positive double. Its case expects 0 rather than a rejection.
    const std::string tenToTheMinus400 = "0." + std::string (399, '0') + "1";

    //==========================================================================
    struct TextCase
    {
        std::string name;
        SliderSetUp setUp;
        // Passed to getTextFromValue; the slider's own value is never set in these cases.
        double value;
        // Compared exactly as a juce::String, so spaces, suffixes and rounding all count.
        const char* text;
    };

    void PrintTo (const TextCase& c, std::ostream* os)     { *os << c.name; }

    class InteractiveSliderText : public ::testing::TestWithParam<TextCase> {};

    struct ParseCase
    {
        std::string name;
        SliderSetUp setUp;
        // Set before parsing. Every rejected input must return exactly this value, which is how
        // the "Keeps" cases recognise a rejection.
        double current;
        std::string typed;
        double expected;    // compared exactly
    };

    void PrintTo (const ParseCase& c, std::ostream* os)    { *os << c.name; }

    class InteractiveSliderParse : public ::testing::TestWithParam<ParseCase> {};
}

TEST_P (InteractiveSliderText, ShowsTheValueAsText)
{
    InteractiveSlider slider;
    setUp (slider, GetParam().setUp);
    // getTextFromValue is called on a value outside the slider's state, so the slider's current
    // value plays no part here.
    EXPECT_EQ (slider.getTextFromValue (GetParam().value), juce::String (GetParam().text));
}

// Seconds are rounded to whole numbers with halves going to the even side: 1500 ms and 2500 ms
// both give "2s". 999.4 ms stays in milliseconds with two decimals, while 999.5 ms rounds to 1000
// and switches to "1s". A value rounding to −0.00 loses its sign.
INSTANTIATE_TEST_SUITE_P (Knobs, InteractiveSliderText,
    ::testing::Values (
        TextCase { "TwoDecimals", plain, 12.346, "12.35" },
        TextCase { "NegativeZeroShowsAsZero", plain, -0.004, "0.00" },
        TextCase { "SuffixAppended", decibels, -24.0, "-24.00 dB" },
        TextCase { "WholePercent", wholePercent, 0.5, "50" },
        TextCase { "PercentWithDecimals", percent, 0.255, "25.50" },
        TextCase { "PercentOnlyOnAZeroToOneRange", { 0.0, 2.0, "", { "percentDisplay" } }, 1.5, "1.50" },
        TextCase { "JustBelowASecondInMilliseconds", milliseconds, 999.4, "999.40ms" },
        TextCase { "FromHalfAMillisecondBelowASecondInSeconds", milliseconds, 999.5, "1s" },
        TextCase { "OneAndAHalfSecondsRoundToTwo", milliseconds, 1500.0, "2s" },
        TextCase { "TwoAndAHalfSecondsRoundToEvenTwo", milliseconds, 2500.0, "2s" },
        TextCase { "MaxAtTheMinimum", maxAtMinimum, 0.0, "MAX" },
        TextCase { "MaxWithinAMillionthOfTheMinimum", maxAtMinimum, 0.0000009, "MAX" },
        TextCase { "NoMaxAboveTheMinimum", maxAtMinimum, 0.01, "1" },
        TextCase { "MaxOnASecondsSlider", { 0.0, 5000.0, "ms", { "showMaxAtMinimum", "showSecondsAt1000ms" } }, 0.0, "MAX" },
        TextCase { "WholeNumbersRoundHalfToEven", wholeNumbers, 2.5, "2" }),
    tavo::test::CaseName());

TEST_P (InteractiveSliderParse, ReadsTheTypedText)
{
    InteractiveSlider slider;
    setUp (slider, GetParam().setUp);
    // The notification is suppressed so setting the starting value triggers no listener.
    // getValueFromText returns this value whenever it rejects the text.
    slider.setValue (GetParam().current, juce::dontSendNotification);
    EXPECT_EQ (slider.getValueFromText (juce::String (GetParam().typed)), GetParam().expected) << "typed \"" << GetParam().typed << "\"";
}

// Accepted: an optional single sign, digits and one decimal separator, which may be a point or a
// comma; surrounding spaces; and the suffix in any case. Only two decimals are kept, cut toward
// zero ("−1.239" gives −1.23), and whole-number knobs round instead. Rejected, keeping the current
// value: exponents, hex, inf, nan, inner spaces, stray signs or separators, and a bare suffix.
// Numbers past the range clamp to the nearer end, even those too large for an int or a double.
INSTANTIATE_TEST_SUITE_P (Knobs, InteractiveSliderParse,
    ::testing::Values (
        ParseCase { "PlainNumber", plain, 0.0, "42.5", 42.5 },
        ParseCase { "SpacesAround", plain, 0.0, "  -7.25 ", -7.25 },
        ParseCase { "LeadingPlus", plain, 0.0, "+5", 5.0 },
        ParseCase { "CommaAsDecimalPoint", plain, 0.0, "1,5", 1.5 },
        ParseCase { "SuffixTyped", decibels, -10.0, "-12 dB", -12.0 },
        ParseCase { "SuffixInOtherCase", decibels, -10.0, "-12 DB", -12.0 },
        ParseCase { "WholePercentWithSign", wholePercent, 0.0, "50%", 0.5 },
        ParseCase { "WholePercentWithoutSign", wholePercent, 0.0, "50", 0.5 },
        ParseCase { "PercentWithDecimalsKeepsTwoDecimalsOfTheValue", percent, 0.0, "29%", 0.29 },
        ParseCase { "Seconds", milliseconds, 0.0, "1.5s", 1500.0 },
        ParseCase { "SecondsWithSpaceAndCapital", milliseconds, 0.0, "1.5 S", 1500.0 },
        ParseCase { "MillisecondsAreNotSeconds", milliseconds, 0.0, "150ms", 150.0 },
        ParseCase { "MillisecondsWithSpace", milliseconds, 0.0, "150 ms", 150.0 },
        ParseCase { "SecondsWithTwoDecimals", milliseconds, 0.0, "1.13s", 1130.0 },
        ParseCase { "HalfAMillisecondBelowASecond", milliseconds, 0.0, "999.5", 999.5 },
        ParseCase { "SecondsNotAllowedWithoutTheFlag", { 0.0, 5000.0, "ms", {} }, 7.0, "1.5s", 7.0 },
        ParseCase { "TwoDecimalsExactly113", plain, 0.0, "1.13", 1.13 },
        ParseCase { "TwoDecimalsExactly029", plain, 0.0, "0.29", 0.29 },
        ParseCase { "TwoDecimalsExactly201", plain, 0.0, "2.01", 2.01 },
        ParseCase { "TwoDecimalsExactlyNegative", plain, 0.0, "-4.35", -4.35 },
        ParseCase { "FurtherDecimalsCutOff", plain, 0.0, "1.239", 1.23 },
        ParseCase { "FurtherDecimalsCutTowardZero", plain, 0.0, "-1.239", -1.23 },
        ParseCase { "WholeNumbersRounded", wholeNumbers, 0.0, "2.6", 3.0 },
        ParseCase { "ClampedToTheMaximum", plain, 0.0, "150", 100.0 },
        ParseCase { "ClampedToTheMinimum", decibels, -10.0, "-75", -60.0 },
        ParseCase { "EmptyKeepsTheValue", plain, 3.0, "", 3.0 },
        ParseCase { "BlankKeepsTheValue", plain, 3.0, "   ", 3.0 },
        ParseCase { "CommaAndPointKeepTheValue", plain, 3.0, "1,5.0", 3.0 },
        ParseCase { "TwoPointsKeepTheValue", plain, 3.0, "1.5.0", 3.0 },
        ParseCase { "TwoCommasKeepTheValue", plain, 3.0, "1,5,0", 3.0 },
        ParseCase { "DoubledSignKeepsTheValue", plain, 3.0, "--5", 3.0 },
        ParseCase { "MixedSignsKeepTheValue", plain, 3.0, "+-5", 3.0 },
        ParseCase { "SignInsideKeepsTheValue", plain, 3.0, "5-", 3.0 },
        ParseCase { "ExponentKeepsTheValue", plain, 3.0, "1e3", 3.0 },
        ParseCase { "LettersKeepTheValue", plain, 3.0, "abc", 3.0 },
        ParseCase { "MaxTypedKeepsTheValue", maxAtMinimum, 0.4, "MAX", 0.4 },
        ParseCase { "InnerSpaceKeepsTheValue", plain, 3.0, "1 5", 3.0 },
        ParseCase { "LoneSignKeepsTheValue", plain, 3.0, "-", 3.0 },
        ParseCase { "LonePointKeepsTheValue", plain, 3.0, ".", 3.0 },
        ParseCase { "OnlyASuffixKeepsTheValue", decibels, -10.0, "dB", -10.0 },
        ParseCase { "HexadecimalKeepsTheValue", plain, 3.0, "0x10", 3.0 },
        ParseCase { "InfinityKeepsTheValue", plain, 3.0, "inf", 3.0 },
        ParseCase { "NegativeInfinityKeepsTheValue", plain, 3.0, "-inf", 3.0 },
        ParseCase { "NotANumberKeepsTheValue", plain, 3.0, "nan", 3.0 },
        ParseCase { "LargeExponentKeepsTheValue", plain, 3.0, "1e9", 3.0 },
        ParseCase { "HugeExponentKeepsTheValue", wholeMilliseconds, 50.0, "1e30", 50.0 },
        ParseCase { "HugeNegativeExponentKeepsTheValue", wholeMilliseconds, 50.0, "-1e30", 50.0 },

        // Beyond the range, whatever the size and sign: clamped to the nearer end, on whole-number
        // knobs (where the number is rounded) as on the others.
        ParseCase { "WholeJustPastTheTop", wholeMilliseconds, 50.0, "501", 500.0 },
        ParseCase { "WholeJustPastTheBottom", wholeMilliseconds, 50.0, "-1", 0.0 },
        ParseCase { "WholeThreeBillion", wholeMilliseconds, 50.0, "3000000000", 500.0 },
        ParseCase { "WholeFiveBillion", wholeMilliseconds, 50.0, "5000000000", 500.0 },
        ParseCase { "WholeMinusThreeBillion", wholeMilliseconds, 50.0, "-3000000000", 0.0 },
        ParseCase { "WholeOneMoreThanTheLargestInt", wholeMilliseconds, 50.0, "2147483648", 500.0 },
        ParseCase { "WholeOneLessThanTheSmallestInt", wholeMilliseconds, 50.0, "-2147483649", 0.0 },
        ParseCase { "WholeTenToThe30", wholeMilliseconds, 50.0, tenToThe30, 500.0 },
        ParseCase { "WholeMinusTenToThe30", wholeMilliseconds, 50.0, "-" + tenToThe30, 0.0 },
        ParseCase { "WholeTenToThe400", wholeMilliseconds, 50.0, tenToThe400, 500.0 },
        ParseCase { "WholeNegativeJustPastTheTop", wholeDecibels, -40.0, "0.6", 0.0 },
        ParseCase { "WholeNegativeJustPastTheBottom", wholeDecibels, -40.0, "-80.6", -80.0 },
        ParseCase { "WholeNegativeThreeBillion", wholeDecibels, -40.0, "3000000000", 0.0 },
        ParseCase { "WholeNegativeMinusThreeBillion", wholeDecibels, -40.0, "-3000000000", -80.0 },
        ParseCase { "WholeNegativeOneMoreThanTheLargestInt", wholeDecibels, -40.0, "2147483648", 0.0 },
        ParseCase { "WholeNegativeOneLessThanTheSmallestInt", wholeDecibels, -40.0, "-2147483649", -80.0 },
        ParseCase { "WholePercentFiveBillion", wholePercent, 0.5, "5000000000%", 1.0 },
        ParseCase { "WholePercentMinusFiveBillion", wholePercent, 0.5, "-5000000000", 0.0 },
        ParseCase { "PlainJustPastTheTop", plain, 3.0, "100.01", 100.0 },
        ParseCase { "PlainJustPastTheBottom", plain, 3.0, "-100.01", -100.0 },
        ParseCase { "PlainThreeBillion", plain, 3.0, "3000000000", 100.0 },
        ParseCase { "PlainFiveBillion", plain, 3.0, "5000000000", 100.0 },
        ParseCase { "PlainMinusThreeBillion", plain, 3.0, "-3000000000", -100.0 },
        ParseCase { "PlainOneMoreThanTheLargestInt", plain, 3.0, "2147483648", 100.0 },
        ParseCase { "PlainOneLessThanTheSmallestInt", plain, 3.0, "-2147483649", -100.0 },
        ParseCase { "PlainTenToThe30", plain, 3.0, tenToThe30, 100.0 },
        ParseCase { "PlainMinusTenToThe30", plain, 3.0, "-" + tenToThe30, -100.0 },
        ParseCase { "PlainTenToThe400", plain, 3.0, tenToThe400, 100.0 },
        ParseCase { "PlainMinusTenToThe400", plain, 3.0, "-" + tenToThe400, -100.0 },
        ParseCase { "PlainTenToTheMinus400IsZero", plain, 3.0, tenToTheMinus400, 0.0 },
        ParseCase { "SecondsTenToThe400", milliseconds, 7.0, tenToThe400 + "s", 5000.0 }),
    tavo::test::CaseName());

TEST (InteractiveSliderParseLocale, ReadsAPointUnderACommaLocale)
{
    // A numeric locale with a decimal comma, built in a temporary folder: the machine need not
    // have one installed. Only its LC_NUMERIC part is defined.
    struct ScopedFolder
    {
        ~ScopedFolder() { file.deleteRecursively(); }
        const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getNonexistentChildFile ("tavo-locale", {}, false);
    } folder;

    // The folder is created before anything is written into it. The ScopedFolder destructor
    // removes it with everything inside, even when the test is skipped.
    ASSERT_TRUE (folder.file.createDirectory());
    const auto source = folder.file.getChildFile ("comma");
    // A locale source whose numeric part uses a comma as the decimal point and a full stop as the
    // thousands separator, grouped in threes. localedef turns it into a loadable locale.
    ASSERT_TRUE (source.replaceWithText ("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                                         "grouping 3;3\nEND LC_NUMERIC\n"));
    const auto target = folder.file.getChildFile ("comma.UTF-8");
    juce::ChildProcess localedef;

    // The test is skipped, not failed, when localedef cannot be started, runs longer than 60 s, or
    // leaves no LC_NUMERIC file. Not every machine can build locales.
    if (! localedef.start (juce::StringArray { "localedef", "-c", "-i", source.getFullPathName(), "-f", "UTF-8",
                                               "--no-archive", target.getFullPathName() })
        || ! localedef.waitForProcessToFinish (60000) || ! target.getChildFile ("LC_NUMERIC").existsAsFile())
        GTEST_SKIP() << "no comma locale can be built here";

    // Copied into a std::string because the pointer setlocale returns may be overwritten by the
    // next setlocale call.
    const std::string previous = std::setlocale (LC_NUMERIC, nullptr);
    ::setenv ("LOCPATH", folder.file.getFullPathName().toRawUTF8(), 1);
    // LOCPATH points the C library at the temporary folder just for this load and is removed
    // straight after. The loaded locale stays in effect.
    const auto* comma = std::setlocale (LC_NUMERIC, "comma.UTF-8");
    ::unsetenv ("LOCPATH");

    // When loading fails, the locale is unchanged, so skipping here needs no restore.
    if (comma == nullptr)
        GTEST_SKIP() << "the comma locale did not load";

    // The C library now stops a number at its ".".
    EXPECT_EQ (std::strtod ("1.5", nullptr), 1.0);

    InteractiveSlider slider;
    setUp (slider, plain);
    // The slider must read a point as the decimal separator whatever the C locale says, and a
    // comma as well.
    EXPECT_EQ (slider.getValueFromText ("1.5"), 1.5);
    EXPECT_EQ (slider.getValueFromText ("1,5"), 1.5);
    EXPECT_EQ (slider.getValueFromText ("-2.75"), -2.75);

    // Only non-fatal EXPECTs lie between loading the locale and this line, so it always runs, and
    // later tests see the original numeric locale again.
    std::setlocale (LC_NUMERIC, previous.c_str());
}

//==============================================================================
TEST (InteractiveSlider, StartsWithHiddenValueTextAndNoTextBox)
{
    InteractiveSlider slider;

    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE (slider.isTextBoxEditable());
    // The value text starts fully transparent; it only appears once the knob is handled or set to
    // always show.
    EXPECT_EQ (slider.getTextAlpha(), 0.0f);
    EXPECT_FALSE (slider.alwaysShowValue);
    EXPECT_EQ (slider.valueFontHeight, 18.0f);
    EXPECT_FALSE (slider.useMediumValueFont);
    EXPECT_FALSE (slider.isEditingInline());
}

TEST (InteractiveSlider, ValueFontFollowsTheKnobType)
{
    struct FontCase { const char* knobType; bool medium; juce::String family; };

    // Black, white and blue knobs use Montserrat. Pink knobs and knobs with no knob_type use Jost,
    // unless the medium value font is asked for, which turns pink into Montserrat.
    const FontCase cases[] {
        { "black", false, "Montserrat" }, { "white", false, "Montserrat" }, { "blue", false, "Montserrat" },
        { "pink", false, "Jost" }, { nullptr, false, "Jost" }, { "pink", true, "Montserrat" },
    };

    for (const auto& c : cases)
    {
        InteractiveSlider slider;
        slider.valueFontHeight = 26.0f;

        // The nullptr case leaves knob_type unset, covering a knob without the property at all.
        if (c.knobType != nullptr)
            slider.getProperties().set ("knob_type", c.knobType);

        slider.setUseMediumValueFont (c.medium);
        const auto font = slider.valueTextFont();
        EXPECT_EQ (font.getName(), c.family) << (c.knobType != nullptr ? c.knobType : "none") << " medium " << c.medium;
        // The height follows valueFontHeight exactly, whichever family is chosen.
        EXPECT_EQ (font.getHeight(), 26.0f);
        EXPECT_FALSE (font.getFallbackEnabled());
    }
}

//==============================================================================
/** A knob in a real window, handled through the window's peer. */
class InteractiveSliderInWindow : public ::testing::Test
{
protected:
    InteractiveSliderInWindow()
    {
        host.setSize (260, 200);
        host.addAndMakeVisible (slider);
        host.addAndMakeVisible (other);
        // Gives the window a second focusable component. The focus-loss ending grabs focus for it
        // to close the inline editor.
        other.setWantsKeyboardFocus (true);
        other.setBounds (200, 10, 40, 40);
        slider.setBounds (sliderBounds);
        // With a vertical-drag rotary style, moving the mouse up and down changes the value, as
        // the drag test requires.
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.5, juce::dontSendNotification);
        slider.setColour (juce::Slider::textBoxTextColourId, textColour);
        // Counts change notifications, so the editor tests can tell a real change from a rejected
        // or unchanged entry.
        slider.onValueChange = [this] { ++valueChanges; };
        // The slider reads the time from nowMs, so the fade tests step time by hand rather than
        // waiting. The clock starts at 1,000,000 ms.
        slider.setClock ([this] { return nowMs; });
    }

    ~InteractiveSliderInWindow() override
    {
        // currentModifiers is global. The drag test sets Shift through it, and this reset keeps
        // that from reaching later tests.
        juce::ModifierKeys::currentModifiers = {};
    }

    void mouse (juce::Point<float> at, juce::ModifierKeys buttons)
    {
        // A non-empty button set presses or drags; an empty one releases or moves.
        tavo::test::sendMouseEvent (host, at, buttons);
    }

    void click (juce::Point<float> at)
    {
        mouse (at, left);
        mouse (at, {});
    }

    /** A point on the knob away from the last one handed out, so that presses in quick succession
        never make a double click. */
    juce::Point<float> freshPoint()
    {
        // Indices cycle 1, 2 … 6, 0, giving x offsets of −20 to +30 and then −30 around the
        // centre. Points 70 to 130 px along y = 100 all lie on the 120 px knob, and consecutive
        // points are at least 10 px apart.
        pointIndex = (pointIndex + 1) % 7;
        return centre.translated (-30.0f + 10.0f * (float) pointIndex, 0.0f);
    }

    /** Two clicks in quick succession at the knob's centre: a double click. */
    void doubleClick()
    {
        // Both clicks go to the same point, unlike freshPoint, so the second click counts as a
        // double click.
        click (centre);
        click (centre);
        // Runs anything the double click posted, so the inline editor exists before it is looked
        // up.
        tavo::test::deliverPendingMessages();
    }

    /** A key pressed on the keyboard: it goes to the focused component through the window's peer. */
    void press (const juce::KeyPress& key)
    {
        auto* peer = host.getPeer();
        // An ASSERT inside this void helper returns only from the helper. The calling test
        // continues unless it checks for failures itself.
        ASSERT_NE (peer, nullptr);
        peer->handleKeyPress (key);
    }

    void type (const juce::String& text)
    {
        // Each character becomes a key press whose key code and text character are both that
        // character.
        for (const auto c : text)
            press (juce::KeyPress ((int) c, {}, c));
    }

    /** Opens the inline editor and waits until its text editor has the keyboard focus. */
    juce::TextEditor* openEditor()
    {
        doubleClick();
        auto* label = slider.getInlineEditor();

        if (label == nullptr)
            return nullptr;

        auto* editor = label->getCurrentTextEditor();
        // Returns nullptr when no label opened, when it has no text editor, or when that editor
        // never got the keyboard focus. Callers assert on the result before typing.
        return editor != nullptr && tavo::test::holdsKeyboardFocus (*editor, false) ? editor : nullptr;
    }

    const juce::Rectangle<int> sliderBounds { 40, 40, 120, 120 };
    const juce::Point<float> centre { 100.0f, 100.0f };
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    const juce::Colour textColour { 0xffcecdc9 };

    int pointIndex = 0;
    juce::int64 nowMs = 1000000;
    int valueChanges = 0;
    juce::Component host;
    InteractiveSlider slider;
    juce::Component other;
    // Declared last, so it is built before the constructor body sizes and fills the host, and
    // destroyed before the host and its children.
    tavo::test::ScopedTestWindow window { host };
};

TEST_F (InteractiveSliderInWindow, DragCoversTheRangeOver500PixelsAnd4000WithShift)
{
    struct DragCase { const char* name; bool shift; double expected; };

    // 100 px upwards from 0.5 on a 0..1 range: 100 / 500 without Shift, 100 / 4000 with it.
    for (const auto& c : { DragCase { "plain", false, 0.7 }, DragCase { "shift", true, 0.525 } })
    {
        slider.setValue (0.5, juce::dontSendNotification);
        // Mouse events here carry only buttons, so Shift is set through the global modifier state.
        // It is cleared after each case and again in the destructor.
        juce::ModifierKeys::currentModifiers = c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();

        // Each case presses at a different point, so the second case's press does not pair with
        // the first into a double click.
        const auto start = freshPoint();
        mouse (start, left);

        // Ten moves of 10 px each bring the pointer 100 px above the press. With the 500 px scale
        // that is 0.2 of the range, and with 4000 px it is 0.025.
        for (int step = 1; step <= 10; ++step)
            mouse (start.translated (0.0f, -10.0f * (float) step), left);

        EXPECT_NEAR (slider.getValue(), c.expected, 1.0e-9) << c.name;
        // Releases where the drag ended, so the value is not moved again.
        mouse (start.translated (0.0f, -100.0f), {});
        juce::ModifierKeys::currentModifiers = {};
    }
}

TEST_F (InteractiveSliderInWindow, ValueTextHoldsForTwoAndAHalfSecondsThenFadesOverHalfASecond)
{
    const auto at = freshPoint();
    mouse (at, left);
    // The press shows the text at once. No timer runs while the button is held.
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    EXPECT_FALSE (slider.isTimerRunning());

    mouse (at, {});
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    // The release starts the 2.5 s hold rather than a fade.
    ASSERT_TRUE (slider.isTimerRunning());
    EXPECT_EQ (slider.getTimerInterval(), 2500);

    // The hold is over: the fade starts at this moment and ticks at 33 ms.
    slider.timerCallback();
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    EXPECT_EQ (slider.getTimerInterval(), 33);

    struct Tick { int atMs; float alpha; bool running; };

    // The fade is linear over 500 ms, alpha = 1 − t / 500: 100 ms gives 0.8, 250 ms gives 0.5, 495
    // ms gives 0.01, and at 500 ms alpha reaches 0 and the timer stops.
    for (const auto& tick : { Tick { 100, 0.8f, true }, Tick { 250, 0.5f, true }, Tick { 495, 0.01f, true },
                              Tick { 500, 0.0f, false } })
    {
        // Times are counted from 1,000,000 ms because the fade began at the callback above, which
        // ran while the clock still read that value.
        nowMs = 1000000 + tick.atMs;
        slider.timerCallback();
        EXPECT_NEAR (slider.getTextAlpha(), tick.alpha, 1.0e-6f) << tick.atMs << " ms into the fade";
        EXPECT_EQ (slider.isTimerRunning(), tick.running) << tick.atMs << " ms into the fade";
    }
}

TEST_F (InteractiveSliderInWindow, ALateTickEndsTheFadeAndAPressBringsTheTextBack)
{
    click (freshPoint());
    slider.timerCallback();
    // 900 ms is past the 500 ms fade. The late tick must land on 0 and stop, not go negative or
    // keep running.
    nowMs += 900;
    slider.timerCallback();
    EXPECT_EQ (slider.getTextAlpha(), 0.0f);
    EXPECT_FALSE (slider.isTimerRunning());

    // A press in the middle of a fade shows the text in full and stops the fade.
    click (freshPoint());
    slider.timerCallback();
    nowMs += 250;
    slider.timerCallback();
    // The second click's fade has reached its halfway point when the press arrives.
    EXPECT_NEAR (slider.getTextAlpha(), 0.5f, 1.0e-6f);
    const auto at = freshPoint();
    mouse (at, left);
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    EXPECT_FALSE (slider.isTimerRunning());
    mouse (at, {});
    // A single press and release must not open the inline editor.
    EXPECT_FALSE (slider.isEditingInline());
}

TEST_F (InteractiveSliderInWindow, AlwaysShownValueTextNeverFades)
{
    slider.alwaysShowValue = true;
    click (freshPoint());
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    // After the release no hold timer is started, so nothing ever fades the text.
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST_F (InteractiveSliderInWindow, ThePaintedValueTextFollowsItsAlpha)
{
    slider.getProperties().set ("knob_type", "blue");
    slider.valueFontHeight = 26.0f;
    slider.setValue (0.25, juce::dontSendNotification);
    // Counts pixels within 24 of the text colour in a render of the slider alone.
    const auto textPixels = [this] { return tavo::test::countPixelsNear (tavo::test::renderComponent (slider), textColour, 24); };

    // The text starts at alpha 0, so no pixel of the text colour is drawn.
    EXPECT_EQ (textPixels(), 0);

    // Always shown: drawn in full whatever the fade says.
    slider.alwaysShowValue = true;
    const auto shown = textPixels();
    EXPECT_GT (shown, 40);

    slider.alwaysShowValue = false;
    slider.showValueText();
    // Once showValueText puts the alpha at full, the text must draw exactly as it does when always
    // shown.
    EXPECT_EQ (textPixels(), shown);

    // While the inline editor is open the knob draws no value text of its own.
    slider.setValue (0.88, juce::dontSendNotification);
    ASSERT_NE (openEditor(), nullptr);
    // Always shown, so only the open editor can suppress the knob's own text.
    slider.alwaysShowValue = true;
    juce::Image ownPaint (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
    {
        juce::Graphics g (ownPaint);
        // slider.paint draws no child components, so the label's text, which uses the same colour,
        // is not counted.
        slider.paint (g);
    }
    EXPECT_EQ (tavo::test::countPixelsNear (ownPaint, textColour, 24), 0);
}

//==============================================================================
TEST_F (InteractiveSliderInWindow, TypedValueAndReturnSetTheValueAndTheLabelGoes)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (slider.isEditingInline());
    // A SafePointer becomes null when the label is deleted, so later checks can wait for that to
    // happen.
    const juce::Component::SafePointer<juce::Component> label (slider.getInlineEditor());

    // The label spans the knob's width, one text line high, centred vertically.
    const auto fontHeight = juce::roundToInt (toFont (slider.valueTextFont()).getHeight());
    // One text line of the value font plus 2 px, centred in the 120 px knob. For example, a font
    // height of 18 gives (0, 50, 120, 20).
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, (120 - (fontHeight + 2)) / 2, 120, fontHeight + 2));

    type ("0.37");
    EXPECT_EQ (editor->getText(), "0.37");
    tavo::test::saveScreenshot (tavo::test::renderComponent (host, 2.0f), "knob-inline-entry@2x");
    press (juce::KeyPress (juce::KeyPress::returnKey));

    // The value is taken at once; the editor and the label go afterwards.
    EXPECT_EQ (slider.getValue(), 0.37);
    EXPECT_EQ (valueChanges, 1);
    // The label is deleted later through the message loop, not inside the Return key handler.
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return label == nullptr; }));

    EXPECT_FALSE (slider.isEditingInline());
    EXPECT_EQ (slider.getNumChildComponents(), 0);
    EXPECT_EQ (slider.getValue(), 0.37);
    // Deleting the label causes no second notification and does not move the value.
    EXPECT_EQ (valueChanges, 1);

    // The typed value shows, then fades as after a drag.
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    // The 2500 ms hold is started again, as after a drag.
    EXPECT_EQ (slider.getTimerInterval(), 2500);
}

TEST_F (InteractiveSliderInWindow, ReturnOnTheCurrentValueOrOnABadTextSendsNoChange)
{
    // "0.5" equals the current value, "1e3" is rejected, and the empty text keeps the value. None
    // of them may count as a change.
    for (const auto* typed : { "0.5", "1e3", "" })
    {
        ASSERT_NE (openEditor(), nullptr) << typed;
        type (typed);
        press (juce::KeyPress (juce::KeyPress::returnKey));
        // Waits until the label is gone, so the next iteration's double click opens a new editor.
        ASSERT_TRUE (tavo::test::pumpUntil ([&] { return slider.getNumChildComponents() == 0; })) << typed;

        EXPECT_EQ (slider.getValue(), 0.5) << typed;
        EXPECT_EQ (valueChanges, 0) << typed;
    }
}

TEST_F (InteractiveSliderInWindow, EscapeAndFocusLossRestoreTheValueFromWhenTheEditorOpened)
{
    struct Ending { const char* name; std::function<void()> end; };

    const Ending endings[] {
        { "escape", [this] { press (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "focus loss", [this] { other.grabKeyboardFocus(); } },
    };

    for (const auto& ending : endings)
    {
        slider.setValue (0.5, juce::dontSendNotification);
        auto* editor = openEditor();
        ASSERT_NE (editor, nullptr) << ending.name;
        const juce::Component::SafePointer<juce::Component> label (slider.getInlineEditor());

        type ("0.9");
        // Sets the value directly while the editor is open, with a synchronous notification. The
        // ending must still go back to 0.5, the value from when the editor opened, not to this
        // 0.8.
        slider.setValue (0.8, juce::sendNotificationSync);   // moved meanwhile, as by automation
        ending.end();

        ASSERT_TRUE (tavo::test::pumpUntil ([&] { return label == nullptr; })) << ending.name;
        EXPECT_EQ (slider.getValue(), 0.5) << ending.name;
        EXPECT_FALSE (slider.isEditingInline()) << ending.name;
        EXPECT_EQ (slider.getNumChildComponents(), 0) << ending.name;
        // After a cancel the restored value is shown at full alpha.
        EXPECT_EQ (slider.getTextAlpha(), 1.0f) << ending.name;
    }
}

TEST_F (InteractiveSliderInWindow, HideInlineEditorClosesItAtOnceAndKeepsTheValue)
{
    ASSERT_NE (openEditor(), nullptr);
    const juce::Component::SafePointer<juce::Component> label (slider.getInlineEditor());
    type ("0.9");

    slider.hideInlineEditor();

    // No pumping happens before this check, so the label must already be deleted when
    // hideInlineEditor returns.
    EXPECT_EQ (label, nullptr);
    EXPECT_FALSE (slider.isEditingInline());
    EXPECT_EQ (slider.getValue(), 0.5);
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    // Pumps messages to show that nothing queued earlier applies the typed 0.9 afterwards.
    tavo::test::pumpMessages (20);
    EXPECT_EQ (slider.getValue(), 0.5);
}

TEST_F (InteractiveSliderInWindow, ADoubleClickWhileEditingKeepsTheOpenEditor)
{
    ASSERT_NE (openEditor(), nullptr);
    auto* first = slider.getInlineEditor();

    // Calls mouseDoubleClick directly with a hand-built event whose click count is 2, going past
    // the window's own click handling.
    slider.mouseDoubleClick ({ juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                               &slider, &slider, juce::Time::getCurrentTime(), centre, juce::Time::getCurrentTime(), 2, false });

    EXPECT_EQ (slider.getInlineEditor(), first);
    // The open label is still the knob's only child, so no second editor was made.
    EXPECT_EQ (slider.getNumChildComponents(), 1);
}

/** A knob in a real window that a test may delete, with its inline editor opened by a double click. */
class InteractiveSliderLifetime : public ::testing::Test
{
protected:
    InteractiveSliderLifetime()
    {
        host.setSize (200, 200);
        // The knob is centred at (80, 80), where SetUp double-clicks.
        slider->setBounds (20, 20, 120, 120);
        host.addAndMakeVisible (*slider);
    }

    void SetUp() override
    {
        // Two press-and-release pairs at the same point make a double click, which opens the
        // inline editor.
        for (int click = 0; click < 2; ++click)
        {
            tavo::test::sendMouseEvent (host, { 80.0f, 80.0f }, juce::ModifierKeys::leftButtonModifier);
            tavo::test::sendMouseEvent (host, { 80.0f, 80.0f });
        }

        tavo::test::deliverPendingMessages();
        label = slider->getInlineEditor();
        // An ASSERT failing in SetUp stops the test body from running, so the tests may assume the
        // label and its editor exist.
        ASSERT_NE (label, nullptr);
        ASSERT_NE (slider->getInlineEditor()->getCurrentTextEditor(), nullptr);
    }

    juce::Component host;
    // Held in a unique_ptr so a test can delete the knob before the host. The knob is not a member
    // the host owns.
    std::unique_ptr<InteractiveSlider> slider = std::make_unique<InteractiveSlider>();
    tavo::test::ScopedTestWindow window { host };
    juce::Component::SafePointer<juce::Component> label;
};

TEST_F (InteractiveSliderLifetime, AClosedLabelIsDeletedEvenWhenItsKnobGoesFirst)
{
    // Hiding the label's editor (as Escape does) runs the knob's restore, which hands the label
    // over for deletion; the knob goes before that deletion runs.
    slider->getInlineEditor()->hideEditor (true);
    ASSERT_NE (label, nullptr);
    // The knob is deleted while the label is still waiting to be deleted, before any message is
    // pumped.
    slider.reset();

    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return label == nullptr; }));
}

TEST_F (InteractiveSliderLifetime, AnOpenEditorGoesWithItsKnob)
{
    slider.reset();
    // The label is a child of the knob and goes with it at once, without pumping.
    EXPECT_EQ (label, nullptr);
    // Pumps afterwards, so anything still queued for the deleted knob or label runs inside this
    // test.
    tavo::test::pumpMessages (20);
}

//==============================================================================
TEST (Screenshots, KnobsWithTheirValueTexts)
{
    juce::Component sheet;
    RuveLookAndFeel lookAndFeel;
    // The look and feel is set on the sheet, so the knobs added to it draw with it.
    sheet.setLookAndFeel (&lookAndFeel);
    sheet.setSize (540, 190);

    struct KnobLook { const char* type; float fontHeight; SliderSetUp setUp; double value; juce::uint32 textColour; };
    const KnobLook looks[] {
        { "pink", 26.0f, decibels, -24.0, 0xfff4f1ea },
        { "blue", 18.0f, wholePercent, 0.5, 0xfff4f1ea },
        { "white", 14.0f, milliseconds, 1500.0, 0xff2a292e },
        { "white", 14.0f, maxAtMinimum, 0.0, 0xff2a292e },
    };

    std::vector<std::unique_ptr<InteractiveSlider>> knobs;
    int x = 10;

    for (const auto& look : looks)
    {
        auto knob = std::make_unique<InteractiveSlider>();
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        setUp (*knob, look.setUp);
        knob->setValue (look.value, juce::dontSendNotification);
        knob->getProperties().set ("knob_type", look.type);
        knob->valueFontHeight = look.fontHeight;
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colour (look.textColour));
        // Always shown, so each value text appears without handling the knob or waiting for a
        // fade.
        knob->alwaysShowValue = true;
        // Knobs with the 26 px font are 160 px wide and the others 110 px, 10 px apart. They sit
        // at x = 10, 180, 300 and 420, ending at 530 in the 540 px sheet, and are vertically
        // centred at y = 15 or 40.
        const auto size = look.fontHeight > 20.0f ? 160 : 110;
        knob->setBounds (x, (190 - size) / 2, size, size);
        x += size + 10;
        sheet.addAndMakeVisible (*knob);
        knobs.push_back (std::move (knob));
    }

    juce::Image image (juce::Image::ARGB, sheet.getWidth(), sheet.getHeight(), true);
    {
        juce::Graphics g (image);
        // The editor background is drawn at half scale behind the knobs.
        g.drawImageTransformed (juce::ImageCache::getFromMemory (BinaryData::TAVO_BGA_png, BinaryData::TAVO_BGA_pngSize),
                                juce::AffineTransform::scale (0.5f));
        sheet.paintEntireComponent (g, true);
    }

    const auto file = tavo::test::saveScreenshot (image, "knob-value-texts");
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TAVO_SCREENSHOT_DIR", {});
    // The saved file is only checked when TAVO_SCREENSHOT_DIR is set in the environment.
    EXPECT_TRUE (folder.isEmpty() || file.existsAsFile());

    knobs.clear();
    // lookAndFeel is declared after sheet and so is destroyed first. The knobs are removed and the
    // sheet lets go of it before that happens.
    sheet.setLookAndFeel (nullptr);
}
