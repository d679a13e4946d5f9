/*
 * Paints the default glass panel style over the whole bounds, with 12-pixel corners.
 */
#include "controls/widgets/InfoPanel.h"
#include "controls/look/GlassPanel.h"

void InfoPanel::paint (juce::Graphics& g)
{
    auto style = defaultGlassPanelStyle();
    style.cornerRadius = 12.0f;
    drawGlassPanel (g, getLocalBounds().toFloat(), style);
}
