// The column drawing of the waveform view against the general path drawing it replaces: the same
// history, painted both ways at the editor's 304 x 224, must look the same.

#include "ControlTestSupport.h"
#include "Screenshot.h"
#include "WaveformTestSupport.h"

#include <cmath>

namespace
{
    using tavo::test::WaveformFixture;

    struct LookCase
    {
        std::string name;
        bool drums;             // a decaying hit every 250 ms, else a steady tone with a little noise
        float thickness;        // "W THICK"
        float rounding;         // "W ROUND"
        float thresholdDb;
    };

    void PrintTo (const LookCase& c, std::ostream* os)    { *os << c.name; }

    struct Difference
    {
        double mean = 0.0;      // per channel, in levels of 255
        int differing = 0;      // pixels with a channel more than `tolerance` apart
        int largest = 0;
    };

    constexpr int tolerance = 24;

    Difference compare (const juce::Image& a, const juce::Image& b)
    {
        Difference d;
        long total = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                const auto channels = { std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                        std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) };
                const auto worst = std::max (channels);

                for (const auto c : channels)
                    total += c;

                d.largest = std::max (d.largest, worst);
                d.differing += worst > tolerance ? 1 : 0;
            }

        d.mean = (double) total / (4.0 * a.getWidth() * a.getHeight());
        return d;
    }
}

class WaveformLook : public WaveformFixture,
                     public ::testing::WithParamInterface<LookCase> {};

TEST_P (WaveformLook, TheColumnDrawingMatchesThePathDrawing)
{
    const auto& c = GetParam();
    setParameter ("Mode", 1.0f);        // Kick: the detector line is drawn
    setParameter ("Threshold", c.thresholdDb);
    processor->setWThick (c.thickness);
    processor->setWRound (c.rounding);
    makeDisplay();

    juce::Random random (5);

    // Six seconds of records, a frame of 1/60 s at a time, so the view is full and scrolling.
    for (int frame = 0; frame < 360; ++frame)
    {
        std::vector<DisplayRecord> records (800);

        for (int i = 0; i < 800; ++i)
        {
            const auto t = (double) (frame * 800 + i) / 48000.0;
            const auto noise = 0.02 * (random.nextDouble() * 2.0 - 1.0);
            float input, detector;

            if (c.drums)
            {
                const auto since = std::fmod (t, 0.25);
                const auto envelope = std::exp (-since * 20.0);
                input = (float) (0.8 * envelope * std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * since) + noise);
                detector = (float) (0.6 * envelope);
            }
            else
            {
                input = (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.7 * t) + noise);
                detector = (float) (0.2 + 0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.4 * t));
            }

            records[(size_t) i] = fullRecord (input, detector);
        }

        pushDisplayRecords (processor->displayFifo, records.data(), 800);
        frameAfter (1000.0 / 60.0);
    }

    const auto columns = tavo::test::renderComponent (*display);
    display->setPathDrawing (true);
    const auto paths = tavo::test::renderComponent (*display);

    tavo::test::saveScreenshot (columns, "waveform-look-" + c.name + "-columns");
    tavo::test::saveScreenshot (paths, "waveform-look-" + c.name + "-paths");

    display->setPathDrawing (false);
    const auto d = compare (columns, paths);
    RecordProperty ("mean", std::to_string (d.mean));
    RecordProperty ("differing", d.differing);
    EXPECT_LT (d.mean, 1.0) << "mean difference per channel";
    EXPECT_LT (d.differing, 304 * 224 / 1000) << "pixels more than " << tolerance << " levels apart; largest " << d.largest;
}

INSTANTIATE_TEST_SUITE_P (Histories, WaveformLook,
    ::testing::Values (LookCase { "drums_thick_round", true, 3.0f, 100.0f, -24.0f },
                       LookCase { "drums_thin_sharp", true, 1.0f, 0.0f, -10.0f },
                       LookCase { "drums_thickest", true, 10.0f, 50.0f, -40.0f },
                       LookCase { "steady_thick", false, 3.0f, 100.0f, -24.0f },
                       LookCase { "steady_thin", false, 1.0f, 0.0f, -6.0f },
                       // the threshold in the round corners, at the scale's top and bottom
                       LookCase { "threshold_top", true, 3.0f, 100.0f, 0.0f },
                       LookCase { "threshold_bottom", false, 3.0f, 100.0f, -60.0f }),
    tavo::test::CaseName());
