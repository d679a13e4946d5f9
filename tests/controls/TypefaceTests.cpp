// The embedded typefaces, the font options the window draws with, and proof that text drawn
// with them is set in the embedded fonts rather than in a font of the machine.

#include "ControlTestSupport.h"
#include "Screenshot.h"

#include "controls/dialogs/ZorDialogLookAndFeel.h"
#include "controls/look/EditorLookAndFeels.h"
#include "controls/look/EmbeddedTypefaces.h"
#include "controls/look/FallbackTypeface.h"
#include "controls/look/RuveLookAndFeel.h"
#include "controls/widgets/BarButton.h"

#include <gtest/gtest.h>

namespace
{

using TypefaceAccessor = juce::Typeface::Ptr (*)();
using OptionsGetter = FontOptions (*) (float);

// Every test below that measures or draws text uses this string, so each of them compares the same
// glyphs.
const juce::String sampleText ("TAVO Debleed 0.42 dB Hamburgefonstiv");

/** JUCE 7's software renderer caches rendered glyphs by the font's name, style and height, not
    by its typeface: a font looked up by the name "Montserrat" would be drawn with glyphs cached
    from the embedded Montserrat. The comparisons with fonts of the machine therefore draw those
    between two clearings of the caches. */
juce::Image renderWithoutCachedGlyphs (const std::function<juce::Image()>& render)
{
    // Clearing first drops glyphs that earlier tests cached. Clearing afterwards keeps glyphs of
    // the machine's font from being reused by later drawings with the same name, style and height.
    juce::Typeface::clearTypefaceCache();
    auto image = render();
    juce::Typeface::clearTypefaceCache();
    return image;
}

//==============================================================================
struct TypefaceCase
{
    const char* name;
    // Called twice in a test, so it must hand out one cached typeface object rather than load a
    // new one each time.
    TypefaceAccessor accessor;
    // The values that getName and getStyle of the returned typeface must report.
    const char* family;
    const char* style;
};

// gtest prints a parameter through this overload, so failure messages show the case name instead
// of raw bytes.
void PrintTo (const TypefaceCase& c, std::ostream* os) { *os << c.name; }

class EmbeddedTypefaceTest : public ::testing::TestWithParam<TypefaceCase> {};

TEST_P (EmbeddedTypefaceTest, IsTheEmbeddedFontAndSharedByEveryCall)
{
    const auto& param = GetParam();
    const auto typeface = param.accessor();

    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), param.family);
    EXPECT_EQ (typeface->getStyle(), param.style);
    // This compares pointers, not names, so two separately loaded copies of the same font would
    // fail.
    EXPECT_EQ (param.accessor().get(), typeface.get()) << "a second call must hand out the same typeface";
    // A width above zero shows that glyph data was loaded, not just a name.
    EXPECT_GT (typeface->getStringWidth ("TAVO"), 0.0f) << "the typeface has glyphs";
}

INSTANTIATE_TEST_SUITE_P (Accessors, EmbeddedTypefaceTest,
    ::testing::Values (TypefaceCase { "MontserratMedium", montserratMediumTypeface, "Montserrat", "Medium" },
                       TypefaceCase { "MontserratLight", montserratLightTypeface, "Montserrat", "Light" },
                       TypefaceCase { "MontserratBold", montserratBoldTypeface, "Montserrat", "Bold" },
                       TypefaceCase { "JostBlack", jostBlackTypeface, "Jost", "Black" }),
    tavo::test::CaseName());

TEST (EmbeddedTypefaces, AreFourDifferentTypefacesAfterPreloading)
{
    // Preloading comes first so that the check also covers the state after it: the accessors must
    // still hand out four distinct objects.
    preloadEmbeddedTypefaces();

    const juce::Typeface* faces[] = { montserratMediumTypeface().get(), montserratLightTypeface().get(),
                                      montserratBoldTypeface().get(), jostBlackTypeface().get() };

    // Each of the six pairs is compared once.
    for (size_t i = 0; i < std::size (faces); ++i)
        for (size_t j = i + 1; j < std::size (faces); ++j)
            EXPECT_NE (faces[i], faces[j]) << i << " and " << j;
}

//==============================================================================
struct TypefaceChoiceCase
{
    const char* name;
    const char* fontName;
    // juce::Font style flags; together with the name they choose the cut.
    int styleFlags;
    TypefaceAccessor expected;
};

void PrintTo (const TypefaceChoiceCase& c, std::ostream* os) { *os << c.name; }

class TypefaceChoiceTest : public ::testing::TestWithParam<TypefaceChoiceCase> {};

TEST_P (TypefaceChoiceTest, PicksTheEmbeddedTypefaceByName)
{
    const auto& param = GetParam();
    // The height of 16 plays no part in the choice; only the name and the style flags do.
    const juce::Font font (param.fontName, 16.0f, param.styleFlags);

    EXPECT_EQ (typefaceForFont (font).get(), param.expected().get());
}

// The table fixes the choice rule. A name containing "jost" in any case gives Jost Black whatever
// the flags. "Montserrat Light" gives Light even when bold. Other Montserrat names, in any case,
// give Bold when the bold flag is set (italic or not) and Medium otherwise. Every other name,
// including "Helvetica Light" and an empty one, gives Medium.
INSTANTIATE_TEST_SUITE_P (Names, TypefaceChoiceTest,
    ::testing::Values (
        TypefaceChoiceCase { "MontserratLightBoldIsLight", "Montserrat Light", juce::Font::bold, montserratLightTypeface },
        TypefaceChoiceCase { "MontserratLightPlainIsLight", "Montserrat Light", juce::Font::plain, montserratLightTypeface },
        TypefaceChoiceCase { "CapitalMontserratBoldIsBold", "MONTSERRAT", juce::Font::bold, montserratBoldTypeface },
        TypefaceChoiceCase { "MontserratBoldItalicIsBold", "Montserrat", juce::Font::bold | juce::Font::italic, montserratBoldTypeface },
        TypefaceChoiceCase { "MontserratPlainIsMedium", "Montserrat", juce::Font::plain, montserratMediumTypeface },
        TypefaceChoiceCase { "MontserratItalicIsMedium", "montserrat", juce::Font::italic, montserratMediumTypeface },
        TypefaceChoiceCase { "JostIsJostBlack", "Jost", juce::Font::plain, jostBlackTypeface },
        TypefaceChoiceCase { "JostInAnyCaseInsideANameIsJostBlack", "My JoSt Display", juce::Font::bold, jostBlackTypeface },
        TypefaceChoiceCase { "SystemFontIsMedium", "DejaVu Sans", juce::Font::plain, montserratMediumTypeface },
        TypefaceChoiceCase { "BoldSystemFontIsMedium", "DejaVu Sans", juce::Font::bold, montserratMediumTypeface },
        TypefaceChoiceCase { "LightWithoutMontserratIsMedium", "Helvetica Light", juce::Font::plain, montserratMediumTypeface },
        TypefaceChoiceCase { "EmptyNameIsMedium", "", juce::Font::plain, montserratMediumTypeface }),
    tavo::test::CaseName());

//==============================================================================
struct GetterCase
{
    const char* name;
    OptionsGetter getter;
    const char* family;
    int styleFlags;
    TypefaceAccessor typeface;
    // Whether the options ask toFont to wrap the typeface in the system fallback.
    bool fallback;
};

void PrintTo (const GetterCase& c, std::ostream* os) { *os << c.name; }

// The NoFallback getters match their counterparts in name, flags and typeface, with fallback off,
// and Jost never has it. The light getter names the family "Montserrat Light" with plain flags,
// which the choice rule above maps to Light.
const GetterCase getterCases[] = {
    { "montserratBoldOptions", montserratBoldOptions, "Montserrat", juce::Font::bold, montserratBoldTypeface, true },
    { "montserratLightOptions", montserratLightOptions, "Montserrat Light", juce::Font::plain, montserratLightTypeface, true },
    { "montserratMediumOptions", montserratMediumOptions, "Montserrat", juce::Font::plain, montserratMediumTypeface, true },
    { "jostOptions", jostOptions, "Jost", juce::Font::plain, jostBlackTypeface, false },
    { "montserratBoldOptionsNoFallback", montserratBoldOptionsNoFallback, "Montserrat", juce::Font::bold, montserratBoldTypeface, false },
    { "montserratMediumOptionsNoFallback", montserratMediumOptionsNoFallback, "Montserrat", juce::Font::plain, montserratMediumTypeface, false },
};

class FontOptionsGetterTest : public ::testing::TestWithParam<GetterCase> {};

TEST_P (FontOptionsGetterTest, DescribesItsFontAsListed)
{
    const auto& param = GetParam();

    // Three heights, one of them fractional, show that each getter passes its height through
    // unchanged.
    for (const auto height : { 13.0f, 17.0f, 23.5f })
    {
        const auto options = param.getter (height);

        EXPECT_EQ (options.getName(), param.family);
        EXPECT_FLOAT_EQ (options.getHeight(), height);
        EXPECT_EQ (options.getStyleFlags(), param.styleFlags);
        EXPECT_EQ (options.getTypeface().get(), param.typeface().get());
        EXPECT_EQ (options.getFallbackEnabled(), param.fallback);
    }
}

TEST_P (FontOptionsGetterTest, MakesAFontThatCarriesTheEmbeddedTypeface)
{
    const auto& param = GetParam();
    const auto font = toFont (param.getter (17.0f));

    // Because the comparison is by pointer, withSystemFallback must return the same wrapper for
    // the same typeface on every call.
    const auto expected = param.fallback ? withSystemFallback (param.typeface()) : param.typeface();

    EXPECT_EQ (font.getTypefacePtr().get(), expected.get()) << "with fallback, the embedded typeface wrapped";
    EXPECT_FLOAT_EQ (font.getHeight(), 17.0f);
    // The bold flag must come from the options, since the typeface attached is already the bold
    // cut.
    EXPECT_EQ (font.isBold(), (param.styleFlags & juce::Font::bold) != 0)
        << "the bold cut reports itself bold without restyling the font";
}

TEST_P (FontOptionsGetterTest, FallsBackExactlyWhenItsOptionsSaySo)
{
    const auto& param = GetParam();
    const auto font = toFont (param.getter (20.0f));
    // Null unless toFont wrapped the embedded typeface.
    auto* wrapper = dynamic_cast<FallbackTypeface*> (font.getTypefacePtr().get());

    EXPECT_EQ (wrapper != nullptr, param.fallback);

    if (wrapper != nullptr)
        EXPECT_EQ (wrapper->getPrimary().get(), param.typeface().get());

    // The font reports the embedded family even when it is wrapped, so code that reads the name
    // never sees the wrapper.
    EXPECT_EQ (font.getTypefaceName(), param.typeface()->getName());

    // memcmp compares the two floats bit for bit, which is stricter than the few-ulp tolerance of
    // EXPECT_FLOAT_EQ.
    const auto sameBits = [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; };
    // The embedded face covers every character of sampleText, so the wrapper must measure through
    // its primary without any change.
    EXPECT_TRUE (sameBits (font.getStringWidthFloat (sampleText),
                           juce::Font (param.typeface()).withHeight (20.0f).getStringWidthFloat (sampleText)))
        << "text the embedded typeface covers measures the same to the bit";
}

TEST_P (FontOptionsGetterTest, DrawsWithTheEmbeddedFontNotASystemFont)
{
    const auto& param = GetParam();
    constexpr float height = 24.0f;

    // Three renders at one height: through the getter, through the embedded typeface directly, and
    // through a font looked up by family and flags between cache clearings.
    const auto drawn = tavo::test::renderText (sampleText, toFont (param.getter (height)));
    const auto embedded = tavo::test::renderText (sampleText, juce::Font (param.typeface()).withHeight (height));
    const auto byName = renderWithoutCachedGlyphs ([&] { return tavo::test::renderText (sampleText, juce::Font (param.family, height, param.styleFlags)); });

    // Over 100 near-black pixels rule out an empty image, which would make both pixel comparisons
    // below meaningless.
    EXPECT_GT (tavo::test::countPixelsNear (drawn, juce::Colours::black, 60), 100) << "some text was drawn";
    EXPECT_TRUE (tavo::test::samePixels (drawn, embedded)) << "the text is set in the embedded typeface";
    EXPECT_FALSE (tavo::test::samePixels (drawn, byName)) << "a font looked up by name is a font of the machine";
}

INSTANTIATE_TEST_SUITE_P (Getters, FontOptionsGetterTest, ::testing::ValuesIn (getterCases),
                          tavo::test::CaseName());

TEST (FontOptionsGetters, JostHasNoFallbackAndMontserratMediumHasOne)
{
    EXPECT_FALSE (jostOptions (20.0f).getFallbackEnabled());
    EXPECT_TRUE (montserratMediumOptions (20.0f).getFallbackEnabled());
}

TEST (FontFamilyNames, AreTheNamesWrittenIntoTheOptions)
{
    EXPECT_EQ (fontFamilyMontserrat(), "Montserrat");
    EXPECT_EQ (fontFamilyMontserratLight(), "Montserrat Light");
    EXPECT_EQ (fontFamilyJost(), "Jost");
    // Equal addresses show that fontFamilyJost returns a reference to one stored string, not a new
    // string on each call.
    EXPECT_EQ (&fontFamilyJost(), &fontFamilyJost());
}

//==============================================================================
TEST (FontOptions, BuildersChangeOneMemberAndKeepTheOthers)
{
    // What the bare constructor gives: no typeface attached and fallback on.
    const auto base = FontOptions ("Jost", 12.0f, juce::Font::bold);

    EXPECT_EQ (base.getTypeface(), nullptr);
    EXPECT_TRUE (base.getFallbackEnabled());

    const auto changed = base.withName ("Montserrat")
                             .withHeight (30.0f)
                             .withStyleFlags (juce::Font::italic)
                             .withTypeface (montserratLightTypeface())
                             .withFallbackEnabled (false);

    EXPECT_EQ (changed.getName(), "Montserrat");
    EXPECT_FLOAT_EQ (changed.getHeight(), 30.0f);
    EXPECT_EQ (changed.getStyleFlags(), juce::Font::italic);
    EXPECT_EQ (changed.getTypeface().get(), montserratLightTypeface().get());
    EXPECT_FALSE (changed.getFallbackEnabled());

    // base is unchanged after the chain, and withTypeface alone keeps the height, so each builder
    // returns a copy with one member altered.
    EXPECT_EQ (base.getName(), "Jost") << "builders return a copy";
    EXPECT_FLOAT_EQ (base.withTypeface (jostBlackTypeface()).getHeight(), 12.0f);
}

TEST (FontOptions, WithoutATypefaceTheFontIsLookedUpByNameAndStyle)
{
    // With no typeface attached, toFont can only resolve by name, so the name, bold, italic and
    // height must reach the font as given.
    const auto font = toFont (FontOptions ("Some Family", 18.0f, juce::Font::bold | juce::Font::italic));

    EXPECT_EQ (font.getTypefaceName(), "Some Family");
    EXPECT_TRUE (font.isBold());
    EXPECT_TRUE (font.isItalic());
    EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);
}

TEST (FontOptions, UnderlineKeepsTheAttachedTypeface)
{
    // Replacing the style flags with underline leaves the attached typeface and its fallback
    // wrapper in place.
    const auto font = toFont (montserratMediumOptions (15.0f).withStyleFlags (juce::Font::underlined));

    EXPECT_TRUE (font.isUnderlined());
    EXPECT_EQ (font.getTypefacePtr().get(), withSystemFallback (montserratMediumTypeface()).get());
}

TEST (FontOptions, ConvertImplicitlyThroughTheOneFunction)
{
    // Initialising a juce::Font from the options goes through the implicit conversion; with
    // fallback off, Jost Black arrives unwrapped.
    const juce::Font font = jostOptions (21.0f);

    EXPECT_EQ (font.getTypefacePtr().get(), jostBlackTypeface().get());
    EXPECT_FLOAT_EQ (font.getHeight(), 21.0f);
}

//==============================================================================
TEST (EmbeddedFontDrawing, BarButtonTextIsSetInTheEmbeddedTypeface)
{
    // Each call builds a fresh button, so the only thing that differs between the renders is the
    // font.
    auto render = [] (const juce::Font& font)
    {
        BarButton button ("KICK", font);
        button.setSize (120, 40);
        return tavo::test::renderComponent (button);
    };

    // The NoFallback options carry the bare bold face, so the button must draw exactly as it does
    // with a font made straight from that face.
    const auto drawn = render (montserratBoldOptionsNoFallback (17.0f));

    EXPECT_TRUE (tavo::test::samePixels (drawn, render (juce::Font (montserratBoldTypeface()).withHeight (17.0f))));
    // The by-name render runs between cache clearings; otherwise it would reuse the embedded
    // glyphs cached under the same name, style and height.
    EXPECT_FALSE (tavo::test::samePixels (drawn, renderWithoutCachedGlyphs ([&] { return render (juce::Font ("Montserrat", 17.0f, juce::Font::bold)); })));
}

TEST (EmbeddedFontDrawing, LookAndFeelsHandOutTheEmbeddedTypefaceForNamedFonts)
{
    RuveLookAndFeel ruve;
    ZorGlobalLNF global;
    ZorDialogLookAndFeel dialog;
    TransparentCalloutLaf_Global callout;

    // All four look-and-feels must resolve named fonts by the same rule as typefaceForFont, and
    // hand out the bare embedded faces: Jost gives Jost Black, bold Montserrat gives Bold, and an
    // unknown family gives Medium.
    for (juce::LookAndFeel* lookAndFeel : std::initializer_list<juce::LookAndFeel*> { &ruve, &global, &dialog, &callout })
    {
        EXPECT_EQ (lookAndFeel->getTypefaceForFont (juce::Font ("Jost", 12.0f, juce::Font::plain)).get(),
                   jostBlackTypeface().get());
        EXPECT_EQ (lookAndFeel->getTypefaceForFont (juce::Font ("Montserrat", 12.0f, juce::Font::bold)).get(),
                   montserratBoldTypeface().get());
        EXPECT_EQ (lookAndFeel->getTypefaceForFont (juce::Font ("Arial", 12.0f, juce::Font::plain)).get(),
                   montserratMediumTypeface().get());
    }
}

} // namespace
