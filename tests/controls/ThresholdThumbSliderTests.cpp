#include "controls/widgets/ThresholdThumbSlider.h"

#include "ControlTestSupport.h"
#include "MessagePump.h"
#include "Screenshot.h"

#include "processor/ParameterLayout.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    /** The editor's thumb: 32 x 240, so its scale runs from 15.5 to 240 - 3 + 1.5 - 16 = 222.5. */
    constexpr int thumbWidth = 32;
    constexpr int thumbHeight = 240;

    float thresholdDb (TAVOAPAudioProcessor& processor)
    {
        return processor.apvts.getRawParameterValue (tavo::ParamIDs::threshold)->load();
    }

    void setThresholdDb (TAVOAPAudioProcessor& processor, float dB)
    {
        auto* parameter = processor.apvts.getParameter (tavo::ParamIDs::threshold);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (dB));
    }

    /** The middle row of the thumb's pink threshold line in its centre column, or -1 when the
        column shows no pink. */
    float pinkLineCentre (const juce::Image& image)
    {
        const auto x = image.getWidth() / 2;
        int first = -1, last = -1;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto c = image.getPixelAt (x, y);

            if (c.getAlpha() > 200 && (int) c.getRed() - (int) c.getGreen() > 60)
            {
                first = first < 0 ? y : first;
                last = y;
            }
        }

        return first < 0 ? -1.0f : 0.5f * (float) (first + last + 1);
    }

    /** Counts the host's change gestures and checks that each one holds exactly one change. */
    struct GestureRecorder : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override   { events += "V"; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override   {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override  { events += "["; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override    { events += "]"; }

        std::string events;
    };

    struct PaintCase
    {
        std::string name;
        float dB;
        float centre;       // the thumb's centre on the scale 15.5 .. 222.5
    };

    void PrintTo (const PaintCase& c, std::ostream* os)    { *os << c.name; }

    class ThresholdThumbPaint : public ::testing::TestWithParam<PaintCase> {};
}

TEST_P (ThresholdThumbPaint, TheThumbIsCentredOnTheLevelsPosition)
{
    TAVOAPAudioProcessor processor;
    ThresholdThumbSlider thumb (&processor);
    thumb.setSize (thumbWidth, thumbHeight);
    setThresholdDb (processor, GetParam().dB);

    const auto image = tavo::test::renderComponent (thumb);

    // The picture is drawn as a 32 x 32 square at a whole-pixel row, so its centre may sit half
    // a pixel off the scale's fractional position.
    EXPECT_NEAR (pinkLineCentre (image), GetParam().centre, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Editor, ThresholdThumbPaint,
    ::testing::Values (PaintCase { "ZeroAtTheTop", 0.0f, 15.5f },
                       PaintCase { "MinusTenHalfwayToTheKnee", -10.0f, 87.95f },
                       PaintCase { "MinusTwentyAtTheKnee", -20.0f, 160.4f },
                       PaintCase { "MinusSixtyAtTheBottom", -60.0f, 222.5f }),
    tavo::test::CaseName());

TEST (ThresholdThumb, IsTransparentAndTakesClicks)
{
    TAVOAPAudioProcessor processor;
    ThresholdThumbSlider thumb (&processor);

    bool self = false, children = false;
    thumb.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (thumb.isOpaque());
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);
}

//==============================================================================
/** The thumb in a real window, pressed and dragged through the window's peer. */
class ThresholdThumbDrag : public ::testing::Test
{
protected:
    ThresholdThumbDrag()
    {
        host.setSize (120, 400);
        host.addAndMakeVisible (thumb);
        thumb.setBounds (thumbLeft, thumbTop, thumbWidth, thumbHeight);
        processor.addListener (&recorder);
    }

    ~ThresholdThumbDrag() override
    {
        processor.removeListener (&recorder);
    }

    /** A mouse event at a y relative to the thumb. */
    void mouseAt (int y, juce::ModifierKeys buttons)
    {
        tavo::test::sendMouseEvent (host, { (float) (thumbLeft + thumbWidth / 2), (float) (thumbTop + y) }, buttons);
    }

    static constexpr int thumbLeft = 40;
    static constexpr int thumbTop = 80;

    TAVOAPAudioProcessor processor;
    GestureRecorder recorder;
    juce::Component host;
    ThresholdThumbSlider thumb { &processor };
    tavo::test::ScopedTestWindow window { host };
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
};

TEST_F (ThresholdThumbDrag, EveryPressAndDragStepIsOneGestureAndFollowsTheScale)
{
    struct Step
    {
        int y;
        float dB;       // from the scale 15.5 .. 222.5: 70 % of it for 0..-20 dB, the rest for -20..-60
    };

    const Step steps[] {
        { 100, -11.6632f },     // the press: -(100 - 15.5) / 144.9 x 20
        { 88, -10.0069f },      // -(88 - 15.5) / 144.9 x 20
        { 160, -19.9448f },     // just above the knee at 160.4
        { 191, -39.7101f },     // -20 - (191 - 160.4) / 62.1 x 40
        { 230, -60.0f },        // below the scale
        { 16, -0.0690f },       // just below the top
        { 10, 0.0f },           // between the top of the scale and the component's top
        { -30, 0.0f },          // above the component
        { 222, -59.6779f },     // just above the bottom
    };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        mouseAt (steps[i].y, left);
        EXPECT_NEAR (thresholdDb (processor), steps[i].dB, 1.0e-3f) << "step " << i << " at y " << steps[i].y;
    }

    mouseAt (steps[std::size (steps) - 1].y, {});

    std::string expected;

    for (size_t i = 0; i < std::size (steps); ++i)
        expected += "[V]";

    EXPECT_EQ (recorder.events, expected);
}

TEST_F (ThresholdThumbDrag, OnAShortThumbEveryPositionGivesTheTop)
{
    // 32 x 20: the scale's bottom (20 - 3 + 1.5 - 16 = 2.5) lies above its top.
    thumb.setSize (thumbWidth, 20);
    setThresholdDb (processor, -30.0f);
    mouseAt (10, left);
    EXPECT_FLOAT_EQ (thresholdDb (processor), 0.0f);

    for (const auto y : { -5, 0, 5, 19, 40 })
    {
        setThresholdDb (processor, -30.0f);
        mouseAt (y, left);
        EXPECT_FLOAT_EQ (thresholdDb (processor), 0.0f) << "y " << y;
    }

    mouseAt (40, {});
}

TEST (ThresholdThumb, WithoutAProcessorItDrawsNothingAndIgnoresDrags)
{
    ThresholdThumbSlider thumb (nullptr);
    thumb.setSize (thumbWidth, thumbHeight);

    EXPECT_EQ (tavo::test::countVisiblePixels (tavo::test::renderComponent (thumb)), 0);

    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 16.0f, 100.0f }, {},
                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &thumb, &thumb, juce::Time::getCurrentTime(),
                                  { 16.0f, 100.0f }, juce::Time::getCurrentTime(), 1, false);
    thumb.mouseDown (press);
    thumb.mouseDrag (press);
}

//==============================================================================
TEST (Screenshots, ThresholdThumbBesideTheWaveformArea)
{
    TAVOAPAudioProcessor processor;
    ThresholdThumbSlider thumb (&processor);
    thumb.setSize (thumbWidth, thumbHeight);

    // As in the window: the thumb left of a 304 x 224 view, both starting at the same row, so the
    // thumb's centre sits on the view's threshold line (scale 15.5 .. 222.5 in both).
    const float levels[] { 0.0f, -20.0f, -60.0f };
    constexpr int pairWidth = 32 + 4 + 304 + 24;
    juce::Image sheet (juce::Image::ARGB, 12 + pairWidth * 3, 260, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff17161a));

    for (int i = 0; i < 3; ++i)
    {
        const auto left = 12 + i * pairWidth;
        const juce::Rectangle<float> area ((float) (left + 36), 12.0f, 304.0f, 224.0f);

        g.setColour (juce::Colour (0xff232227));
        g.fillRoundedRectangle (area.reduced (1.5f), 12.0f);
        g.setColour (juce::Colour (0xff4a4850));
        g.drawRoundedRectangle (area.reduced (1.5f), 12.0f, 1.0f);

        // The line where the view draws the threshold.
        const auto lineY = area.getY() + (i == 0 ? 15.5f : i == 1 ? 160.4f : 222.5f);
        g.setColour (juce::Colour (0xffd368ad));
        g.drawHorizontalLine (juce::roundToInt (lineY - 0.5f), area.getX() + 4.0f, area.getRight() - 4.0f);

        g.setColour (juce::Colour (0xffcecdc9));
        g.setFont (13.0f);
        g.drawText (juce::String ((int) levels[i]) + " dB", area.toNearestInt().withTrimmedTop (100).withHeight (20),
                    juce::Justification::centred, false);

        setThresholdDb (processor, levels[i]);
        g.drawImageAt (tavo::test::renderComponent (thumb), left, 12);
    }

    const auto file = tavo::test::saveScreenshot (sheet, "threshold-thumb");
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TAVO_SCREENSHOT_DIR", {});
    EXPECT_TRUE (folder.isEmpty() || file.existsAsFile());
}
