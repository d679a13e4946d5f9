#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tavo::resources
{

/** The colours the window is built from. */
namespace Palette
{
    inline const juce::Colour pink        { 0xffd368ac };
    inline const juce::Colour pinkLight   { 0xffdc91c2 };
    inline const juce::Colour ivory       { 0xfff2f0e9 };
    inline const juce::Colour caption     { 0xffcecdc9 };
    inline const juce::Colour steelBlue   { 0xff4f6b74 };
    inline const juce::Colour barFill     { 0xff383838 };
    inline const juce::Colour offFill     { 0xff2d2d2d };
    inline const juce::Colour plot        { 0xff231f1f };
    inline const juce::Colour ink         { 0xff1c1c1c };
    inline const juce::Colour window      { 0xff18181a };
    inline const juce::Colour windowDeep  { 0xff111113 };
}

/** The embedded typefaces, loaded from the font files the build embeds. */
class ArtworkFonts
{
public:
    /** Loads the four fonts from folder; isValid() tells whether all of them could be read. */
    explicit ArtworkFonts (const juce::File& folder);

    bool isValid() const;

    juce::Font jostBlack (float height) const         { return make (jost, height); }
    juce::Font montserratBold (float height) const    { return make (bold, height); }
    juce::Font montserratMedium (float height) const  { return make (medium, height); }
    juce::Font montserratLight (float height) const   { return make (light, height); }

private:
    static juce::Font make (const juce::Typeface::Ptr& typeface, float height);

    juce::Typeface::Ptr jost, bold, medium, light;
};

/** Writes image as an 8-bit RGBA PNG; false when the file could not be written. */
bool writePng (const juce::Image& image, const juce::File& target);

/** Text with extra letter spacing (in units of the font height), as the window's captions use. */
void drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Font font, float tracking,
                      juce::Rectangle<float> area, juce::Justification justification);

/** A soft shadow under a rounded rectangle, made from a few expanding translucent layers. */
void drawSoftShadow (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                     float radius, float offsetY, float opacity);

/** Fine, even grain over an opaque image, so that large gradients do not band. */
void addGrain (juce::Image& image, int amplitude, juce::int64 seed);

} // namespace tavo::resources
