#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/** The editor's own look-and-feel: knobs drawn as one embedded picture turned by the value, and
    the embedded typefaces for fonts looked up by name.

    A slider picks its picture through its component property "knob_type" ("blue", "pink" or
    "white"); any other value, or none, gets JUCE's default rotary knob.
*/
class RuveLookAndFeel : public juce::LookAndFeel_V4
{
public:
    RuveLookAndFeel();
    ~RuveLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The picture for a knob type; an invalid image for an unknown type. */
    juce::Image getKnobImage (const juce::String& knobType) const;

private:
    juce::Image blueKnobImage, pinkKnobImage, whiteKnobImage;
    std::map<juce::String, juce::Image> knobImagesByType;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RuveLookAndFeel)
};
