/*
 * Runs a timer-driven fade of a click-through coloured layer. startFade() resets the state fields
 * and starts a 16 ms timer. Each timerCallback() adds a fixed 1/60 s to elapsed and raises the
 * alpha in phase 0 or lowers it in phase 1. At the end of a fade-out it loops back to phase 0
 * while repeats remain, or else stops and hides the overlay. paint() fills the bounds with
 * fillColour, with rounded corners when the radius and corner flags allow.
 */
#include "controls/widgets/EphemeralOverlay.h"

namespace
{
    constexpr float tickSeconds = 1.0f / 60.0f;

    // How far a phase of the given length has come, 0..1; a length of 0 counts as 1 ms. A float
    // sum of ticks can land a hair short of a whole number of frames (sixty ticks add up to a
    // little less than one second), so a phase within a millionth of its end is finished.
    float phaseProgress (float elapsedSeconds, int lengthMs) noexcept
    {
        const auto t = elapsedSeconds / ((float) std::max (lengthMs, 1) / 1000.0f);
        return t >= 1.0f - 1.0e-6f ? 1.0f : juce::jlimit (0.0f, 1.0f, t);
    }
}

EphemeralOverlay::EphemeralOverlay()
{
    // Clicks pass through to the components beneath, and the overlay stays hidden and transparent
    // until a fade starts.
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay()
{
    stopTimer();
}

void EphemeralOverlay::setFillColour (juce::Colour colour)
{
    fillColour = colour;
    repaint();
}

void EphemeralOverlay::setCornerRadius (float radius)
{
    cornerRadius = radius;
    repaint();
}

void EphemeralOverlay::setCornerFlags (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomLeft = bottomLeft;
    roundBottomRight = bottomRight;
    repaint();
}

void EphemeralOverlay::startFade (int fadeInMilliseconds, int fadeOutMilliseconds, float peak, int repeats)
{
    holdAtPeak = false;
    fadeInMs = fadeInMilliseconds;
    fadeOutMs = fadeOutMilliseconds;
    peakAlpha = peak;
    startAlpha = 0.0f;
    elapsed = 0.0f;
    phase = 0;
    repeatsLeft = repeats;
    setAlpha (0.0f);
    setVisible (true);
    // false raises the overlay above its siblings without taking keyboard focus.
    toFront (false);
    startTimer (16);
}

void EphemeralOverlay::timerCallback()
{
    elapsed += tickSeconds;

    if (phase == 0)
    {
        const auto t = phaseProgress (elapsed, fadeInMs);
        setAlpha (startAlpha + (peakAlpha - startAlpha) * t);

        if (t >= 1.0f)
        {
            // With holdAtPeak the timer stops at the peak and the overlay stays visible; otherwise
            // the fade-out starts from the peak alpha.
            if (holdAtPeak)
            {
                stopTimer();
            }
            else
            {
                startAlpha = peakAlpha;
                phase = 1;
                elapsed = 0.0f;
            }
        }
    }
    else
    {
        const auto t = phaseProgress (elapsed, fadeOutMs);
        setAlpha ((1.0f - t) * startAlpha);

        if (t >= 1.0f)
        {
            // Each finished fade-out uses up one repeat. Repeats of 2 run two in-out cycles, and
            // repeats of 0 or 1 run one.
            --repeatsLeft;

            if (holdAtPeak || repeatsLeft < 1)
            {
                stopTimer();
                setVisible (false);
            }
            else
            {
                // A new cycle restarts from zero alpha and the start of the fade-in.
                elapsed = 0.0f;
                phase = 0;
                startAlpha = 0.0f;
                setAlpha (0.0f);
            }
        }
    }

    repaint();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    if (g.isClipEmpty())
        return;

    g.setColour (fillColour);

    const auto anyCornerRounded = roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight;

    // Falls back to a plain rectangle when the radius is zero or no corner is flagged.
    if (cornerRadius > 0.0f && anyCornerRounded)
    {
        juce::Path shape;
        shape.addRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), cornerRadius, cornerRadius,
                                   roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
        g.fillPath (shape);
    }
    else
    {
        g.fillRect (getLocalBounds());
    }
}
