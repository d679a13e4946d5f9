#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A click-through coloured layer that fades in to a peak opacity and out again, a set number of
    times. Its visible opacity is the component alpha (set from the fade) times the alpha of its
    fill colour.

    To start a fade, write the timing fields, set the component alpha, make the overlay visible,
    bring it to the front and start the timer at 16 ms. Each tick counts as 1/60 s, whatever the
    real interval, so a fade always takes the same number of frames. */
class EphemeralOverlay : public juce::Component,
                         private juce::Timer
{
public:
    EphemeralOverlay();
    ~EphemeralOverlay() override;

    bool holdAtPeak = false;    // the fade-in stops at the peak and the overlay stays
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float peakAlpha = 0.2f;
    float startAlpha = 0.0f;    // the opacity the current phase starts from
    float elapsed = 0.0f;       // seconds into the current phase
    int phase = 0;              // 0 fading in, 1 fading out
    int repeatsLeft = 0;        // fade cycles still to run
    float cornerRadius = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    juce::Colour fillColour { juce::Colours::white.withAlpha ((juce::uint8) 51) };

    void setFillColour (juce::Colour);
    void setCornerRadius (float);
    void setCornerFlags (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);

    /** Starts a fade from zero: the timing fields written, alpha 0, visible, in front and the
        timer at 16 ms. */
    void startFade (int fadeInMilliseconds, int fadeOutMilliseconds, float peak, int repeats);

    using juce::Timer::startTimer;
    using juce::Timer::stopTimer;
    using juce::Timer::isTimerRunning;

    /** One frame of the fade; the timer calls it, and tests may too. */
    void timerCallback() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
