// Characters the embedded typefaces lack: with fallback on they are drawn from an installed font
// that has them, with fallback off (and for every character the embedded typeface has) nothing
// changes. The installed fonts relied on are those scripts/setup.sh installs: DejaVu Sans (which
// has U+266A, the eighth note) and Droid Sans Fallback (which has the CJK ideograph U+9F13).

#include "ControlTestSupport.h"
#include "Screenshot.h"

#include "controls/look/EmbeddedTypefaces.h"
#include "controls/look/FallbackTypeface.h"
#include "controls/look/GlyphCoverage.h"
#include "controls/look/SystemFallbackFonts.h"

#include <gtest/gtest.h>

namespace
{

using TypefaceAccessor = juce::Typeface::Ptr (*)();

constexpr juce::juce_wchar eighthNote = 0x266a;       // ♪
constexpr juce::juce_wchar drumIdeograph = 0x9f13;    // 鼓
constexpr juce::juce_wchar unassigned = 0x10fffd;     // private use, plane 16: no font has it

// Makes a one-character string.
juce::String text (juce::juce_wchar character)       { return juce::String::charToString (character); }

// Asks for the given style when the family lists it, otherwise the family's first listed style. It
// returns null unless the created typeface reports the requested family's name, so a family the
// system does not supply reads as not installed.
juce::Typeface::Ptr installed (const juce::String& family, const juce::String& style = {})
{
    const auto styles = juce::Font::findAllTypefaceStyles (family);
    const auto chosen = styles.contains (style) ? style : styles[0];
    auto typeface = juce::Typeface::createSystemTypefaceFor (juce::Font (family, chosen, 12.0f));
    return typeface != nullptr && typeface->getName() == family ? typeface : nullptr;
}

// glyphs holds one entry per laid-out glyph. offsets holds one more entry, so its last value is
// the end of the line; the size checks below rely on this.
struct Layout
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
};

Layout layoutOf (juce::Typeface& typeface, const juce::String& line)
{
    Layout layout;
    typeface.getGlyphPositions (line, layout.glyphs, layout.offsets);
    return layout;
}

// Returns an empty path unless the character lays out as exactly one glyph, so only single-glyph
// outlines are ever compared.
juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar character)
{
    const auto layout = layoutOf (typeface, text (character));
    juce::Path outline;

    if (layout.glyphs.size() == 1)
        typeface.getOutlineForGlyph (layout.glyphs.getFirst(), outline);

    return outline;
}

// Compares bit patterns, so the layout tests demand identical floats and not merely near ones.
// Unlike ==, this tells -0.0 from +0.0.
bool sameBits (float a, float b)     { return std::memcmp (&a, &b, sizeof (float)) == 0; }

//==============================================================================
struct MissingGlyphCase
{
    const char* name;
    juce::juce_wchar character;
    const char* family;     // an installed family that has the character
};

void PrintTo (const MissingGlyphCase& c, std::ostream* os) { *os << c.name; }

// Each case pairs a character with an installed family expected to supply it. The case name
// becomes the test suffix and the screenshot name.
const MissingGlyphCase missingGlyphCases[] = {
    { "EighthNoteFromDejaVuSans", eighthNote, "DejaVu Sans" },
    { "DrumIdeographFromDroidSansFallback", drumIdeograph, "Droid Sans Fallback" },
};

class MissingGlyphTest : public ::testing::TestWithParam<MissingGlyphCase> {};

// Checks what the other tests rest on: the installed family has the glyph, the embedded typeface
// has a plain 'A', and none of the four embedded typefaces has the character.
TEST_P (MissingGlyphTest, IsLackedByTheEmbeddedFontsAndHadByTheInstalledOne)
{
    const auto& param = GetParam();
    const auto source = installed (param.family);
    ASSERT_NE (source, nullptr) << param.family << " is installed by scripts/setup.sh";

    EXPECT_TRUE (typefaceHasGlyph (*source, param.character));
    EXPECT_TRUE (typefaceHasGlyph (*montserratMediumTypeface(), 'A'));

    for (auto accessor : { montserratMediumTypeface, montserratLightTypeface, montserratBoldTypeface, jostBlackTypeface })
        EXPECT_FALSE (typefaceHasGlyph (*accessor(), param.character)) << accessor()->getStyle();
}

TEST_P (MissingGlyphTest, IsDrawnWithTheInstalledFontsGlyphNotTheBox)
{
    const auto& param = GetParam();
    const auto source = installed (param.family);
    ASSERT_NE (source, nullptr);

    // The fallback list holds only this family, so any glyph not taken from the primary must come
    // from it.
    SystemFallbackFonts fallbacks ({ param.family });
    FallbackTypeface typeface (montserratMediumTypeface(), fallbacks);

    const auto layout = layoutOf (typeface, text (param.character));
    ASSERT_EQ (layout.glyphs.size(), 1);
    // Two offsets for one glyph: its start and the line's end.
    ASSERT_EQ (layout.offsets.size(), 2);

    juce::Path drawn;
    ASSERT_TRUE (typeface.getOutlineForGlyph (layout.glyphs.getFirst(), drawn));

    const auto box = outlineOf (*montserratMediumTypeface(), param.character);
    EXPECT_FALSE (drawn.isEmpty());
    EXPECT_NE (drawn, box) << "not the embedded font's missing-glyph box";
    EXPECT_EQ (drawn, outlineOf (*source, param.character)) << "the installed font's glyph, at its normalised height";
    // The character's advance is the installed font's width for it, not the width of the embedded
    // box.
    EXPECT_FLOAT_EQ (layout.offsets[1], source->getStringWidth (text (param.character)));

    // The edge table the renderer fills is the installed font's, too.
    const auto transform = juce::AffineTransform::scale (40.0f);
    std::unique_ptr<juce::EdgeTable> edges (typeface.getEdgeTableForGlyph (layout.glyphs.getFirst(), transform, 40.0f));
    ASSERT_NE (edges, nullptr);
    // The expected bounds are the scaled outline's smallest integer bounds, widened by one pixel
    // on the left and right.
    EXPECT_EQ (edges->getMaximumBounds(), drawn.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0));
}

TEST_P (MissingGlyphTest, FallbackOnDrawsItAndFallbackOffDrawsAsBefore)
{
    const auto& param = GetParam();
    constexpr float height = 40.0f;
    // Embedded letters on both sides put the missing character inside a run, not alone.
    const auto line = "A" + text (param.character) + "B";

    const auto box = tavo::test::renderText (line, juce::Font (montserratMediumTypeface()).withHeight (height));
    const auto off = tavo::test::renderText (line, toFont (montserratMediumOptionsNoFallback (height)));
    const auto on = tavo::test::renderText (line, toFont (montserratMediumOptions (height)));
    const auto offAgain = tavo::test::renderText (line, toFont (montserratMediumOptionsNoFallback (height)));

    EXPECT_TRUE (tavo::test::samePixels (off, box)) << "fallback off draws as the embedded typeface alone";
    EXPECT_FALSE (tavo::test::samePixels (on, box)) << "fallback on draws the glyph, not the box";
    EXPECT_TRUE (tavo::test::samePixels (offAgain, box))
        << "the renderer's glyph cache (keyed by family, style and height) does not hand the box font the stand-in";

    // Keeps the fallback rendering as a screenshot named after the case.
    tavo::test::saveScreenshot (on, juce::String ("fallback-glyph-") + param.name);
}

INSTANTIATE_TEST_SUITE_P (Characters, MissingGlyphTest, ::testing::ValuesIn (missingGlyphCases),
                          tavo::test::CaseName());

//==============================================================================
struct CoveredCase
{
    const char* name;
    // An accessor rather than a typeface, so each case fetches its typeface only when the test
    // runs.
    TypefaceAccessor primary;
};

void PrintTo (const CoveredCase& c, std::ostream* os) { *os << c.name; }

class CoveredTextTest : public ::testing::TestWithParam<CoveredCase> {};

// For text the embedded typeface fully covers, the wrapper must match it exactly. It must have the
// same name and bit-identical metrics, widths, glyphs and offsets. Its style starts with the
// primary's but differs from it.
TEST_P (CoveredTextTest, MeasuresAndLaysOutExactlyAsTheEmbeddedTypeface)
{
    auto primary = GetParam().primary();
    auto wrapped = withSystemFallback (primary);
    ASSERT_NE (wrapped, nullptr);
    ASSERT_NE (wrapped.get(), primary.get());

    EXPECT_EQ (wrapped->getName(), primary->getName());
    EXPECT_TRUE (wrapped->getStyle().startsWith (primary->getStyle()));
    EXPECT_NE (wrapped->getStyle(), primary->getStyle()) << "JUCE's caches of laid-out text tell the two apart by style";
    EXPECT_TRUE (sameBits (wrapped->getAscent(), primary->getAscent()));
    EXPECT_TRUE (sameBits (wrapped->getDescent(), primary->getDescent()));
    EXPECT_TRUE (sameBits (wrapped->getHeightToPointsFactor(), primary->getHeightToPointsFactor()));

    // The samples are mixed letters, digits and punctuation, non-ASCII UTF-8 text, blanks and an
    // empty line. The empty line still gives matching offset arrays.
    for (const auto* sample : { "TAVO Debleed 0.42 dB", "AVATAR Wo To Ty", "Caisse \xc3\xbc \xc3\x9f", "  ", "" })
    {
        const auto line = juce::String::fromUTF8 (sample);
        const auto expected = layoutOf (*primary, line);
        const auto actual = layoutOf (*wrapped, line);

        EXPECT_TRUE (sameBits (wrapped->getStringWidth (line), primary->getStringWidth (line))) << sample;
        EXPECT_EQ (actual.glyphs, expected.glyphs) << sample;
        // Asserted, so the loop below never indexes past either offset array.
        ASSERT_EQ (actual.offsets.size(), expected.offsets.size()) << sample;

        for (int i = 0; i < expected.offsets.size(); ++i)
            EXPECT_TRUE (sameBits (actual.offsets[i], expected.offsets[i])) << sample << " offset " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (EmbeddedTypefaces, CoveredTextTest,
    ::testing::Values (CoveredCase { "MontserratMedium", montserratMediumTypeface },
                       CoveredCase { "MontserratLight", montserratLightTypeface },
                       CoveredCase { "MontserratBold", montserratBoldTypeface },
                       CoveredCase { "JostBlack", jostBlackTypeface }),
    tavo::test::CaseName());

TEST (FallbackTypeface, CoveredRunsAroundAStandInKeepTheEmbeddedLayout)
{
    const auto source = installed ("DejaVu Sans");
    ASSERT_NE (source, nullptr);

    SystemFallbackFonts fallbacks ({ "DejaVu Sans" });
    const auto primary = montserratMediumTypeface();
    FallbackTypeface typeface (primary, fallbacks);

    const juce::String before ("Caisse "), after (juce::String::fromUTF8 (" \xc3\xbc To"));
    const auto noteWidth = source->getStringWidth (text (eighthNote));
    const auto line = before + text (eighthNote) + after;

    const auto layout = layoutOf (typeface, line);
    const auto head = layoutOf (*primary, before);
    const auto tail = layoutOf (*primary, after);

    // One glyph per character, so the note sits at index before.length().
    ASSERT_EQ (layout.glyphs.size(), line.length());
    ASSERT_EQ (layout.offsets.size(), line.length() + 1);

    for (int i = 0; i < before.length(); ++i)
    {
        EXPECT_EQ (layout.glyphs[i], head.glyphs[i]);
        EXPECT_TRUE (sameBits (layout.offsets[i], head.offsets[i])) << i;
    }

    // The text after the note starts where "Caisse " ends in the primary, plus the note's width.
    const auto tailStart = head.offsets.getLast() + noteWidth;
    EXPECT_FLOAT_EQ (layout.offsets[before.length() + 1], tailStart);

    for (int i = 0; i < after.length(); ++i)
    {
        EXPECT_EQ (layout.glyphs[before.length() + 1 + i], tail.glyphs[i]);
        // Offset before.length() + 2 + i is the end of the tail's glyph i. It is that glyph's end
        // within the tail alone, shifted by tailStart.
        EXPECT_FLOAT_EQ (layout.offsets[before.length() + 2 + i], tailStart + tail.offsets[i + 1]) << i;
    }

    // The line's width is the shifted end of the tail.
    EXPECT_FLOAT_EQ (typeface.getStringWidth (line), tailStart + tail.offsets.getLast());
}

// With an empty fallback list, both the unassigned character and the eighth note keep the
// primary's glyphs and width. With this machine's fonts, the unassigned character still gets the
// primary's glyph and renders the same as with fallback off.
TEST (FallbackTypeface, ACharacterNoInstalledFontHasIsLeftToTheEmbeddedTypeface)
{
    const auto primary = montserratMediumTypeface();
    const auto line = "A" + text (unassigned) + text (eighthNote);

    SystemFallbackFonts none ({});
    FallbackTypeface withoutFonts (primary, none);
    const auto expected = layoutOf (*primary, line);

    EXPECT_EQ (layoutOf (withoutFonts, line).glyphs, expected.glyphs);
    EXPECT_TRUE (sameBits (withoutFonts.getStringWidth (line), primary->getStringWidth (line)));

    auto onThisMachine = withSystemFallback (primary);
    EXPECT_EQ (layoutOf (*onThisMachine, text (unassigned)).glyphs, layoutOf (*primary, text (unassigned)).glyphs);

    constexpr float height = 36.0f;
    EXPECT_TRUE (tavo::test::samePixels (tavo::test::renderText (text (unassigned), toFont (montserratMediumOptions (height))),
                                         tavo::test::renderText (text (unassigned), toFont (montserratMediumOptionsNoFallback (height)))))
        << "the embedded typeface's box, as without fallback";
}

//==============================================================================
TEST (SystemFallbackFonts, TakesTheFirstFamilyWithTheCharacterInTheTextsStyle)
{
    ASSERT_NE (installed ("DejaVu Sans"), nullptr);
    ASSERT_NE (installed ("Droid Sans Fallback"), nullptr);

    SystemFallbackFonts fallbacks ({ "No Such Family", "Droid Sans Fallback", "DejaVu Sans" });

    const auto note = fallbacks.typefaceFor (eighthNote, "Medium");
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->getName(), "DejaVu Sans") << "Droid Sans Fallback has no eighth note";
    EXPECT_EQ (note->getStyle(), juce::Font::findAllTypefaceStyles ("DejaVu Sans")[0]) << "the family's regular style";

    const auto boldNote = fallbacks.typefaceFor (eighthNote, "Bold");
    ASSERT_NE (boldNote, nullptr);
    EXPECT_EQ (boldNote->getStyle(), "Bold");

    const auto drum = fallbacks.typefaceFor (drumIdeograph, "Bold");
    ASSERT_NE (drum, nullptr);
    EXPECT_EQ (drum->getName(), "Droid Sans Fallback");

    EXPECT_EQ (fallbacks.typefaceFor (eighthNote, "Medium").get(), note.get()) << "found once, then kept";
    EXPECT_EQ (fallbacks.typefaceFor (unassigned, "Medium"), nullptr);
}

TEST (SystemFallbackFonts, SearchesEveryInstalledFamilyOnThisMachine)
{
    // The list for this machine holds exactly the installed family names: the same count, each one
    // present.
    const auto& families = SystemFallbackFonts::ofThisMachine().getFamilies();
    const auto installedFamilies = juce::Font::findAllTypefaceNames();

    EXPECT_EQ (families.size(), installedFamilies.size());

    for (const auto& family : installedFamilies)
        EXPECT_TRUE (families.contains (family)) << family;

    EXPECT_NE (SystemFallbackFonts::ofThisMachine().typefaceFor (eighthNote, "Medium"), nullptr);
    EXPECT_NE (SystemFallbackFonts::ofThisMachine().typefaceFor (drumIdeograph, "Medium"), nullptr);
}

//==============================================================================
TEST (FallbackTypeface, WrapsNothingTwice)
{
    EXPECT_EQ (withSystemFallback (nullptr), nullptr);

    const auto wrapped = withSystemFallback (montserratLightTypeface());
    EXPECT_EQ (withSystemFallback (wrapped).get(), wrapped.get());
}

//==============================================================================
TEST (FallbackTypefaceDrawing, ATextEditorAndALabelShowTheGlyph)
{
    constexpr float height = 24.0f;
    const auto line = "Caisse " + text (eighthNote) + " " + text (drumIdeograph);

    auto renderEditor = [&] (const FontOptions& options)
    {
        juce::TextEditor editor;
        editor.setSize (260, 40);
        // Fixed colours and no outline leave the drawn text as the only thing that can vary
        // between the two renders.
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
        editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentWhite);
        editor.setFont (options);
        editor.setText (line, false);
        return tavo::test::renderComponent (editor);
    };

    auto renderLabel = [&] (const FontOptions& options)
    {
        juce::Label label ({}, line);
        label.setSize (260, 40);
        label.setColour (juce::Label::textColourId, juce::Colours::black);
        label.setFont (options);
        return tavo::test::renderComponent (label);
    };

    // Wrapping both lambdas in std::function gives the initializer list a single element type.
    for (const auto& render : { std::function<juce::Image (const FontOptions&)> (renderEditor),
                                std::function<juce::Image (const FontOptions&)> (renderLabel) })
    {
        const auto on = render (montserratMediumOptions (height));
        const auto off = render (montserratMediumOptionsNoFallback (height));

        EXPECT_GT (tavo::test::countPixelsNear (on, juce::Colours::black, 60), 100);
        EXPECT_FALSE (tavo::test::samePixels (on, off));
    }

    // Keeps both editor renderings as screenshots for side-by-side inspection.
    tavo::test::saveScreenshot (renderEditor (montserratMediumOptions (height)), "fallback-text-editor");
    tavo::test::saveScreenshot (renderEditor (montserratMediumOptionsNoFallback (height)), "fallback-text-editor-off");
}

} // namespace
