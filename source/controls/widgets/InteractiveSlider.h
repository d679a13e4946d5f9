#pragma once

#include "controls/look/FontOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The knob of the window: a juce::Slider drawn by the editor's look-and-feel that adds a fine
    drag with Shift, a value text over the knob that shows while it is handled and then fades,
    typed value entry in place on a double click, and value texts driven by component properties
    ("integerDisplay", "percentDisplay", "showSecondsAt1000ms", "allowSecondSuffixInput",
    "showMaxAtMinimum", "knob_type").

    Value text: hidden until the knob is touched; shown on press, release, the end of an inline
    edit or showValueText(); after a release it holds for 2.5 s and fades over 0.5 s, unless
    alwaysShowValue is set. Message thread only.
*/
class InteractiveSlider : public juce::Slider,
                          private juce::Timer
{
public:
    class InlineEditLabel;

    /** The wall-clock milliseconds the fade is timed by. */
    using Clock = std::function<juce::int64()>;

    InteractiveSlider();
    ~InteractiveSlider() override;

    // Written by the editor.
    bool alwaysShowValue = false;       // the value text stays at full opacity
    float valueFontHeight = 18.0f;
    bool useMediumValueFont = false;

    static constexpr int dragPixels = 500;          // drag distance for the full range
    static constexpr int dragPixelsShift = 4000;    // the same with Shift held
    static constexpr int holdMs = 2500;             // the value text's hold after a release
    static constexpr int fadeMs = 500;              // and its fade-out
    static constexpr int fadeTickMs = 33;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;

    /** Shows the value text at full opacity and cancels a running hold or fade. */
    void showValueText();

    /** Closes an open inline editor at once, keeping the value it has. */
    void hideInlineEditor();

    void setUseMediumValueFont (bool shouldUseMediumFont);

    /** The font of the value text (and of the inline editor). */
    FontOptions valueTextFont() const;

    float getTextAlpha() const noexcept             { return textAlpha; }
    bool isEditingInline() const noexcept           { return editing; }
    InlineEditLabel* getInlineEditor() const noexcept;

    /** One step of the value text's hold and fade; the timer calls it, and tests may too. */
    void timerCallback() override;
    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

    /** Replaces the wall clock (juce::Time::currentTimeMillis), so that a test can step the fade
        through time and call timerCallback() itself. */
    void setClock (Clock newClock);

private:
    void applyDragSensitivity (const juce::MouseEvent&);
    void restartHold();
    void openInlineEditor();
    void confirmInlineEntry (const juce::String& typedText);
    void inlineEditorHidden();

    juce::Component::SafePointer<InlineEditLabel> inlineEditor;
    bool fadeRunning = false;
    juce::int64 fadeStartMs = 0;
    float textAlpha = 0.0f;
    bool editing = false;
    double valueAtEditStart = 0.0;
    bool editConfirmed = false;
    Clock clock { [] { return juce::Time::currentTimeMillis(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
