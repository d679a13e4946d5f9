/*
 * Eases a 0..1 hover value towards a target over a fixed duration. Each step is timed from a
 * replaceable millisecond clock and repaints the owning component.
 */
#include "controls/widgets/HoverAnimator.h"

HoverAnimator::HoverAnimator (juce::Component& componentToRepaint)
    : component (componentToRepaint)
{
}

HoverAnimator::~HoverAnimator()
{
    stopTimer();
}

void HoverAnimator::animateTo (float target)
{
    from = progress;
    to = juce::jlimit (0.0f, 1.0f, target);
    startMs = clock();
    startTimer (tickIntervalMs);
}

void HoverAnimator::tick()
{
    // Unsigned subtraction stays right when the counter wraps around.
    const auto elapsedMs = (double) (juce::uint32) (clock() - startMs);
    const auto t = (float) juce::jlimit (0.0, 1.0, elapsedMs / fadeDurationMs);

    // Smoothstep easing starts and ends flat; at t 0.5 a fade from 0 to 1 is at 0.5.
    progress = from + (to - from) * (3.0f - 2.0f * t) * t * t;

    if (t >= 1.0f)
        stopTimer();

    component.repaint();
}

void HoverAnimator::setClock (Clock newClock)
{
    clock = std::move (newClock);
}

void HoverAnimator::timerCallback()
{
    tick();
}
