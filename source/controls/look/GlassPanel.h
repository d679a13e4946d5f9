#pragma once

#include <juce_graphics/juce_graphics.h>

/** The look of a glass panel: two soft inner shadows, a translucent vertical gradient, a top
    highlight, a bottom shade and a thin outline, all inside one rounded rectangle. */
struct GlassPanelStyle
{
    juce::Colour shadowColour;
    int shadowBlur = 0;
    float shadowSpread = 0.0f;
    float shadowOffsetY = 0.0f;

    juce::Colour shadow2Colour;
    int shadow2Blur = 0;
    float shadow2Spread = 0.0f;
    float shadow2OffsetY = 0.0f;

    juce::Colour fillTop;
    juce::Colour fillBottom;
    juce::Colour outlineColour;
    juce::Colour highlightColour;
    juce::Colour shadeColour;

    float cornerRadius = 0.0f;
    float outlineWidth = 1.0f;
};

/** The dark glass of the editor's panels and dialogs. */
GlassPanelStyle defaultGlassPanelStyle();

/** The lighter glass of a call-out, made from a tint colour. */
GlassPanelStyle calloutGlassPanelStyle (juce::Colour tint);

/** Paints a glass panel over the bounds; nothing reaches outside its rounded corners. */
void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const GlassPanelStyle& style);
