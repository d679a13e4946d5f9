/*
 * Paints the editor's background artwork and the waveform plot's grid as images.
 * drawEditorBackground lays out everything in window points (880 × 416) and draws through a 2×
 * scale into a 1760 × 832 image. The order is: the window gradient, the top bar, the knob panel
 * with its knob seats, the threshold scale, the waveform bay and the side column, each step
 * painting over the earlier ones. Grain is added once all drawing is done. drawGrid paints at
 * pixel size without a transform. Both use the Palette colours and the ArtworkPainter helpers.
 */
#include "BackgroundArtwork.h"

#include <array>

namespace tavo::resources
{
namespace
{

// Window size in points; multiplied by artScale, the image is 1760 × 832 pixels.
constexpr float windowWidth = 880.0f, windowHeight = 416.0f;
constexpr float artScale = 2.0f;

/** Where the window's controls sit (window coordinates). */
namespace Layout
{
    // Each rectangle is x, y, width, height in window points, the positions the artwork is drawn
    // under.
    const juce::Rectangle<float> topBar      { 0.0f, 0.0f, windowWidth, 64.0f };
    const juce::Rectangle<float> logo        { 32.0f, 0.0f, 128.0f, 64.0f };
    const juce::Rectangle<float> knobPanel   { 20.0f, 80.0f, 346.0f, 320.0f };
    const juce::Rectangle<float> thumbTrack  { 392.0f, 144.0f, 32.0f, 240.0f };
    const juce::Rectangle<float> waveform    { 432.0f, 144.0f, 304.0f, 224.0f };
    const juce::Rectangle<float> modeTabs    { 456.0f, 112.0f, 256.0f, 32.0f };
    const juce::Rectangle<float> sideColumn  { 744.0f, 72.0f, 128.0f, 336.0f };

    struct Knob { juce::Rectangle<float> bounds; const char* caption; };

    // The last two knobs are 128 wide; any width over 100 selects the large style in drawKnobSeat.
    const std::array<Knob, 6> knobs {{
        { {  48.0f, 112.0f,  64.0f,  64.0f }, "IN" },
        { { 128.0f, 112.0f,  64.0f,  64.0f }, "DEBLEED" },
        { { 208.0f, 112.0f,  64.0f,  64.0f }, "HOLD" },
        { { 288.0f, 112.0f,  64.0f,  64.0f }, "OUT" },
        { {  56.0f, 224.0f, 128.0f, 128.0f }, "REDUCTION" },
        { { 216.0f, 224.0f, 128.0f, 128.0f }, "TAIL" },
    }};
}

// The knobs turn through the framework's default range, 1.2 pi to 2.8 pi from twelve o'clock.
constexpr float knobStartAngle = juce::MathConstants<float>::pi * 1.2f;
// The travel is 1.6 pi, or 288 degrees, measured clockwise from twelve o'clock as
// getPointOnCircumference takes angles.
constexpr float knobEndAngle   = juce::MathConstants<float>::pi * 2.8f;

/** The threshold scale of the thumb beside the waveform: 0..-20 dB over the top 70 %. */
float thresholdY (float dB)
{
    // top = 159.5 and bottom = 366.5, so span = 207 and upper = 144.9. Input is clamped to −60..0
    // dB.
    constexpr float top = 144.0f + 15.5f, bottom = 144.0f + 237.0f + 1.5f - 16.0f;
    const auto span = bottom - top, upper = 0.7f * span;
    const auto level = juce::jlimit (-60.0f, 0.0f, dB);

    // Linear within each part: −20 dB maps to 304.4. Below that, −40 maps to 335.45 and −60 to
    // 366.5, squeezing 40 dB into the lower 30 %.
    if (level >= -20.0f)
        return top + (0.0f - level) / 20.0f * upper;

    return top + upper + (-20.0f - level) / 40.0f * (span - upper);
}

// strength scales every alpha here (shadow, fill, lit edge, outline), so 0.4 gives a fainter
// panel.
void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float corner, float strength)
{
    // The shadow is drawn first so that the panel fill covers its inner part.
    drawSoftShadow (g, area, corner, 14.0f, 5.0f, 0.9f * strength);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff242427).withMultipliedAlpha (strength),
                                             area.getX(), area.getY(),
                                             juce::Colour (0xff1b1b1d).withMultipliedAlpha (strength),
                                             area.getX(), area.getBottom(), false));
    g.fillRoundedRectangle (area, corner);

    // Lit edge on top, shade along the bottom, hairline outline.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.07f * strength),
                                             area.getX(), area.getY(),
                                             juce::Colours::transparentWhite,
                                             area.getX(), area.getY() + 24.0f, false));
    g.fillRoundedRectangle (area, corner);

    g.setColour (juce::Colours::white.withAlpha (0.07f * strength));
    // Inset by 0.25 so the 0.5-point outline lies inside the panel.
    g.drawRoundedRectangle (area.reduced (0.25f), corner, 0.5f);
}

// A recess: a faint light rim, one point larger and shifted down 0.5 so it shows mostly below;
// then a dark fill, and a shadow fading over the top 8 points.
void drawWell (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillRoundedRectangle (area.expanded (1.0f).translated (0.0f, 0.5f), corner + 1.0f);
    g.setColour (juce::Colour (0xff0e0e10));
    g.fillRoundedRectangle (area, corner);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.5f), area.getX(), area.getY(),
                                             juce::Colours::transparentBlack, area.getX(), area.getY() + 8.0f, false));
    g.fillRoundedRectangle (area, corner);
}

void drawKnobSeat (juce::Graphics& g, const ArtworkFonts& fonts, const Layout::Knob& knob)
{
    const auto bounds = knob.bounds;
    const auto centre = bounds.getCentre();
    // Large means the 128-point knobs, which get more ticks, longer ticks and a bolder caption.
    const auto large = bounds.getWidth() > 100.0f;
    const auto radius = bounds.getWidth() * 0.5f;

    // A recessed seat under the knob.
    const auto seat = bounds.reduced (bounds.getWidth() * 0.02f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0c0c0e), centre.x, seat.getY(),
                                             juce::Colour (0xff202023), centre.x, seat.getBottom(), false));
    g.fillEllipse (seat);

    // Scale: ticks over the knob's travel, the ends a little longer.
    const auto ticks = large ? 31 : 9;
    // Ticks start just outside the knob's radius, so the knob never covers them.
    const auto inner = radius + (large ? 5.0f : 2.5f);

    for (int i = 0; i < ticks; ++i)
    {
        const auto t = (float) i / (float) (ticks - 1);
        const auto angle = knobStartAngle + t * (knobEndAngle - knobStartAngle);
        const auto major = (i == 0 || i == ticks - 1 || i == ticks / 2);
        const auto length = major ? (large ? 7.0f : 4.0f) : (large ? 4.0f : 2.0f);

        g.setColour ((major ? Palette::caption : Palette::caption.withAlpha (0.35f)));
        g.drawLine ({ centre.getPointOnCircumference (inner, angle),
                      centre.getPointOnCircumference (inner + length, angle) },
                    major ? 1.4f : 0.9f);
    }

    const auto captionTop = bounds.getBottom() + (large ? 14.0f : 10.0f);
    const auto font = large ? fonts.montserratBold (12.0f) : fonts.montserratMedium (10.0f);
    g.setColour (large ? Palette::ivory : Palette::caption);
    // The caption box is 140 wide and centred on the knob, so captions wider than a small knob,
    // such as DEBLEED, still fit.
    drawTrackedText (g, knob.caption, font, 0.22f,
                     { centre.x - 70.0f, captionTop, 140.0f, 14.0f }, juce::Justification::centred);
}

void drawTopBar (juce::Graphics& g, const ArtworkFonts& fonts)
{
    const auto bar = Layout::topBar;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff121214), 0.0f, bar.getY(),
                                             juce::Colour (0xff0d0d0f), 0.0f, bar.getBottom(), false));
    g.fillRect (bar);

    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.45f), 0.0f, bar.getBottom(),
                                             juce::Colours::transparentBlack, 0.0f, bar.getBottom() + 12.0f, false));
    // A 12-point shadow below the bar, then a 1-point light line along its last row.
    g.fillRect (bar.withY (bar.getBottom()).withHeight (12.0f));
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRect (bar.withY (bar.getBottom() - 1.0f).withHeight (1.0f));

    // The product mark: also the button that opens the info panel.
    const auto logo = Layout::logo;
    g.setColour (Palette::ivory);
    drawTrackedText (g, "TAVO", fonts.jostBlack (31.0f), 0.04f,
                     logo.withTrimmedLeft (8.0f).withTrimmedTop (9.0f).withHeight (34.0f),
                     juce::Justification::centredLeft);

    g.setColour (Palette::pink);
    // A short pink bar under the mark, at y 45, just left of the "BLEED GATE" line.
    g.fillRoundedRectangle ({ logo.getX() + 9.0f, 45.0f, 18.0f, 3.0f }, 1.5f);

    g.setColour (Palette::caption.withAlpha (0.6f));
    drawTrackedText (g, "BLEED GATE", fonts.montserratMedium (7.5f), 0.3f,
                     { logo.getX() + 31.0f, 42.0f, 90.0f, 9.0f }, juce::Justification::centredLeft);
}

void drawThresholdScale (juce::Graphics& g, const ArtworkFonts& fonts)
{
    const auto track = Layout::thumbTrack;
    const auto x = track.getCentreX();
    const auto top = thresholdY (0.0f), bottom = thresholdY (-60.0f);

    // The well runs from the 0 dB to the −60 dB position (159.5 to 366.5), with 2 points added at
    // each end.
    drawWell (g, { x - 2.5f, top - 2.0f, 5.0f, bottom - top + 4.0f }, 2.5f);

    struct Mark { float dB; bool labelled; };
    // Only 0, −10, −20, −40 and −60 carry labels. The ticks are evenly spaced in dB but not on
    // screen, because thresholdY squeezes everything below −20.
    constexpr std::array<Mark, 11> marks {{
        { 0.0f, true }, { -5.0f, false }, { -10.0f, true }, { -15.0f, false }, { -20.0f, true },
        { -25.0f, false }, { -30.0f, false }, { -40.0f, true }, { -45.0f, false }, { -50.0f, false },
        { -60.0f, true }
    }};

    for (const auto& mark : marks)
    {
        const auto y = thresholdY (mark.dB);
        g.setColour (Palette::caption.withAlpha (mark.labelled ? 0.75f : 0.3f));
        g.drawLine (track.getX() - (mark.labelled ? 6.0f : 4.0f), y, track.getX() - 1.0f, y,
                    mark.labelled ? 1.0f : 0.8f);

        if (mark.labelled)
        {
            g.setColour (Palette::caption.withAlpha (0.7f));
            g.setFont (fonts.montserratMedium (7.0f));
            // The label box ends at track.getX() − 8, two points short of the longest ticks.
            g.drawText (juce::String (juce::roundToInt (mark.dB)), juce::Rectangle<float> (track.getX() - 30.0f, y - 5.0f, 22.0f, 10.0f),
                        juce::Justification::centredRight, false);
        }
    }

    g.setColour (Palette::caption);
    drawTrackedText (g, "THRESHOLD", fonts.montserratMedium (9.0f), 0.22f,
                     { x - 50.0f, track.getBottom() + 6.0f, 100.0f, 12.0f }, juce::Justification::centred);
}

void drawWaveformBay (juce::Graphics& g, const ArtworkFonts& fonts)
{
    const auto plot = Layout::waveform;
    // The union covers y 112..368 and x 432..736; expanded and raised, it spans y 104..374 and x
    // 426..742.
    const auto bay = plot.getUnion (Layout::modeTabs).expanded (6.0f).withTrimmedTop (-2.0f);

    // Trimming 30 points puts the panel's top at y 134: the plot (from 144) sits inside it, while
    // the tabs (112..144) stand mostly above it.
    drawPanel (g, bay.withTrimmedTop (Layout::modeTabs.getHeight() - 2.0f), 10.0f, 1.0f);

    // The plot sits in a dark well; the mode tabs stand on its upper edge.
    drawWell (g, plot.expanded (3.0f), 6.0f);
    g.setColour (Palette::plot);
    g.fillRoundedRectangle (plot, 4.0f);

    g.setColour (Palette::pink);
    // A 1-point pink line along the tabs' bottom edge, widened by 24 on each side to x 432..736,
    // the plot's full width.
    g.fillRect (Layout::modeTabs.withY (Layout::modeTabs.getBottom() - 1.0f).withHeight (1.0f)
                                .withTrimmedLeft (-24.0f).withTrimmedRight (-24.0f));

    // A legend under the plot: the detector swatch and label at the right, the steel-blue input
    // swatch and label at the left.
    g.setColour (Palette::caption.withAlpha (0.7f));
    drawTrackedText (g, "DETECTOR", fonts.montserratMedium (8.0f), 0.3f,
                     { plot.getRight() - 80.0f, plot.getBottom() + 7.0f, 80.0f, 10.0f },
                     juce::Justification::centredRight);
    g.setColour (Palette::caption);
    g.fillRoundedRectangle ({ plot.getRight() - 78.0f, plot.getBottom() + 11.0f, 10.0f, 2.0f }, 1.0f);
    g.setColour (Palette::steelBlue.brighter (0.4f));
    g.fillRoundedRectangle ({ plot.getX(), plot.getBottom() + 9.5f, 10.0f, 5.0f }, 1.5f);
    g.setColour (Palette::caption.withAlpha (0.7f));
    drawTrackedText (g, "INPUT", fonts.montserratMedium (8.0f), 0.3f,
                     { plot.getX() + 14.0f, plot.getBottom() + 7.0f, 60.0f, 10.0f }, juce::Justification::centredLeft);
}

void drawSideColumn (juce::Graphics& g, const ArtworkFonts& fonts)
{
    const auto column = Layout::sideColumn;
    drawPanel (g, column, 12.0f, 0.4f);

    g.setColour (Palette::caption.withAlpha (0.35f));
    // The colour is set before the saved state, so it stays after the state is restored; the
    // rotation is undone when this function returns.
    juce::Graphics::ScopedSaveState state (g);
    // A quarter turn anticlockwise about the column's centre, so the caption reads from bottom to
    // top.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi,
                                                     column.getCentreX(), column.getCentreY()));
    // The 200 × 14 box is in rotated coordinates, so its 200 points lie along the column's
    // 336-point height.
    drawTrackedText (g, "SIDECHAIN", fonts.montserratMedium (10.0f), 0.6f,
                     juce::Rectangle<float> (200.0f, 14.0f).withCentre (column.getCentre()),
                     juce::Justification::centred);
}

} // namespace

juce::Image drawEditorBackground (const ArtworkFonts& fonts)
{
    const auto width = juce::roundToInt (windowWidth * artScale), height = juce::roundToInt (windowHeight * artScale);
    // Starts cleared to transparent; the opaque fill below is what lets addGrain touch every
    // pixel.
    juce::Image image (juce::Image::ARGB, width, height, true);

    {
        // The Graphics lives in its own scope, so all drawing is finished before addGrain reads
        // the pixels.
        juce::Graphics g (image);
        // From here on, every coordinate is in window points.
        g.addTransform (juce::AffineTransform::scale (artScale));

        g.setGradientFill (juce::ColourGradient (Palette::window, 0.0f, 0.0f,
                                                 Palette::windowDeep, 0.0f, windowHeight, false));
        g.fillAll();

        // A wide, faint light falling on the middle of the window.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.035f), windowWidth * 0.45f, 120.0f,
                                                 juce::Colours::transparentWhite, windowWidth * 0.45f, 520.0f, true));
        g.fillAll();

        drawTopBar (g, fonts);
        drawPanel (g, Layout::knobPanel, 14.0f, 1.0f);

        for (const auto& knob : Layout::knobs)
            drawKnobSeat (g, fonts, knob);

        g.setColour (juce::Colours::white.withAlpha (0.05f));
        // A divider at y 208 between the small-knob row and the large-knob row, inset 20 points
        // from each side of the panel.
        g.fillRect (juce::Rectangle<float> (Layout::knobPanel.getX() + 20.0f, 208.0f, Layout::knobPanel.getWidth() - 40.0f, 1.0f));

        drawThresholdScale (g, fonts);
        drawWaveformBay (g, fonts);
        drawSideColumn (g, fonts);
    }

    addGrain (image, 2, 0x7a5f0c);
    return image;
}

juce::Image drawGrid()
{
    constexpr int width = 2248, height = 1152;
    juce::Image image (juce::Image::ARGB, width, height, true);

    {
        juce::Graphics g (image);
        g.setColour (Palette::plot);
        g.fillAll();

        for (int x = 0; x <= width; x += 16)
        {
            const auto major = x % 128 == 0;
            g.setColour (juce::Colours::white.withAlpha (major ? 0.09f : 0.035f));
            g.fillRect (x, 0, major ? 2 : 1, height);
        }

        for (int y = 0; y <= height; y += 16)
        {
            const auto major = y % 128 == 0;
            g.setColour (juce::Colours::white.withAlpha (major ? 0.09f : 0.035f));
            g.fillRect (0, y, width, major ? 2 : 1);
        }

        // A vignette: transparent at the centre, darkening to 45 % black at the corners, since the
        // gradient's radius reaches (0, 0).
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, width * 0.5f, height * 0.5f,
                                                 juce::Colours::black.withAlpha (0.45f), 0.0f, 0.0f, true));
        g.fillAll();
    }

    // The plot fill is opaque, so the grain covers the whole grid image.
    addGrain (image, 2, 0x6e1d);
    return image;
}

} // namespace tavo::resources
