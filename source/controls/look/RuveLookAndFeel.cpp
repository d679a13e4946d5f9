/*
 * Draws knobs as rotated embedded images and resolves fonts to embedded typefaces. The constructor
 * preloads the typefaces and loads the three knob images into a map keyed by type name.
 * drawRotarySlider picks its image through the slider's knob_type property and uses JUCE's default
 * knob when no image matches. getTypefaceForFont tries the embedded lookup, then
 * montserratMediumTypeface, then JUCE.
 */
#include "controls/look/RuveLookAndFeel.h"
#include "controls/look/EmbeddedTypefaces.h"

#include <BinaryData.h>

namespace
{

const juce::Identifier knobTypeProperty ("knob_type");

} // namespace

RuveLookAndFeel::RuveLookAndFeel()
{
    preloadEmbeddedTypefaces();

    blueKnobImage = juce::ImageCache::getFromMemory (BinaryData::TAVO_KNOB_BLUE_png, BinaryData::TAVO_KNOB_BLUE_pngSize);
    pinkKnobImage = juce::ImageCache::getFromMemory (BinaryData::TAVO_KNOB_PINK_png, BinaryData::TAVO_KNOB_PINK_pngSize);
    whiteKnobImage = juce::ImageCache::getFromMemory (BinaryData::TAVO_KNOB_WHITE_png, BinaryData::TAVO_KNOB_WHITE_pngSize);

    knobImagesByType = { { "blue", blueKnobImage }, { "pink", pinkKnobImage }, { "white", whiteKnobImage } };
}

RuveLookAndFeel::~RuveLookAndFeel() = default;

juce::Typeface::Ptr RuveLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    preloadEmbeddedTypefaces();

    if (auto typeface = typefaceForFont (font))
        return typeface;

    // Any font the embedded lookup does not match, whatever its name, gets this typeface whenever
    // it is non-null. JUCE's own lookup is reached only when it is null.
    if (auto typeface = montserratMediumTypeface())
        return typeface;

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

juce::Image RuveLookAndFeel::getKnobImage (const juce::String& knobType) const
{
    const auto found = knobImagesByType.find (knobType);
    return found != knobImagesByType.end() ? found->second : juce::Image();
}

void RuveLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // A slider without the property reads as an empty string, which matches no key and so leads to
    // the default knob.
    const auto image = getKnobImage (slider.getProperties()[knobTypeProperty].toString());

    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos,
                                                rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    // One picture turned by the angle, as large as fits the slider and centred in it.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto imageWidth = (float) image.getWidth();
    const auto imageHeight = (float) image.getHeight();
    const auto sliderWidth = (float) slider.getWidth();
    const auto sliderHeight = (float) slider.getHeight();
    // Example: a 200 x 200 image in a 100 x 80 slider gives scale 0.4, a drawn size of 80 x 80 and
    // offsets (10, 0). The size comes from the slider's own bounds, not from the x, y, width and
    // height arguments.
    const auto scale = juce::jmin (sliderWidth / imageWidth, sliderHeight / imageHeight);

    const auto transform = juce::AffineTransform::rotation (angle, imageWidth * 0.5f, imageHeight * 0.5f)
                               .scaled (scale)
                               .translated ((sliderWidth - imageWidth * scale) * 0.5f,
                                            (sliderHeight - imageHeight * scale) * 0.5f);

    g.drawImageTransformed (image, transform, false);
}
