#include "editor/PrescaledBackground.h"

#include "BinaryData.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

struct ScaleCase
{
    const char* name;
    float scale;
    juce::Rectangle<int> area;
    juce::Rectangle<int> clip;      // a partial repaint, as a waveform frame asks for

    // JUCE's resampler starts its steps where the clip or the area starts, so a direct draw of
    // part of the window, or of the window at another offset, differs from a whole one by up to
    // two levels; the copy is always the whole draw at the window's origin.
    int allowedDifference;
};

class PrescaledBackgroundDraws : public ::testing::TestWithParam<ScaleCase> {};

juce::Image render (const ScaleCase& c, const std::function<void (juce::Graphics&)>& draw)
{
    const auto size = c.area.getBottomRight() + juce::Point<int> (8, 8);
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) size.x * c.scale),
                       juce::roundToInt ((float) size.y * c.scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (c.scale));
    g.reduceClipRegion (c.clip);
    draw (g);
    return image;
}

TEST_P (PrescaledBackgroundDraws, TheSamePixelsAsTheDirectDraw)
{
    const auto& c = GetParam();
    const auto picture = juce::ImageCache::getFromMemory (BinaryData::TAVO_BGA_png, BinaryData::TAVO_BGA_pngSize);
    ASSERT_TRUE (picture.isValid());

    PrescaledBackground background;
    background.setImage (picture);

    const auto direct = render (c, [&] (juce::Graphics& g) { background.drawDirectly (g, c.area); });

    // Twice: the first draw makes the scaled copy, the second only copies it.
    for (int round = 0; round < 2; ++round)
    {
        const auto cached = render (c, [&] (juce::Graphics& g) { background.draw (g, c.area); });
        const juce::Image::BitmapData a (direct, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (cached, juce::Image::BitmapData::readOnly);
        int largest = 0;

        for (int y = 0; y < direct.getHeight(); ++y)
            for (int x = 0; x < direct.getWidth(); ++x)
            {
                const auto pa = a.getPixelColour (x, y), pb = b.getPixelColour (x, y);
                const auto d = std::max ({ std::abs (pa.getRed() - pb.getRed()), std::abs (pa.getGreen() - pb.getGreen()),
                                           std::abs (pa.getBlue() - pb.getBlue()), std::abs (pa.getAlpha() - pb.getAlpha()) });
                largest = std::max (largest, d);
            }

        EXPECT_LE (largest, c.allowedDifference) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P (Scales, PrescaledBackgroundDraws,
    ::testing::Values (ScaleCase { "WholeWindow", 1.0f, { 0, 0, 880, 416 }, { 0, 0, 880, 416 }, 0 },
                       ScaleCase { "WaveformFrameOnly", 1.0f, { 0, 0, 880, 416 }, { 432, 144, 304, 224 }, 2 },
                       ScaleCase { "OffsetArea", 1.0f, { 5, 3, 880, 416 }, { 0, 0, 900, 430 }, 2 },
                       ScaleCase { "DenseScreen", 2.0f, { 0, 0, 880, 416 }, { 400, 100, 200, 200 }, 0 },
                       ScaleCase { "FractionalScale", 1.5f, { 0, 0, 880, 416 }, { 0, 0, 880, 416 }, 0 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

} // namespace
