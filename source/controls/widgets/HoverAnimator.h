#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The hover fade of the window's buttons: a value from 0 to 1 that moves to its target over
    150 ms along a smoothstep curve, ticked by a 16 ms timer that repaints the owning component.

    A new target starts a new 150 ms fade from wherever the value is, so a change of direction in
    the middle of a fade never jumps. Message thread only.
*/
class HoverAnimator : private juce::Timer
{
public:
    /** The millisecond counter the fade is timed by. */
    using Clock = std::function<juce::uint32()>;

    static constexpr int tickIntervalMs = 16;
    static constexpr double fadeDurationMs = 150.0;

    explicit HoverAnimator (juce::Component& componentToRepaint);
    ~HoverAnimator() override;

    /** Starts a fade from the current value to the target (clamped to 0..1). */
    void animateTo (float target);

    /** Moves the value to where the running fade is now, repaints the component and stops the
        timer once the fade is over: what each timer tick does. */
    void tick();

    float getProgress() const noexcept      { return progress; }
    float getTarget() const noexcept        { return to; }
    bool isAnimating() const noexcept       { return isTimerRunning(); }

    /** Replaces the millisecond counter (juce::Time::getMillisecondCounter), so that a test can
        step the fade through time and call tick() itself. */
    void setClock (Clock newClock);

private:
    void timerCallback() override;

    juce::Component& component;
    Clock clock { [] { return juce::Time::getMillisecondCounter(); } };

    float progress = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    juce::uint32 startMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverAnimator)
};
