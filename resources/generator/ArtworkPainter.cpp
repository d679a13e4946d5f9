/*
 * Shared drawing helpers for the generated artwork images: loading the embedded typefaces from a
 * folder, writing PNG files, drawing letter-spaced captions, layered soft shadows and a grain
 * pass. ArtworkFonts keeps one typeface pointer per font file; a file that cannot be read leaves
 * its pointer null, which isValid reports. The drawing helpers work on any Graphics context and
 * keep no state of their own, while addGrain works directly on an image's pixels after drawing is
 * done.
 */
#include "ArtworkPainter.h"

namespace tavo::resources
{

ArtworkFonts::ArtworkFonts (const juce::File& folder)
{
    const auto load = [&folder] (const char* fileName) -> juce::Typeface::Ptr
    {
        juce::MemoryBlock data;

        // A missing, unreadable or empty file yields a null pointer instead of a typeface.
        if (! folder.getChildFile (fileName).loadFileAsData (data) || data.isEmpty())
            return {};

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    };

    jost   = load ("JostBlack.ttf");
    bold   = load ("MontserratBold.ttf");
    medium = load ("MontserratMedium.ttf");
    light  = load ("MontserratLight.ttf");
}

bool ArtworkFonts::isValid() const
{
    return jost != nullptr && bold != nullptr && medium != nullptr && light != nullptr;
}

juce::Font ArtworkFonts::make (const juce::Typeface::Ptr& typeface, float height)
{
    return juce::Font (typeface).withHeight (height);
}

bool writePng (const juce::Image& image, const juce::File& target)
{
    // Deleted first because a JUCE FileOutputStream writes onto the end of an existing file.
    target.deleteFile();
    juce::FileOutputStream stream (target);

    if (! stream.openedOk())
        return false;

    juce::PNGImageFormat png;

    if (! png.writeImageToStream (image, stream))
        return false;

    // Flushing before reading the status lets a failed write show up in the return value.
    stream.flush();
    return stream.getStatus().wasOk();
}

void drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Font font, float tracking,
                      juce::Rectangle<float> area, juce::Justification justification)
{
    // The kerning factor is a fraction of the font height: at height 10 and tracking 0.22, each
    // letter gets 2.2 extra points after it.
    font.setExtraKerningFactor (tracking);
    g.setFont (font);

    // The spacing after the last letter would push centred text off centre.
    const auto trailing = font.getHeight() * tracking;
    auto box = area;

    // Centred text: widening the box by the trailing space moves its centre right by half of it,
    // which cancels the visual shift. Right-justified text: the box also moves right, so the last
    // glyph ends at the original edge. Left-justified text is left as it is.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        box = box.withTrimmedRight (-trailing);
    else if (justification.testFlags (juce::Justification::right))
        box = box.withTrimmedRight (-trailing).translated (trailing, 0.0f);

    g.drawText (text, box, justification, false);
}

void drawSoftShadow (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                     float radius, float offsetY, float opacity)
{
    constexpr int layers = 12;

    // Drawn from the widest layer (t = 1, alpha 0) in to the narrowest, so the overlapping layers
    // build up darkness near the shape. At i = 1 the alpha is opacity × (11/12)² × 0.35, about
    // 0.29 × opacity.
    for (int i = layers; i > 0; --i)
    {
        const auto t = (float) i / (float) layers;
        const auto grow = radius * t;
        g.setColour (juce::Colours::black.withAlpha (opacity * (1.0f - t) * (1.0f - t) * 0.35f));
        g.fillRoundedRectangle (area.expanded (grow).translated (0.0f, offsetY * t), cornerSize + grow);
    }
}

void addGrain (juce::Image& image, int amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);

            // Pixels that are not fully opaque are left as they are.
            if (colour.getAlpha() != 255)
                continue;

            // One offset in -amplitude..amplitude (−2..2 for amplitude 2) is applied to all three
            // channels, so the grain shifts brightness without tinting. The fixed seed makes the
            // result the same on every run.
            const auto offset = random.nextInt (2 * amplitude + 1) - amplitude;
            const auto shift = [offset] (juce::uint8 channel)
            {
                return (juce::uint8) juce::jlimit (0, 255, (int) channel + offset);
            };

            // Built from RGB only, so the pixel stays opaque.
            pixels.setPixelColour (x, y, juce::Colour (shift (colour.getRed()), shift (colour.getGreen()),
                                                       shift (colour.getBlue())));
        }
    }
}

} // namespace tavo::resources
