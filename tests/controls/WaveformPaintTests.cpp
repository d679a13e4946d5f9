// What the waveform view draws at the editor's 304 x 224: the plot, its outline, the threshold bar
// and its label, and traces only from a snapshot taken for the current width.

#include "ControlTestSupport.h"
#include "Screenshot.h"
#include "WaveformTestSupport.h"

namespace
{
    using tavo::test::WaveformFixture;

    const juce::Colour plotColour { 0xff231f1f };
    const juce::Colour pink { 0xffd368ad };
    const juce::Colour barColour = plotColour.overlaidWith (pink.withAlpha ((juce::uint8) 230));

    /** Pixels of a region that differ from the plot's own colour. */
    int pixelsOffPlot (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += tavo::test::coloursNear (image.getPixelAt (x, y), plotColour, 3) ? 0 : 1;

        return count;
    }

    int pinkPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        return tavo::test::countPixelsNear (image.getClippedImage (area), pink, 40);
    }
}

//==============================================================================
struct BarCase
{
    std::string name;
    float thresholdDb;
    int firstRow;       // round (y of the level on the scale from 15.5 to 222.5) - 4
};

static void PrintTo (const BarCase& c, std::ostream* os)    { *os << c.name; }

class WaveformThresholdBar : public WaveformFixture,
                             public ::testing::WithParamInterface<BarCase> {};

TEST_P (WaveformThresholdBar, SitsFourRowsAboveTheLevelOnTheScale)
{
    setParameter ("Threshold", GetParam().thresholdDb);
    makeDisplay();
    const auto image = tavo::test::renderComponent (*display);
    const auto row = GetParam().firstRow;

    for (const auto x : { 40, 100, 160 })
    {
        EXPECT_TRUE (tavo::test::coloursNear (image.getPixelAt (x, row), barColour)) << "x " << x;
        EXPECT_TRUE (tavo::test::coloursNear (image.getPixelAt (x, row + 1), barColour)) << "x " << x;
        EXPECT_TRUE (tavo::test::coloursNear (image.getPixelAt (x, row - 1), plotColour)) << "x " << x;
    }
}

// The scale's top is 15.5 and its bottom 1.5 + 221 = 222.5; -20 dB lies 70 % of the way down.
// The default "Threshold" of -24 dB lies a tenth into the lower 30 %: 160.4 + 6.21.
INSTANTIATE_TEST_SUITE_P (Levels, WaveformThresholdBar,
    ::testing::Values (BarCase { "zero_db_at_the_top", 0.0f, 12 },
                       BarCase { "minus_20_db_at_the_knee", -20.0f, 156 },
                       BarCase { "minus_24_db", -24.0f, 163 },
                       BarCase { "minus_60_db_at_the_bottom", -60.0f, 219 }),
    tavo::test::CaseName());

TEST_F (WaveformFixture, DrawsThePlotItsOutlineAndTheLabelToTheRightAboveTheBar)
{
    setParameter ("Threshold", -20.0f);     // bar rows 156..158, label box (196, 140, 92, 24)
    makeDisplay();
    const auto image = tavo::test::renderComponent (*display);
    tavo::test::saveScreenshot (image, "waveform-empty");

    // The 3 px outline runs along the edges, the rounded corners stay clear.
    EXPECT_TRUE (tavo::test::coloursNear (image.getPixelAt (1, 112), pink));
    EXPECT_TRUE (tavo::test::coloursNear (image.getPixelAt (302, 112), pink));
    EXPECT_TRUE (tavo::test::coloursNear (image.getPixelAt (150, 1), pink));
    EXPECT_TRUE (tavo::test::coloursNear (image.getPixelAt (150, 222), pink));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (303, 223).getAlpha(), 0);

    // Inside, with no records yet, the plot's colour alone away from the edge fades.
    EXPECT_EQ (pixelsOffPlot (image, { 30, 20, 150, 120 }), 0);

    // "THRESHOLD" in the box's top right, nothing pink to its left in the same rows.
    EXPECT_GT (pinkPixels (image, { 196, 140, 92, 16 }), 60);
    EXPECT_EQ (pinkPixels (image, { 20, 140, 150, 16 }), 0);
}

TEST_F (WaveformFixture, AfterAWidthChangeTracesWaitForTheNextFrameAndAHeightChangeKeepsThem)
{
    processor->setGraphSpd (100.0f);    // 4,800 samples over the 297 columns
    setParameter ("Threshold", 0.0f);
    makeDisplay();
    push (3600, inputRecord (0.5f));
    frameAfter (0.0);

    for (int i = 0; i < 4; ++i)
    {
        push (2400, inputRecord (0.5f));
        frameAfter (50.0);
    }

    const juce::Rectangle<int> traceArea { 30, 20, 150, 150 };
    EXPECT_GT (pixelsOffPlot (tavo::test::renderComponent (*display), traceArea), 5000);

    display->setSize (250, 224);
    EXPECT_EQ (pixelsOffPlot (tavo::test::renderComponent (*display), traceArea), 0);

    push (2400, inputRecord (0.5f));
    frameAfter (50.0);
    EXPECT_GT (pixelsOffPlot (tavo::test::renderComponent (*display), traceArea), 5000);

    display->setSize (250, 200);
    EXPECT_GT (pixelsOffPlot (tavo::test::renderComponent (*display), traceArea), 5000);
}
