#pragma once

#include "controls/widgets/HoverAnimator.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

namespace tavo::test
{

/** Names each case of a parameterised test after the case's own name field. */
struct CaseName
{
    template <typename Case>
    std::string operator() (const ::testing::TestParamInfo<Case>& testInfo) const
    {
        return testInfo.param.name;
    }
};

/** A millisecond counter that only moves when a test moves it. Installed into a hover fade, it
    lets the test step the fade through time and tick it without waiting. */
class ManualClock
{
public:
    explicit ManualClock (juce::uint32 startMs = 100000) : now (std::make_shared<juce::uint32> (startMs)) {}

    void attachTo (HoverAnimator& animator) const
    {
        animator.setClock ([counter = now] { return *counter; });
    }

    void advance (juce::uint32 milliseconds) const   { *now += milliseconds; }

private:
    std::shared_ptr<juce::uint32> now;
};

/** Runs a whole fade of the animator to the target (150 ms and one tick) on a manual clock. */
inline void completeFade (HoverAnimator& animator, float target)
{
    const ManualClock clock;
    clock.attachTo (animator);
    animator.animateTo (target);
    clock.advance (150);
    animator.tick();
}

/** Brings the animator from 0 to exactly 0.5: half of a fade to 1, where the curve gives 0.5. */
inline void fadeHalfway (HoverAnimator& animator)
{
    const ManualClock clock;
    clock.attachTo (animator);
    animator.animateTo (1.0f);
    clock.advance (75);
    animator.tick();
}

/** True when each channel of the two colours differs by at most the tolerance. */
inline bool coloursNear (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance
        && std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
}

/** How many pixels of the image lie within the tolerance of the colour. */
inline int countPixelsNear (const juce::Image& image, juce::Colour colour, int tolerance = 2)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (coloursNear (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}

/** True when both images have the same size and the same pixels. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** The number of pixels that are not fully transparent. */
inline int countVisiblePixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                ++count;

    return count;
}

/** Renders text in a font, black on white, into an image of the given size. */
inline juce::Image renderText (const juce::String& text, const juce::Font& font, int width = 360, int height = 60)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.setFont (font);
    g.drawText (text, image.getBounds(), juce::Justification::centred, false);
    return image;
}


/** Sends one mouse event through the window's peer, the road the operating system's events take:
    a move, a press (with the button's modifier) or a release at a position in the window. */
inline void sendMouseEvent (juce::Component& topLevel, juce::Point<float> position,
                            juce::ModifierKeys buttons = {})
{
    if (auto* peer = topLevel.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}

} // namespace tavo::test
