/*
 * Turns slider values into display text, and typed text back into values clamped to the range,
 * using options read from a component's boolean properties. Both directions go through
 * SliderValueRange::displayScale, so a percent range is shown and read in the same ×100 units.
 * Typed text is stripped of a seconds suffix, then the range suffix, then a percent sign, in that
 * order, before parseStrictDecimal reads what is left. Text that does not parse leaves the current
 * value unchanged.
 */
#include "controls/widgets/SliderValueText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace
{
// The property names the options are read under; fromProperties reads each one as false when it is
// absent.
const juce::Identifier integerDisplayId ("integerDisplay");
const juce::Identifier percentDisplayId ("percentDisplay");
const juce::Identifier showSecondsAt1000msId ("showSecondsAt1000ms");
const juce::Identifier allowSecondSuffixInputId ("allowSecondSuffixInput");
const juce::Identifier showMaxAtMinimumId ("showMaxAtMinimum");

// Trims after cutting, so a space left between the number and a removed suffix does not reach the
// parser.
juce::String dropLast (const juce::String& text, int characters)
{
    return text.dropLastCharacters (characters).trim();
}

/** x cut to two decimals toward zero, where an x that already has two decimals (up to the few
    units in the last place that binary arithmetic adds) keeps them: 1.13 stays 1.13 even though
    1.13 x 100 comes out as 112.99999999999999. */
double truncateToHundredths (double x)
{
    const auto hundredths = x * 100.0;
    const auto nearest = std::round (hundredths);
    // The tolerance grows with the magnitude. For 1.13, hundredths is 112.99999999999999, nearest
    // is 113, and the difference (about 1.4e-14) is within 16·eps·113 (about 4e-13), so the result
    // is 113 / 100 = 1.13. For 1.137, hundredths is 113.7 and the difference 0.3 is far outside,
    // so trunc gives 113 and the result is 1.13. For -1.137, trunc gives -113, which is toward
    // zero.
    const auto tolerance = 16.0 * std::numeric_limits<double>::epsilon() * std::max (1.0, std::abs (hundredths));

    return (std::abs (hundredths - nearest) <= tolerance ? nearest : std::trunc (hundredths)) / 100.0;
}
}

SliderValueTextOptions SliderValueTextOptions::fromProperties (const juce::NamedValueSet& properties)
{
    // getWithDefault yields false for a missing identifier, and the var is then cast to bool.
    const auto flag = [&properties] (const juce::Identifier& id) { return (bool) properties.getWithDefault (id, false); };

    SliderValueTextOptions options;
    options.integerDisplay = flag (integerDisplayId);
    options.percentDisplay = flag (percentDisplayId);
    options.showSecondsAt1000ms = flag (showSecondsAt1000msId);
    options.allowSecondSuffixInput = flag (allowSecondSuffixInputId);
    options.showMaxAtMinimum = flag (showMaxAtMinimumId);
    return options;
}

double SliderValueRange::upper() const noexcept
{
    // Gives jlimit an ordered pair even when the range's minimum and maximum are swapped.
    return std::max (minimum, maximum);
}

double SliderValueRange::displayScale (const SliderValueTextOptions& options) const noexcept
{
    // A range of 0..1 gives 100, while 0..2 and -1..1 give 1. The tiny allowance above 1 keeps a
    // maximum with rounding noise counting as a unit range.
    return options.percentDisplay && minimum >= 0.0 && upper() <= 1.000000001 ? 100.0 : 1.0;
}

juce::String sliderValueToText (double value, const SliderValueRange& range, const SliderValueTextOptions& options)
{
    // Compared in raw, unscaled units before scaling, with an absolute tolerance of 1e-6.
    if (options.showMaxAtMinimum && std::abs (value - range.minimum) <= 1.0e-6)
        return "MAX";

    const auto x = value * range.displayScale (options);

    // The seconds text is rounded to whole seconds and carries no range suffix: 1499 gives "1s",
    // 1600 gives "2s". Values from 999.5 upward round to at least 1.
    if (options.showSecondsAt1000ms && x >= 999.5)
        return juce::String (juce::roundToInt (x * 0.001)) + "s";

    // String (x, 2) always prints two decimals, so 0.5 shows as "0.50".
    auto text = options.integerDisplay ? juce::String (juce::roundToInt (x)) : juce::String (x, 2);

    // A small negative value such as -0.001 prints as "-0.00"; that text is replaced so no minus
    // sign shows on zero.
    if (text == "-0.00")
        text = "0.00";

    return text + range.suffix;
}

double sliderTextToValue (const juce::String& text, double currentValue,
                          const SliderValueRange& range, const SliderValueTextOptions& options)
{
    auto t = text.trim();

    // An empty or all-space entry keeps the current value, the same as a failed parse.
    if (t.isEmpty())
        return currentValue;

    auto multiplier = 1.0;

    // "ms" is excluded so that a millisecond suffix reaches the range-suffix step instead of
    // losing its "s". "1.5s" becomes "1.5" with a multiplier of 1000.
    if (options.allowSecondSuffixInput && t.endsWithIgnoreCase ("s") && ! t.endsWithIgnoreCase ("ms"))
    {
        t = dropLast (t, 1);
        multiplier = 1000.0;
    }

    if (range.suffix.isNotEmpty() && t.endsWithIgnoreCase (range.suffix))
        t = dropLast (t, range.suffix.length());

    // The percent sign is removed whether or not percentDisplay is set; the scale alone decides
    // how the number is read.
    if (t.isNotEmpty() && t.endsWithChar ('%'))
        t = dropLast (t, 1);

    const auto number = parseStrictDecimal (t);

    if (! number.has_value())
        return currentValue;

    // Example on a 0..1 percent range: "50%" gives x = 50 with scale 100. Without integerDisplay
    // the result is truncateToHundredths (0.5) = 0.5. With integerDisplay, 50 is limited to
    // 0..100, rounded and divided by 100, which also gives 0.5. "150" is limited to 100 first and
    // gives 1.0.
    const auto x = *number * multiplier;
    const auto scale = range.displayScale (options);

    // Whole numbers are rounded only once the number lies within the range: an int does not hold
    // every number that can be typed.
    const auto result = options.integerDisplay
                          ? juce::roundToInt (juce::jlimit (range.minimum * scale, range.upper() * scale, x)) / scale
                          : truncateToHundredths (x / scale);

    // The two-decimal branch is not clamped before this point, so this final limit in raw units is
    // the one that holds it to the range.
    return juce::jlimit (range.minimum, range.upper(), result);
}

// Copies the text into an ASCII string with either separator written as '.', so std::from_chars
// can read it the same way under any locale. The sign is kept apart and applied at the end, which
// lets a leading '+' through.
std::optional<double> parseStrictDecimal (const juce::String& text)
{
    if (text.isEmpty())
        return std::nullopt;

    std::string digits;
    digits.reserve ((size_t) text.length());
    auto negative = false;
    auto points = 0;
    auto commas = 0;

    for (int i = 0; i < text.length(); ++i)
    {
        const auto c = text[i];

        if (c >= '0' && c <= '9')
            digits += (char) c;
        else if (c == '.' || c == ',')
        {
            // Both separator kinds are counted, so a text that uses each once is rejected below
            // too.
            ++(c == '.' ? points : commas);
            digits += '.';
        }
        else if ((c == '+' || c == '-') && i == 0)
            negative = c == '-';
        else
            return std::nullopt;
    }

    // "1,000.5" and "1.2.3" are both rejected here rather than read in part.
    if (points + commas > 1)
        return std::nullopt;

    double value = 0.0;
    const auto* first = digits.data();
    const auto* last = first + digits.size();
    // chars_format::fixed rejects an exponent such as "1e5". A lone sign leaves the digit string
    // empty, which from_chars reports as an error and is rejected below.
    const auto [end, error] = std::from_chars (first, last, value, std::chars_format::fixed);

    // On result_out_of_range from_chars leaves value unset, so a value is chosen here, but only
    // when every character matched the pattern.
    if (error == std::errc::result_out_of_range && end == last)
    {
        // More digits than a double holds: a number of 1 or more stands for the largest double,
        // a smaller one for 0. Either is still a number, which the range then limits.
        const auto integerDigits = std::string_view (digits).substr (0, digits.find ('.'));
        // Any non-zero digit before the point means the number is at least 1. "0.000…1" with too
        // many zeros therefore becomes 0, and a very long run of integer digits becomes the
        // largest double.
        const auto atLeastOne = integerDigits.find_first_not_of ('0') != std::string_view::npos;
        value = atLeastOne ? std::numeric_limits<double>::max() : 0.0;
    }
    else if (error != std::errc() || end != last || ! std::isfinite (value))
    {
        return std::nullopt;
    }

    // The sign is applied last, so an out-of-range negative number comes back as minus the largest
    // double.
    return negative ? -value : value;
}
