// The waveform view with a backdrop: it is opaque, paints what lies behind it itself and, at a
// scale of 1, composes its whole picture into one image. That picture must look like the view
// drawn by the graphics context over the same backdrop.

#include "ControlTestSupport.h"
#include "Screenshot.h"
#include "WaveformTestSupport.h"

#include <cmath>

namespace
{
    using tavo::test::WaveformFixture;

    const juce::Colour behind { 0xff3a4650 };

    void paintBehind (juce::Graphics& g)
    {
        // As a window draws its own picture behind the view: from the window's origin. Stripes,
        // so that a misplaced backdrop shows.
        g.setOrigin ({ -40, -20 });
        g.fillAll (behind);
        g.setColour (juce::Colour (0xff7c6a58));

        for (int x = 40; x < 360; x += 8)
            g.fillRect (x, 20, 3, 240);
    }

    struct Difference
    {
        int differing = 0;      // pixels with a channel more than 24 levels apart
        int largest = 0;
        double mean = 0.0;
    };

    Difference compare (const juce::Image& a, const juce::Image& b)
    {
        Difference d;
        long total = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const auto worst = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                               std::abs (p.getBlue() - q.getBlue()) });
                total += worst;
                d.largest = std::max (d.largest, worst);
                d.differing += worst > 24 ? 1 : 0;
            }

        d.mean = (double) total / (double) (a.getWidth() * a.getHeight());
        return d;
    }

    /** The view drawn by the context over the backdrop, without a backdrop of its own. */
    juce::Image drawnOverBackdrop (WaveformDisplay& display)
    {
        display.setBackdrop (nullptr);
        juce::Image image (juce::Image::ARGB, display.getWidth(), display.getHeight(), true);
        juce::Graphics g (image);

        {
            const juce::Graphics::ScopedSaveState state (g);
            paintBehind (g);
        }

        display.paintEntireComponent (g, true);
        return image;
    }
}

class WaveformComposed : public WaveformFixture,
                         public ::testing::WithParamInterface<float> {};

TEST_P (WaveformComposed, LooksLikeTheViewDrawnOverTheSameBackdrop)
{
    setParameter ("Mode", 1.0f);
    setParameter ("Threshold", GetParam());
    processor->setWThick (3.0f);
    makeDisplay();

    // Three seconds of drum hits, a frame at a time.
    for (int frame = 0; frame < 180; ++frame)
    {
        std::vector<DisplayRecord> records (800);

        for (int i = 0; i < 800; ++i)
        {
            const auto since = std::fmod ((double) (frame * 800 + i) / 48000.0, 0.3);
            const auto envelope = std::exp (-since * 18.0);
            records[(size_t) i] = fullRecord ((float) (0.9 * envelope * std::sin (2.0 * juce::MathConstants<double>::pi * 70.0 * since)),
                                              (float) (0.7 * envelope));
        }

        pushDisplayRecords (processor->displayFifo, records.data(), 800);
        frameAfter (1000.0 / 60.0);
    }

    display->setBackdrop (paintBehind);
    EXPECT_TRUE (display->isOpaque());
    const auto composed = tavo::test::renderComponent (*display);
    const auto drawn = drawnOverBackdrop (*display);
    EXPECT_FALSE (display->isOpaque());

    const auto name = "waveform-composed-" + juce::String (juce::roundToInt (-GetParam())) + "db";
    tavo::test::saveScreenshot (composed, name);
    tavo::test::saveScreenshot (drawn, name + "-drawn");

    // Only pixels that the outline's round corners cover in part may differ noticeably: a few
    // per corner.
    const auto d = compare (composed, drawn);
    EXPECT_LT (d.mean, 0.5);
    EXPECT_LE (d.differing, 24) << "largest " << d.largest;

    // The backdrop shows outside the rounded outline.
    EXPECT_EQ (composed.getPixelAt (0, 0), drawn.getPixelAt (0, 0));
    EXPECT_EQ (composed.getPixelAt (303, 223), drawn.getPixelAt (303, 223));
}

// The label reaches above the plot at 0 dB, lies mid-way at -24 dB and near the bottom at -60 dB.
INSTANTIATE_TEST_SUITE_P (Thresholds, WaveformComposed, ::testing::Values (0.0f, -24.0f, -60.0f));

TEST_F (WaveformFixture, AScaledViewWithABackdropPaintsTheBackdropThenItsDrawing)
{
    makeDisplay();
    display->setBackdrop ([] (juce::Graphics& g) { g.fillAll (behind); });

    // At twice the size the view draws with the context, over its backdrop.
    const auto image = tavo::test::renderComponent (*display, 2.0f);
    ASSERT_EQ (image.getWidth(), 608);
    EXPECT_EQ (image.getPixelAt (0, 0), behind);
    EXPECT_EQ (image.getPixelAt (607, 447), behind);

    // The plot and its outline are drawn over it, as at a scale of 1.
    const auto atOne = tavo::test::renderComponent (*display);
    EXPECT_TRUE (tavo::test::coloursNear (image.getPixelAt (300, 200), atOne.getPixelAt (150, 100)));
    EXPECT_TRUE (tavo::test::coloursNear (image.getPixelAt (3, 224), atOne.getPixelAt (1, 112)));
}

TEST_F (WaveformFixture, ABackdropChangeIsShownAtTheNextPaint)
{
    makeDisplay();
    display->setBackdrop ([] (juce::Graphics& g) { g.fillAll (juce::Colours::red); });
    EXPECT_EQ (tavo::test::renderComponent (*display).getPixelAt (0, 0), juce::Colours::red);

    display->setBackdrop ([] (juce::Graphics& g) { g.fillAll (juce::Colours::blue); });
    EXPECT_EQ (tavo::test::renderComponent (*display).getPixelAt (0, 0), juce::Colours::blue);
}
