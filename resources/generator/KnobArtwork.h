#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tavo::resources
{

/** The colours of one knob picture. */
struct KnobStyle
{
    juce::Colour face;      ///< the face around the value text
    juce::Colour faceEdge;  ///< the face where it meets the skirt
    juce::Colour skirt;     ///< the ridged ring outside the face
    juce::Colour pointer;   ///< the position mark
};

KnobStyle pinkKnobStyle();
KnobStyle blueKnobStyle();
KnobStyle whiteKnobStyle();

/** A knob seen from above, its mark at twelve o'clock: the plug-in turns the whole picture by the
    knob's angle, so all shading is round and only the mark shows the position. */
juce::Image drawKnob (const KnobStyle& style, int size);

/** The handle that rides on the threshold scale beside the waveform. */
juce::Image drawThresholdThumb (int size);

} // namespace tavo::resources
