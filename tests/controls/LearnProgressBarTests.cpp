/*
 * Renders LearnProgressBar at chosen progress values and reads the pixels back. A fresh bar is
 * built for each render, so the tests share no state. They check that progress starts at zero and
 * that half fills the left half of the track. They check that the tested values at or below a
 * thousandth, including a negative one, leave only the track. They also check that values of one
 * or more hide the track entirely and that the rounded ends keep the corner pixels transparent.
 */
#include "controls/widgets/LearnProgressBar.h"

#include "Screenshot.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour track { 0xff2d2d2d };
    const juce::Colour fill { 0xffd368ac };

    juce::Image paintBar (float progress, int width = 64, int height = 32)
    {
        LearnProgressBar bar;
        bar.setSize (width, height);
        bar.progress = progress;
        return tavo::test::renderComponent (bar);
    }

    int countPixelsOf (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y) == colour ? 1 : 0;

        return count;
    }

    /** Pixels with a noticeable pink share: red well above green. */
    int countPinkish (const juce::Image& image)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Red minus green above 4 skips the grey track, where 0x2d minus 0x2d is 0. It
                // catches the fill, whose red exceeds its green by 0x6b, and any edge pixel
                // blended with it.
                count += (int) p.getRed() - (int) p.getGreen() > 4 ? 1 : 0;
            }
        }

        return count;
    }
}

TEST (LearnProgressBar, StartsEmpty)
{
    EXPECT_EQ (LearnProgressBar().progress, 0.0f);
}

TEST (LearnProgressBar, HalfwayFillsTheLeftHalfOfTheTrack)
{
    const auto image = paintBar (0.5f);

    // On the middle row of a 64-pixel bar at 0.5, x 16 and 24 lie inside the filled half and x 40
    // and 50 lie past it.
    EXPECT_EQ (image.getPixelAt (16, 16), fill);
    EXPECT_EQ (image.getPixelAt (24, 16), fill);
    EXPECT_EQ (image.getPixelAt (40, 16), track);
    EXPECT_EQ (image.getPixelAt (50, 16), track);

    // Both ends are rounded with a corner of 12: the corner pixels stay empty.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (63, 31).getAlpha(), 0);
}

TEST (LearnProgressBar, AThousandthOrLessDrawsOnlyTheTrack)
{
    for (const auto progress : { 0.0f, 0.0005f, 0.001f, -0.5f })
    {
        const auto image = paintBar (progress, 368, 32);
        EXPECT_EQ (countPinkish (image), 0) << "progress " << progress;
        EXPECT_EQ (image.getPixelAt (184, 16), track) << "progress " << progress;
    }

    // A hundredth must still leave some pink, so the cutoff lies between a thousandth and a
    // hundredth.
    EXPECT_GT (countPinkish (paintBar (0.01f, 368, 32)), 0);
}

TEST (LearnProgressBar, FullFillsTheWholeTrack)
{
    for (const auto progress : { 1.0f, 3.0f })
    {
        const auto image = paintBar (progress);
        EXPECT_EQ (countPixelsOf (image, track), 0) << "progress " << progress;
        EXPECT_EQ (image.getPixelAt (62, 16), fill) << "progress " << progress;
        EXPECT_EQ (image.getPixelAt (63, 31).getAlpha(), 0) << "progress " << progress;
    }
}
