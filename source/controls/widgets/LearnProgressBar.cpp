#include "controls/widgets/LearnProgressBar.h"

namespace
{
    constexpr float cornerSize = 12.0f;
    const juce::Colour trackColour { 0xff2d2d2d };
    const juce::Colour fillColour { 0xffd368ac };

    // Progress at or below this draws only the track. Compared as a float: 0.001f widened to a
    // double is a little more than 0.001 and would draw a sliver.
    constexpr float visibleProgress = 0.001f;
}

void LearnProgressBar::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (trackColour);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);

    if (progress > visibleProgress)
    {
        g.setColour (fillColour);
        g.fillRoundedRectangle (0.0f, 0.0f, std::max (0.0f, width * std::min (progress, 1.0f)), height, cornerSize);
    }
}
