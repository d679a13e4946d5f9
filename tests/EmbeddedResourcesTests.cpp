/*
 * Checks the resources compiled into BinaryData against the files they were built from. It pins
 * the factory presets' byte sizes, XML header, root tag, parameter count and order, and line
 * endings. It also checks lookup of unknown, null and empty names, each image's decoded size and
 * corner alpha, and that each font loads as a typeface with its family and style. The two helpers
 * are shared by the preset tests. Every lookup uses the resource's symbol name, such as
 * "Default_zor", never its original file name.
 */
#include <gtest/gtest.h>

#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>

#include <array>

namespace
{

// On a missing name this returns an empty string, so a test built on it fails its content checks
// instead of dereferencing null. The decode is bounded by the size the lookup reports.
juce::String resourceText (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    return data == nullptr ? juce::String() : juce::String::fromUTF8 (data, size);
}

// Collects the id attribute of each direct PARAM child in document order. Children with other
// tags, such as LEARN_PROFILE, are skipped, and a PARAM without an id adds an empty string.
juce::StringArray paramIdsInOrder (const juce::XmlElement& root)
{
    juce::StringArray ids;

    for (auto* child : root.getChildWithTagNameIterator ("PARAM"))
        ids.add (child->getStringAttribute ("id"));

    return ids;
}

//==============================================================================
TEST (EmbeddedResources, FactoryPresetsHaveTheirShippedSizesAndRoot)
{
    struct Expected { const char* name; int size; };

    // The sizes are exact byte counts, so any edit to a preset, even to its line endings, fails
    // here.
    constexpr std::array<Expected, 10> presets {{
        { "Default_zor", 600 },              { "Kick_Natural_Decay_zor", 991 },
        { "Kick_Starting_Point_zor", 952 },  { "Kick_Super_Tight_zor", 991 },
        { "Snare_Natural_Decay_zor", 984 },  { "Snare_Starting_Point_zor", 952 },
        { "Snare_Super_Tight_zor", 991 },    { "Toms_Natural_Decay_zor", 978 },
        { "Toms_Starting_Point_zor", 952 },  { "Toms_Super_Tight_zor", 979 },
    }};

    for (const auto& preset : presets)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (preset.name, size);

        // ASSERT ends the test at the first missing preset, because the lines below would read
        // through a null pointer.
        ASSERT_NE (data, nullptr) << preset.name;
        EXPECT_EQ (size, preset.size) << preset.name;

        const auto text = juce::String::fromUTF8 (data, size);
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << preset.name;

        // parseXML gives null for malformed text, which the next assertion reports with the
        // preset's name.
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr) << preset.name;
        EXPECT_TRUE (xml->hasTagName ("TAVOParams")) << preset.name;
        // Fourteen PARAM children; the learn profile some presets carry is not counted.
        EXPECT_EQ (paramIdsInOrder (*xml).size(), 14) << preset.name;
    }
}

TEST (EmbeddedResources, DefaultPresetHasLineFeedsBypassFirstAndNoProfile)
{
    const auto text = resourceText ("Default_zor");

    // This preset uses bare LF throughout, starts with Bypass, ends with AdvancedPanelVisible and
    // has no learn profile block. The other presets differ on all three points.
    EXPECT_FALSE (text.containsChar ('\r'));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<TAVOParams>\n"
                                  "  <PARAM id=\"Bypass\" value=\"0.0\"/>\n"));
    EXPECT_TRUE (text.endsWith ("  <PARAM id=\"AdvancedPanelVisible\" value=\"0.0\"/>\n</TAVOParams>\n"));
    EXPECT_FALSE (text.contains ("LEARN_PROFILE"));
}

TEST (EmbeddedResources, OtherPresetsUseCrLfAndCarryAnEmptyProfile)
{
    const auto text = resourceText ("Kick_Natural_Decay_zor");
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (paramIdsInOrder (*xml),
               juce::StringArray ({ "In", "Out", "Threshold", "Tail", "Reduction", "Debleed", "Hold", "Mode",
                                    "Mixing", "ScHpfFreq", "ScLpfFreq", "ScTransientDesigner",
                                    "AdvancedPanelVisible", "Bypass" }));

    // Once every CRLF pair is removed no LF remains, so every line break in this preset is CRLF.
    EXPECT_EQ (text.replace ("\r\n", "").containsChar ('\n'), false);
    EXPECT_TRUE (text.contains ("  <PARAM id=\"Tail\" value=\"499.9999694824219\"/>\r\n"));
    EXPECT_TRUE (text.contains ("  <PARAM id=\"Hold\" value=\"221.8507995605469\"/>\r\n"));
    EXPECT_TRUE (text.contains ("  <LEARN_PROFILE mode=\"0\" hits=\"0\" valid=\"0\">\r\n"
                                "    <LOW count=\"0\" mean=\"0.0\" m2=\"0.0\"/>\r\n"));
    EXPECT_TRUE (text.endsWith ("  </LEARN_PROFILE>\r\n</TAVOParams>\r\n"));

    auto* profile = xml->getChildByName ("LEARN_PROFILE");
    ASSERT_NE (profile, nullptr);
    // The profile must be the last child element, after all fourteen PARAMs.
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1), profile);
    EXPECT_EQ (profile->getNumChildElements(), 6);
}

TEST (EmbeddedResources, StartingPointPresetsEndTheTransientLineWithLineFeedAlone)
{
    for (auto* name : { "Kick_Starting_Point_zor", "Snare_Starting_Point_zor", "Toms_Starting_Point_zor" })
    {
        const auto text = resourceText (name);
        // In these three presets exactly one line, ScTransientDesigner, ends in a bare LF; the
        // line after it still ends in CRLF.
        EXPECT_TRUE (text.contains ("  <PARAM id=\"ScTransientDesigner\" value=\"100.0\"/>\n"
                                    "  <PARAM id=\"AdvancedPanelVisible\" value=\"0.0\"/>\r\n")) << name;
        // Once CRLF pairs are removed, the first and last bare LF share an index. The check above
        // guarantees one exists, so there is exactly one.
        EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), text.replace ("\r\n", "").lastIndexOfChar ('\n')) << name;
    }
}

TEST (EmbeddedResources, LookupIsByResourceNameOnly)
{
    // size starts at 42 so a miss visibly resets it to 0. "Default.zor" is the original file name,
    // not a resource name, and must not match.
    int size = 42;
    EXPECT_EQ (BinaryData::getNamedResource ("Default.zor", size), nullptr);
    EXPECT_EQ (size, 0);

    size = 42;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);

    size = 42;
    EXPECT_EQ (BinaryData::getNamedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);

    // Twenty resources: ten presets, six images and four fonts.
    EXPECT_EQ (BinaryData::namedResourceListSize, 20);
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("Kick_Natural_Decay_zor"), "Kick Natural Decay.zor");
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("TAVO_GRID_png"), "TAVO GRID.png");
}

TEST (EmbeddedResources, ImagesDecodeAtTheirSizesWithTransparentCorners)
{
    struct Expected { const char* name; int width, height; bool transparentCorners; };

    constexpr std::array<Expected, 6> images {{
        { "TAVO_GRID_png",         2248, 1152, false },
        { "TAVO_BGA_png",          1760,  832, false },
        { "TAVO_KNOB_BLUE_png",     128,  128, true },
        { "TAVO_KNOB_PINK_png",     256,  256, true },
        { "TAVO_KNOB_WHITE_png",    128,  128, true },
        { "TAVO_SLIDER_WHITE_png",   80,   80, true },
    }};

    for (const auto& expected : images)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (expected.name, size);
        ASSERT_NE (data, nullptr) << expected.name;

        // loadFrom picks the decoder from the data itself, so no format is named here.
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid()) << expected.name;
        EXPECT_EQ (image.getWidth(), expected.width) << expected.name;
        EXPECT_EQ (image.getHeight(), expected.height) << expected.name;
        EXPECT_TRUE (image.hasAlphaChannel()) << expected.name;

        // w and h are the last column and row, e.g. 127 for a 128-pixel knob.
        const auto w = image.getWidth() - 1, h = image.getHeight() - 1;

        for (const auto corner : { juce::Point<int> (0, 0), { w, 0 }, { 0, h }, { w, h } })
        {
            const auto alpha = image.getPixelAt (corner.x, corner.y).getAlpha();

            // The knobs and the slider must be fully transparent at every corner. The grid and
            // background images carry an alpha channel too, but are opaque there.
            if (expected.transparentCorners)
                EXPECT_EQ (alpha, 0) << expected.name;
            else
                EXPECT_EQ (alpha, 255) << expected.name;
        }
    }
}

TEST (EmbeddedResources, FontsLoadAsTypefacesWithTheirNames)
{
    struct Expected { const char* name; int size; const char* family; const char* style; };

    constexpr std::array<Expected, 4> fonts {{
        { "JostBlack_ttf",           61692, "Jost",       "Black" },
        { "MontserratBold_ttf",     335788, "Montserrat", "Bold" },
        { "MontserratLight_ttf",    330888, "Montserrat", "Light" },
        { "MontserratMedium_ttf",   330872, "Montserrat", "Medium" },
    }};

    for (const auto& expected : fonts)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (expected.name, size);
        ASSERT_NE (data, nullptr) << expected.name;
        EXPECT_EQ (size, expected.size) << expected.name;

        // The typeface is built from the font bytes in memory, so its name and style come from the
        // font's own data, not from the resource name.
        const auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr) << expected.name;
        EXPECT_EQ (typeface->getName(), expected.family) << expected.name;
        EXPECT_EQ (typeface->getStyle(), expected.style) << expected.name;
    }
}

} // namespace
