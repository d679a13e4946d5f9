#pragma once

#include "ArtworkPainter.h"

namespace tavo::resources
{

/** The window's background at twice its 880 x 416 size: the panels, captions and scales that
    no control draws. */
juce::Image drawEditorBackground (const ArtworkFonts& fonts);

/** The measuring grid picture (2248 x 1152). */
juce::Image drawGrid();

} // namespace tavo::resources
