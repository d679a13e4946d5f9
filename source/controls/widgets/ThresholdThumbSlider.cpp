/*
 * Draws the thumb image at the current "Threshold" level and writes that parameter from the
 * pointer's y on press and drag. Painting and dragging both map through the ThresholdScale
 * functions, using scaleTop and scaleBottom(), so the thumb lands where it was dragged. Without a
 * processor or that parameter, paint draws nothing and a drag only repaints.
 */
#include "controls/widgets/ThresholdThumbSlider.h"

#include "controls/widgets/ThresholdScale.h"
#include "processor/ParameterLayout.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <BinaryData.h>

#include <algorithm>

namespace
{
// A null processor yields a null parameter, and every caller skips its work on null.
juce::RangedAudioParameter* thresholdParameter (TAVOAPAudioProcessor* processor)
{
    return processor != nullptr ? processor->apvts.getParameter (tavo::ParamIDs::threshold) : nullptr;
}

/** A pointer above this row counts as above the scale, whatever the component's height. */
constexpr float aboveScaleRow = 7.5f;
}

ThresholdThumbSlider::ThresholdThumbSlider (TAVOAPAudioProcessor* processorToControl)
    : processor (processorToControl),
      thumbImage (juce::ImageCache::getFromMemory (BinaryData::TAVO_SLIDER_WHITE_png,
                                                   BinaryData::TAVO_SLIDER_WHITE_pngSize))
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
}

ThresholdThumbSlider::~ThresholdThumbSlider()
{
    thumbImage = {};
}

float ThresholdThumbSlider::scaleBottom() const noexcept
{
    // With width 20 and height 200 the bottom is 197 + 1.5 - 10 = 188.5. With height 10 it is
    // -1.5, above scaleTop, which is why callers order the pair before clamping.
    const auto halfThumb = 0.5f * (float) getWidth();
    return (float) std::max (getHeight() - 3, 0) + 1.5f - halfThumb;
}

void ThresholdThumbSlider::paint (juce::Graphics& g)
{
    auto* parameter = thresholdParameter (processor);

    if (! thumbImage.isValid() || parameter == nullptr)
        return;

    const auto width = (float) getWidth();
    // getValue is normalised, so it is converted to dB before it is placed on the scale.
    const auto thresholdDb = parameter->convertFrom0to1 (parameter->getValue());
    // Moving up by half the width puts the centre of the square thumb on the level's y.
    const auto top = thresholdDbToY (thresholdDb, scaleTop, scaleBottom()) - 0.5f * width;
    const auto side = juce::roundToInt (width);

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The image is stretched into a square as wide as the component, so its aspect ratio follows
    // the component's width.
    g.drawImageWithin (thumbImage, 0, juce::roundToInt (top), side, side, juce::RectanglePlacement::stretchToFit);
}

void ThresholdThumbSlider::mouseDown (const juce::MouseEvent& e)
{
    dragThresholdTo (e.getPosition().y);
}

void ThresholdThumbSlider::mouseDrag (const juce::MouseEvent& e)
{
    dragThresholdTo (e.getPosition().y);
}

void ThresholdThumbSlider::dragThresholdTo (int y)
{
    if (auto* parameter = thresholdParameter (processor))
    {
        // A short component puts the scale's bottom above its top: clamp against the ordered pair.
        const auto bottom = scaleBottom();
        // Any y above 7.5 px pins the thumb to scaleTop, which thresholdYToDb reads as 0 dB; other
        // positions are clamped onto the scale.
        const auto position = (float) y < aboveScaleRow
                                  ? scaleTop
                                  : std::clamp ((float) y, std::min (scaleTop, bottom), std::max (scaleTop, bottom));

        // Every call is a complete gesture, so each drag step reaches the host as a separate
        // change.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (thresholdYToDb (position, scaleTop, bottom)));
        parameter->endChangeGesture();
    }

    // Repaints even when there is no parameter.
    repaint();
}
