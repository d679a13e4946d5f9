// The waveform view's plot image kept from paint to paint: a picture moved by whole pixels, with
// only its newest columns drawn again, must look like the same scene drawn whole.

#include "controls/waveform/ScrollingPlotImage.h"
#include "controls/waveform/WaveformTracer.h"

#include "ControlTestSupport.h"
#include "Screenshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // The editor's view: 304 x 224, so 297 columns over 297 pixels of data.
    constexpr int columns = 297;
    constexpr float dataWidth = 297.0f;
    constexpr float columnWidth = dataWidth / (float) (columns - 1);
    constexpr float bottom = 222.5f;
    const float gap = std::numeric_limits<float>::quiet_NaN();

    /** A stream of columns that never changes once written: levels in dB with a gap now and then. */
    float inputAt (int64_t column)
    {
        if (column < 0 || column % 53 < 3)
            return gap;

        // A slow swell with a jagged edge, so that each column's neighbours shape its curve.
        return -28.0f + 22.0f * (float) std::sin ((double) column * 0.11) * (float) std::cos ((double) column * 0.023)
             + 1.5f * (float) (column * 7919 % 13 - 6);
    }

    float detectorAt (int64_t column)
    {
        return column < 0 ? gap : -40.0f + 18.0f * (float) std::sin ((double) column * 0.07 + 1.0)
                                         + 2.0f * (float) (column * 104729 % 7 - 3);
    }

    struct Look
    {
        bool detector = true;
        float thickness = 3.0f;
        int aboveRows = 80;
        float inputAlpha = 1.0f;
    };

    /** The view's values and scene at a scroll position of `at` columns since the ring was built. */
    class Stream
    {
    public:
        explicit Stream (Look l) : look (l) {}

        const WaveformRaster::Scene& sceneAt (double at, ScrollingPlotImage::Position& position)
        {
            const auto written = (int64_t) std::floor (at);
            position = { 1, written, (float) (at - (double) written), true };

            input.resize (columns);
            detector.resize (columns);

            for (int i = 0; i < columns; ++i)
            {
                const auto column = written - columns + i;
                input[(size_t) i] = inputAt (column);
                detector[(size_t) i] = detectorAt (column);
            }

            tracer.smooth (input, content.inputSmoothing);
            tracer.smooth (detector, content.detectorSmoothing);

            const juce::Colour area (0xff4f6b74);
            scene.area = { 3, 7, columns, 216 };
            scene.layout = { columnWidth, ScrollingPlotImage::scrollOffsetFor (position, columnWidth), bottom };
            scene.background = juce::Colour (0xff231f1f);
            scene.input = &input;
            scene.fillAbove = area.withAlpha (look.inputAlpha * 0.92f);
            scene.fill = area.withAlpha (look.inputAlpha * 0.5f);
            scene.inputLine = juce::Colour (0xff1b1b1b).withAlpha (look.inputAlpha);
            scene.aboveRows = look.aboveRows;
            scene.fillRows = 228;
            scene.lineRows = 216;
            scene.detector = look.detector ? &detector : nullptr;
            scene.detectorLine = juce::Colour (0xffcecdc9);
            scene.detectorThickness = look.thickness;
            scene.fade = 8.0f;
            scene.right = 300.5f;
            scene.fadeBottom = bottom;
            return scene;
        }

        Look look;
        ScrollingPlotImage::Content content { 0.18f, 0.37f, true };

    private:
        WaveformTracer tracer;
        std::vector<float> input, detector;
        WaveformRaster::Scene scene;
    };

    struct Difference
    {
        int largest = 0;
        int column = -1, row = -1;
    };

    /** The largest channel difference from the given column on. */
    Difference compare (const juce::Image& a, const juce::Image& b, int fromColumn)
    {
        Difference d;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = fromColumn; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const auto worst = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                               std::abs (p.getBlue() - q.getBlue()) });

                if (worst > d.largest)
                    d = { worst, x, y };
            }

        return d;
    }

    juce::Image copyOf (const juce::Image& image)
    {
        return image.createCopy();
    }
}

TEST (ScrollingPlotImage, TheScrollOffsetIsTheNearestWholePixelStepOfTheScroll)
{
    // Column width 297/296: the picture has moved (written + fraction) x width pixels, rounded.
    struct Case { int64_t written; float fraction; float expected; };

    for (const auto c : { Case { 0, 0.3f, 0.0f }, Case { 0, 0.6f, 1.0f }, Case { 1, 0.0f, 1.0f - columnWidth },
                          Case { 296, 0.0f, 0.0f }, Case { 1000, 0.5f, 1004.0f - 1000.0f * columnWidth } })
    {
        const ScrollingPlotImage::Position position { 7, c.written, c.fraction, true };
        const auto offset = ScrollingPlotImage::scrollOffsetFor (position, columnWidth);
        EXPECT_NEAR (offset, c.expected, 1.0e-3f) << c.written << " + " << c.fraction;
        EXPECT_LE (std::abs (offset - c.fraction * columnWidth), 0.5f + 1.0e-4f);
    }

    // Without a snapshot the offset is the exact one.
    EXPECT_FLOAT_EQ (ScrollingPlotImage::scrollOffsetFor ({ 7, 1000, 0.25f, false }, columnWidth), 0.25f * columnWidth);
}

struct ScrollCase
{
    std::string name;
    Look look;
    std::vector<double> steps;      // columns moved per frame, in turn
};

void PrintTo (const ScrollCase& c, std::ostream* os)    { *os << c.name; }

class ScrollingPlot : public ::testing::TestWithParam<ScrollCase> {};

TEST_P (ScrollingPlot, MovedPicturesMatchTheSceneDrawnWhole)
{
    const auto& c = GetParam();
    Stream stream (c.look);
    ScrollingPlotImage moving;
    ScrollingPlotImage::Position position;
    auto at = 350.3;

    for (int frame = 0; frame < 400; ++frame)
    {
        at += c.steps[(size_t) frame % c.steps.size()];
        moving.render (stream.sceneAt (at, position), position, stream.content);
    }

    const auto moved = copyOf (moving.render (stream.sceneAt (at, position), position, stream.content));
    ScrollingPlotImage fresh;
    const auto whole = copyOf (fresh.render (stream.sceneAt (at, position), position, stream.content));

    tavo::test::saveScreenshot (moved, "scrolling-plot-" + c.name + "-moved");
    tavo::test::saveScreenshot (whole, "scrolling-plot-" + c.name + "-whole");

    // Only the leftmost columns, under the left edge's fade, may keep the curve that ran on
    // before the oldest column (as far as the line reaches); everything else matches to a
    // rounding step.
    const auto rest = compare (moved, whole, (int) std::ceil (0.5f * c.look.thickness) + 2);
    EXPECT_LE (rest.largest, 2) << "at column " << rest.column << ", row " << rest.row;
}

INSTANTIATE_TEST_SUITE_P (Scrolls, ScrollingPlot,
    ::testing::Values (ScrollCase { "about_a_pixel_a_frame", {}, { 1.0 } },
                       ScrollCase { "uneven_steps", {}, { 0.0, 0.3, 1.7, 0.0, 2.6, 0.45 } },
                       ScrollCase { "jumps", {}, { 9.0, 0.2, 31.0 } },
                       ScrollCase { "thickest_line", { true, 10.0f, 40, 1.0f }, { 1.3, 0.8 } },
                       ScrollCase { "input_only", { false, 1.0f, 200, 1.0f }, { 0.9 } },
                       ScrollCase { "slow", { true, 2.0f, 120, 1.0f }, { 0.1, 0.05, 0.2 } }),
    tavo::test::CaseName());

TEST (ScrollingPlotImage, AFrameDrawsOnlyTheColumnsThatScrolledInAndTheLastPoints)
{
    Stream stream ({});
    ScrollingPlotImage image;
    ScrollingPlotImage::Position position;
    auto at = 500.0;

    image.render (stream.sceneAt (at, position), position, stream.content);
    EXPECT_EQ (image.getLastFirstDrawnColumn(), 0);

    // Nothing moved: nothing is drawn.
    image.render (stream.sceneAt (at, position), position, stream.content);
    EXPECT_EQ (image.getLastFirstDrawnColumn(), columns);

    // Two columns on: only the right end is drawn, the few columns of the last points and the
    // two new ones with the reach of the 3 px line.
    at += 2.0;
    image.render (stream.sceneAt (at, position), position, stream.content);
    EXPECT_GE (image.getLastFirstDrawnColumn(), columns - 12);
    EXPECT_LT (image.getLastFirstDrawnColumn(), columns - 2);
}

TEST (ScrollingPlotImage, ALookChangeOrARebuiltRingDrawsTheWholeArea)
{
    using Position = ScrollingPlotImage::Position;

    struct Change
    {
        const char* name;
        std::function<void (Stream&)> look;
        std::function<void (Position&)> position;
    };

    const auto same = [] (auto&) {};
    const Change changes[] {
        { "threshold", [] (Stream& s) { s.look.aboveRows += 1; }, same },
        { "fading in", [] (Stream& s) { s.look.inputAlpha = 0.8f; }, same },
        { "line thickness", [] (Stream& s) { s.look.thickness = 4.0f; }, same },
        { "detector hidden", [] (Stream& s) { s.look.detector = false; }, same },
        { "smoothing", [] (Stream& s) { s.content.detectorSmoothing = 0.46f; }, same },
        { "rebuilt ring", same, [] (Position& p) { ++p.generation; } },
        { "not from a snapshot", same, [] (Position& p) { p.valid = false; } },
        { "moved back", same, [] (Position& p) { p.columnsWritten -= 2; } },
    };

    for (const auto& change : changes)
    {
        Stream stream ({});
        ScrollingPlotImage image;
        Position position;
        image.render (stream.sceneAt (600.0, position), position, stream.content);

        // One column on, with the change.
        change.look (stream);
        const auto& scene = stream.sceneAt (601.0, position);
        change.position (position);

        image.render (scene, position, stream.content);
        EXPECT_EQ (image.getLastFirstDrawnColumn(), 0) << change.name;
    }
}

TEST (ScrollingPlotImage, TheEdgeFadesStayInPlaceWhileThePictureMoves)
{
    // A flat line across the view: every column of the picture is the same (but the first, where
    // the line starts), so a picture moved under the fades must look as it did.
    Stream stream ({});
    ScrollingPlotImage image;
    ScrollingPlotImage::Position position;

    auto scene = stream.sceneAt (400.0, position);
    const std::vector<float> flat ((size_t) columns, -20.0f);
    scene.input = &flat;
    scene.detector = nullptr;

    const auto first = copyOf (image.render (scene, position, stream.content));

    for (int step = 1; step <= 30; ++step)
    {
        position.columnsWritten += 1;
        scene.layout.scrollOffset = ScrollingPlotImage::scrollOffsetFor (position, columnWidth);
        image.render (scene, position, stream.content);
    }

    const auto later = copyOf (image.render (scene, position, stream.content));
    const auto d = compare (first, later, 2);
    EXPECT_LE (d.largest, 2) << "at column " << d.column << ", row " << d.row;

    // The left fade darkens the first columns towards the plot colour.
    const auto plot = juce::Colour (0xff231f1f);
    const auto edge = later.getPixelAt (0, 216 - 30);
    const auto inside = later.getPixelAt (150, 216 - 30);
    EXPECT_LT (std::abs (edge.getBlue() - plot.getBlue()), std::abs (inside.getBlue() - plot.getBlue()));
}

TEST (EdgeFadeLayer, ASceneWithoutFadesLaysNothingWhateverTheLastOneHad)
{
    Stream stream ({});
    ScrollingPlotImage::Position position;
    auto scene = stream.sceneAt (400.0, position);

    std::vector<juce::uint8> row ((size_t) scene.area.getWidth() * 3, 200);
    const auto untouched = row;
    const auto middleRow = scene.area.getHeight() / 2;

    EdgeFadeLayer fades;
    fades.prepare (scene);
    fades.layOver (row.data(), middleRow, 0, scene.area.getWidth());
    EXPECT_NE (row, untouched) << "the fades darken the row's ends";

    row = untouched;
    scene.fades = false;
    fades.prepare (scene);
    fades.layOver (row.data(), middleRow, 0, scene.area.getWidth());
    EXPECT_EQ (row, untouched);
    EXPECT_TRUE (fades.getColumns().empty());
}
