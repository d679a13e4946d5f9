/*
 * Checks the two conversions between a threshold in dB and a vertical position on a scale that
 * runs from top (0 dB) down to bottom (-60 dB). As the table shows, 70 % of the span covers 0 to
 * -20 dB and the remaining 30 % covers -20 to -60 dB. Levels outside 0..-60 are clamped to the
 * ends. Each point is checked both ways, every quarter dB must round-trip, and a bottom above the
 * top must still give defined results.
 */
#include "controls/widgets/ThresholdScale.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

namespace
{
    // The waveform view's scale in the editor: 15.5 to 222.5, so 207 px, 144.9 of them for 0..-20 dB.
    constexpr float top = 15.5f;
    constexpr float bottom = 222.5f;

    struct ScalePoint
    {
        const char* name;
        float dB;
        float y;
    };

    // -10 dB sits at 15.5 + 0.5 x 144.9 = 87.95, and -40 dB sits at 160.4 + 0.5 x 62.1 = 191.45,
    // where 62.1 px is the 30 % below the knee.
    const ScalePoint scalePoints[] {
        { "AboveZeroAtTop", 6.0f, 15.5f },
        { "ZeroAtTop", 0.0f, 15.5f },
        { "MinusTenHalfwayToTheKnee", -10.0f, 87.95f },
        { "KneeAtSeventyPercent", -20.0f, 160.4f },
        { "MinusFortyHalfwayBelowTheKnee", -40.0f, 191.45f },
        { "MinusSixtyAtBottom", -60.0f, 222.5f },
        { "BelowMinusSixtyAtBottom", -90.0f, 222.5f },
    };

    class ThresholdScalePoints : public ::testing::TestWithParam<ScalePoint> {};
}

TEST_P (ThresholdScalePoints, LevelMapsToItsPosition)
{
    EXPECT_NEAR (thresholdDbToY (GetParam().dB, top, bottom), GetParam().y, 1.0e-3f);
}

TEST_P (ThresholdScalePoints, PositionMapsBackToTheClampedLevel)
{
    // The way back yields the clamped level: 6 dB was drawn at 15.5, which reads back as 0 dB.
    const auto expected = juce::jlimit (-60.0f, 0.0f, GetParam().dB);
    EXPECT_NEAR (thresholdYToDb (GetParam().y, top, bottom), expected, 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (Editor, ThresholdScalePoints, ::testing::ValuesIn (scalePoints),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (ThresholdScale, PositionsOutsideTheScaleClampToItsEnds)
{
    EXPECT_FLOAT_EQ (thresholdYToDb (-50.0f, top, bottom), 0.0f);
    EXPECT_FLOAT_EQ (thresholdYToDb (400.0f, top, bottom), -60.0f);
}

TEST (ThresholdScale, EveryLevelRoundTrips)
{
    // Quarter steps are exact in float, so the loop reaches -60 exactly and runs 241 times.
    for (float dB = 0.0f; dB >= -60.0f; dB -= 0.25f)
        EXPECT_NEAR (thresholdYToDb (thresholdDbToY (dB, top, bottom), top, bottom), dB, 1.0e-3f) << dB;
}

TEST (ThresholdScale, ABottomAboveTheTopStaysDefined)
{
    // A component shorter than the scale's margins: the span falls back to one pixel.
    EXPECT_FLOAT_EQ (thresholdDbToY (0.0f, 15.5f, 4.0f), 15.5f);
    EXPECT_FLOAT_EQ (thresholdDbToY (-60.0f, 15.5f, 4.0f), 16.5f);
    // The way back ignores the one-pixel fallback: a position below it (100) and one above the top
    // (0) both read 0 dB.
    EXPECT_FLOAT_EQ (thresholdYToDb (100.0f, 15.5f, 4.0f), 0.0f);
    EXPECT_FLOAT_EQ (thresholdYToDb (0.0f, 15.5f, 4.0f), 0.0f);
}
