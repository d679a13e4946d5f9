// The waveform view in a real window on the virtual display: the threshold drag, the display feed
// switched back on while the window is open, and the view scrolling a drum signal that runs
// through the processor.

#include "controls/widgets/ThresholdScale.h"

#include "ControlTestSupport.h"
#include "MessagePump.h"
#include "Screenshot.h"
#include "WaveformTestSupport.h"

#include <cmath>

namespace
{
    using tavo::test::WaveformFixture;

    /** Counts the change gestures the processor reports to its host. */
    struct GestureCounter : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override   { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override  {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override   { ++ends; }

        int changes = 0, begins = 0, ends = 0;
    };

    float threshold (const TAVOAPAudioProcessor& processor)
    {
        return processor.apvts.getRawParameterValue ("Threshold")->load();
    }
}

//==============================================================================
TEST_F (WaveformFixture, DraggingSetsTheThresholdOnTheScaleWithoutAChangeGesture)
{
    makeDisplay();
    const tavo::test::ScopedTestWindow window (*display);
    tavo::test::pumpMessages (50);

    GestureCounter gestures;
    processor->addListener (&gestures);

    const auto press = juce::ModifierKeys::leftButtonModifier;
    const auto at = [] (float y) { return juce::Point<float> (100.0f, y); };

    // Between 15.5 and the knee 70 % of the 207 px scale down, 0..-20 dB run linearly.
    tavo::test::sendMouseEvent (*display, at (160.0f), press);
    EXPECT_NEAR (threshold (*processor), -(160.0f - 15.5f) / (0.7f * 207.0f) * 20.0f, 0.01f);

    tavo::test::sendMouseEvent (*display, at (5.0f), press);
    EXPECT_NEAR (threshold (*processor), 0.0f, 1.0e-4f);

    tavo::test::sendMouseEvent (*display, at (400.0f), press);     // below the window
    EXPECT_NEAR (threshold (*processor), -60.0f, 1.0e-4f);

    tavo::test::sendMouseEvent (*display, at (400.0f));
    processor->removeListener (&gestures);

    EXPECT_EQ (gestures.changes, 3);
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (gestures.ends, 0);
}

TEST_F (WaveformFixture, AnOpenWindowSwitchesTheFeedBackOnEvery15EmptyFrames)
{
    makeDisplay();
    const tavo::test::ScopedTestWindow window (*display);
    tavo::test::pumpMessages (50);

    // A slow machine may not have run the window's first frame yet; that frame counts its time
    // step as a sixtieth of a second whatever the clock says. One frame here makes every later
    // step the 50 ms the test moves the clock by.
    frameAfter (50.0);

    processor->openEditorCount.store (1);
    processor->displayFeedEnabled.store (false);

    // Frames with records (the last one partly repeated) start the count of empty frames anew;
    // the window's own frames may have counted some already.
    push (3600, inputRecord (0.5f));
    frameAfter (50.0);
    frameAfter (50.0);
    ASSERT_EQ (waiting(), 0);

    for (int i = 0; i < 14; ++i)
        frameAfter (50.0);

    EXPECT_FALSE (processor->displayFeedEnabled.load());

    frameAfter (50.0);
    EXPECT_TRUE (processor->displayFeedEnabled.load());

    // Not while no editor is open.
    processor->openEditorCount.store (0);
    processor->displayFeedEnabled.store (false);

    for (int i = 0; i < 30; ++i)
        frameAfter (50.0);

    EXPECT_FALSE (processor->displayFeedEnabled.load());
}

//==============================================================================
namespace
{
    /** A kick-like hit: a decaying 60 Hz burst, over a quiet bed of bleed. */
    float drumSample (double secondsSinceHit, float bleed)
    {
        const auto t = secondsSinceHit;
        return (float) (0.8 * std::exp (-t * 18.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * t)) + bleed;
    }

    /** Hits at irregular times in a 1.6 s bar, so that no shift of the view repeats itself. */
    double secondsSinceLastHit (double time)
    {
        static constexpr double hits[] = { 0.0, 0.35, 0.55, 1.05, 1.3 };
        const auto inBar = std::fmod (time, 1.6);
        auto since = inBar + 1.6 - hits[std::size (hits) - 1];

        for (const auto hit : hits)
            if (inBar >= hit)
                since = inBar - hit;

        return since;
    }

    /** Per pixel column of the data area, how many rows differ from the plot's colour. */
    std::vector<int> columnProfile (const juce::Image& image)
    {
        std::vector<int> profile;
        const juce::Colour plot { 0xff231f1f };

        for (int x = 20; x < 280; ++x)
        {
            int count = 0;

            for (int y = 20; y < 215; ++y)
                count += tavo::test::coloursNear (image.getPixelAt (x, y), plot, 3) ? 0 : 1;

            profile.push_back (count);
        }

        return profile;
    }

    /** The leftward shift (in pixels, 0..maxShift) that best lines the later profile up with the
        earlier one. */
    int bestShift (const std::vector<int>& earlier, const std::vector<int>& later, int maxShift)
    {
        auto best = 0;
        auto bestError = std::numeric_limits<long>::max();

        for (int shift = 0; shift <= maxShift; ++shift)
        {
            long error = 0;

            for (size_t x = 0; x + (size_t) shift < earlier.size(); ++x)
                error += std::abs (later[x] - earlier[x + (size_t) shift]);

            if (error < bestError)
            {
                bestError = error;
                best = shift;
            }
        }

        return best;
    }

    /** Rows of the topmost detector-coloured pixel of each column that has one. */
    std::vector<int> detectorTops (const juce::Image& image)
    {
        std::vector<int> tops;

        for (int x = 20; x < 280; ++x)
            for (int y = 16; y < 215; ++y)
                if (tavo::test::coloursNear (image.getPixelAt (x, y), juce::Colour (0xffcecdc9), 24))
                {
                    tops.push_back (y);
                    break;
                }

        return tops;
    }
}

TEST_F (WaveformFixture, ADrumSignalThroughTheProcessorScrollsByAndTheDetectorFollowsTheHits)
{
    constexpr double rate = 48000.0;
    constexpr int block = 400;      // two blocks per frame of 1/60 s

    setParameter ("Mode", 1.0f);                // Kick
    setParameter ("Threshold", -24.0f);
    makeDisplay();
    const tavo::test::ScopedTestWindow window (*display);
    tavo::test::pumpMessages (50);
    processor->noteEditorOpened();

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    juce::Random random (11);
    int64_t sample = 0;

    const auto runFrames = [&] (int frames)
    {
        for (int f = 0; f < frames; ++f)
        {
            for (int b = 0; b < 2; ++b)
            {
                for (int i = 0; i < block; ++i, ++sample)
                {
                    const auto value = drumSample (secondsSinceLastHit ((double) sample / rate),
                                                   0.01f * (random.nextFloat() * 2.0f - 1.0f));
                    buffer.setSample (0, i, value);
                    buffer.setSample (1, i, value);
                }

                processor->processBlock (buffer, midi);
            }

            frameAfter (1000.0 / 60.0);
        }
    };

    runFrames (6 * 60);
    const auto first = tavo::test::renderComponent (*display);
    runFrames (15);     // 0.25 s: 0.25 / 5 s of 297 columns, 14.85 px
    const auto second = tavo::test::renderComponent (*display);

    tavo::test::saveScreenshot (first, "waveform-drums-1");
    tavo::test::saveScreenshot (second, "waveform-drums-2");
    processor->noteEditorClosed();

    const auto shift = bestShift (columnProfile (first), columnProfile (second), 40);
    EXPECT_GE (shift, 13);
    EXPECT_LE (shift, 17);

    // The detector line rises at the hits and falls between them.
    const auto tops = detectorTops (second);
    ASSERT_GT (tops.size(), 200u);
    EXPECT_GT (*std::max_element (tops.begin(), tops.end()) - *std::min_element (tops.begin(), tops.end()), 40);

    // The bar sits at -24 dB: rows 163..165.
    const auto barColour = juce::Colour (0xff231f1f).overlaidWith (juce::Colour (0xffd368ad).withAlpha ((juce::uint8) 230));
    EXPECT_TRUE (tavo::test::coloursNear (second.getPixelAt (60, 164), barColour, 40));
}
