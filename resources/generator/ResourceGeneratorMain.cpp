// Writes the plug-in's generated resources: the ten factory presets and the six pictures.
// Usage: tavo_resource_generator <output folder> <folder holding the embedded fonts>

#include "BackgroundArtwork.h"
#include "FactoryPresetWriter.h"
#include "KnobArtwork.h"

#include <iostream>

int main (int argc, char** argv)
{
    // Wrong argument counts return 2; failures to create, read or write return 1.
    if (argc != 3)
    {
        std::cerr << "usage: tavo_resource_generator <output folder> <font folder>\n";
        return 2;
    }

    // Relative arguments are resolved against the working directory; getChildFile returns an
    // absolute argument as it stands.
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File fontFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    if (! output.createDirectory())
    {
        std::cerr << "cannot create " << output.getFullPathName() << "\n";
        return 1;
    }

    // The fonts are loaded and checked before anything is drawn, because drawEditorBackground uses
    // them.
    const tavo::resources::ArtworkFonts fonts (fontFolder);

    if (! fonts.isValid())
    {
        std::cerr << "the fonts in " << fontFolder.getFullPathName() << " cannot be read\n";
        return 1;
    }

    using namespace tavo::resources;

    struct Picture { const char* fileName; juce::Image image; };

    // All six pictures are painted in memory before any file is written.
    const Picture pictures[] {
        { "TAVO GRID.png",         drawGrid() },
        { "TAVO_BGA.png",          drawEditorBackground (fonts) },
        { "TAVO_KNOB_BLUE.png",    drawKnob (blueKnobStyle(), 128) },
        { "TAVO_KNOB_PINK.png",    drawKnob (pinkKnobStyle(), 256) },
        { "TAVO_KNOB_WHITE.png",   drawKnob (whiteKnobStyle(), 128) },
        { "TAVO_SLIDER_WHITE.png", drawThresholdThumb (80) },
    };

    auto ok = writeFactoryPresets (output);

    for (const auto& picture : pictures)
        ok = writePng (picture.image, output.getChildFile (picture.fileName)) && ok;

    if (! ok)
    {
        std::cerr << "cannot write the resources into " << output.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
