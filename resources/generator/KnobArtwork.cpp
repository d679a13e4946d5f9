/*
 * Paints the knob pictures and the threshold handle into square, transparent ARGB images by
 * stacking layers: a shadow, a ridged skirt, a dished face and a mark. Every size and position is
 * a fraction of the image size s, so one routine serves both the 128- and 256-pixel knobs. Most
 * line widths have a floor so that small pictures keep visible lines. Three helpers take a centre
 * and a radius; fillRadial shades a disc from its centre outwards, and the style functions supply
 * the four colours each knob uses.
 */
#include "KnobArtwork.h"
#include "ArtworkPainter.h"

namespace tavo::resources
{
namespace
{

void fillDisc (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // A square of side 2 * radius centred on centre, so the ellipse is a circle of that radius.
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

void strokeCircle (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness)
{
    g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), thickness);
}

void fillRadial (juce::Graphics& g, juce::Point<float> centre, float radius,
                 juce::Colour inner, juce::Colour outer, float innerStop = 0.0f)
{
    // The last argument makes the gradient radial: inner at the centre, outer at the given radius.
    juce::ColourGradient gradient (inner, centre, outer, centre.translated (radius, 0.0f), true);

    // Repeating the inner colour at innerStop keeps it flat over that fraction of the radius; with
    // 0.80 the colour only starts blending in the outer fifth.
    if (innerStop > 0.0f)
        gradient.addColour (innerStop, inner);

    g.setGradientFill (gradient);
    fillDisc (g, centre, radius);
}

} // namespace

KnobStyle pinkKnobStyle()
{
    // The four colours follow KnobStyle's field order: face, face edge, skirt, pointer.
    return { Palette::pink.brighter (0.08f), Palette::pink.darker (0.25f),
             juce::Colour (0xff2a2a2d), Palette::ivory };
}

KnobStyle blueKnobStyle()
{
    return { juce::Colour (0xff5f8795), juce::Colour (0xff466571), juce::Colour (0xff26282b), Palette::ivory };
}

KnobStyle whiteKnobStyle()
{
    return { Palette::ivory, juce::Colour (0xffd3d0c7), juce::Colour (0xff2a2a2d), Palette::ink };
}

juce::Image drawKnob (const KnobStyle& style, int size)
{
    // The final true clears the image, so every pixel outside the drawn discs stays fully
    // transparent.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    const auto s = (float) size;
    const juce::Point<float> centre (s * 0.5f, s * 0.5f);

    // Contact shadow: round, so it stays put however the picture turns.
    fillRadial (g, centre, s * 0.5f, juce::Colours::black.withAlpha (0.55f),
                juce::Colours::transparentBlack, 0.80f);

    // Skirt: a dark ring with fine ridges for grip.
    const auto skirtRadius = s * 0.455f;
    fillRadial (g, centre, skirtRadius, style.skirt.brighter (0.25f), style.skirt.darker (0.35f), 0.80f);

    constexpr int ridges = 60;

    // Sixty ridges, one every 6 degrees. Each is a dark line from 0.405 s to just inside the
    // skirt's edge, plus a faint light copy shifted 0.004 s to the right. At size 128 the dark
    // line is max (1, 1.024) = 1.024 px wide and the light one max (0.5, 0.512) = 0.512 px.
    for (int i = 0; i < ridges; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
        const auto inner = centre.getPointOnCircumference (s * 0.405f, angle);
        const auto outer = centre.getPointOnCircumference (skirtRadius - s * 0.006f, angle);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.drawLine ({ inner, outer }, juce::jmax (1.0f, s * 0.008f));
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawLine ({ inner.translated (s * 0.004f, 0.0f), outer.translated (s * 0.004f, 0.0f) },
                    juce::jmax (0.5f, s * 0.004f));
    }

    g.setColour (juce::Colours::white.withAlpha (0.10f));
    strokeCircle (g, centre, skirtRadius - s * 0.004f, juce::jmax (0.75f, s * 0.006f));

    // Face: a shallow dish, lighter in the middle where the value is written.
    const auto faceRadius = s * 0.395f;
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // A black disc 0.012 s wider than the face goes down first, so a dark rim shows between the
    // skirt and the face.
    fillDisc (g, centre, faceRadius + s * 0.012f);
    fillRadial (g, centre, faceRadius, style.face, style.faceEdge, 0.55f);

    g.setColour (juce::Colours::white.withAlpha (0.22f));
    strokeCircle (g, centre, faceRadius - s * 0.008f, juce::jmax (0.75f, s * 0.008f));

    // Position mark at twelve o'clock, with a faint halo so it reads on any face.
    const auto markWidth = s * 0.042f;
    // At size 256 the mark is 10.752 px wide and 26.88 px tall, with its top at y = 128 - 101.12 +
    // 8.96 = 35.84.
    const juce::Rectangle<float> mark (centre.x - markWidth * 0.5f, centre.y - faceRadius + s * 0.035f,
                                       markWidth, s * 0.105f);
    g.setColour (style.pointer.withAlpha (0.25f));
    // The halo is the mark grown by 0.012 s on each side at a quarter of the pointer's opacity. It
    // is drawn first so that the solid mark covers its middle.
    g.fillRoundedRectangle (mark.expanded (s * 0.012f), markWidth);
    g.setColour (style.pointer);
    g.fillRoundedRectangle (mark, markWidth * 0.5f);

    return image;
}

juce::Image drawThresholdThumb (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    const auto s = (float) size;
    const juce::Point<float> centre (s * 0.5f, s * 0.5f);

    // The shadow sits 0.03 s below the centre, to match the light from above.
    fillRadial (g, centre.translated (0.0f, s * 0.03f), s * 0.48f, juce::Colours::black.withAlpha (0.6f),
                juce::Colours::transparentBlack, 0.62f);

    const auto radius = s * 0.34f;
    const auto body = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    // Lit from above: the handle never turns.
    g.setGradientFill (juce::ColourGradient (Palette::ivory, body.getX(), body.getY(),
                                             juce::Colour (0xffbdbab2), body.getX(), body.getBottom(), false));
    g.fillEllipse (body);

    // A light inner rim and then a dark outline give the handle an edge against any background.
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.drawEllipse (body.reduced (s * 0.012f), s * 0.014f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (body, s * 0.012f);

    // The threshold line through its middle.
    const auto line = juce::Rectangle<float> (radius * 1.15f, s * 0.06f).withCentre (centre);
    g.setColour (Palette::pink.withAlpha (0.3f));
    g.fillRoundedRectangle (line.expanded (s * 0.02f), s * 0.05f);
    g.setColour (Palette::pink);
    g.fillRoundedRectangle (line, s * 0.03f);

    return image;
}

} // namespace tavo::resources
