// Sheets of the glass panels, overlays, progress bar and info panel as a user sees them, over the
// editor's own background and over a busy pattern, written as PNG files into the screenshot folder
// so that a person can look at them. The checks here only make sure each sheet was drawn.

#include "controls/look/GlassPanel.h"
#include "controls/widgets/EphemeralOverlay.h"
#include "controls/widgets/InfoPanel.h"
#include "controls/widgets/LearnProgressBar.h"

#include "Screenshot.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    constexpr int editorWidth = 880, editorHeight = 416;
    const juce::Colour editorDark { 0xff161616 };

    juce::Image editorBackground()
    {
        return juce::ImageCache::getFromMemory (BinaryData::TAVO_BGA_png, BinaryData::TAVO_BGA_pngSize);
    }

    /** Saturated stripes, circles and a checkerboard: every kind of edge and colour a translucent
        panel may sit over. */
    void paintBusyPattern (juce::Graphics& g, juce::Rectangle<int> area)
    {
        const auto tile = 16;

        for (int y = area.getY(); y < area.getBottom(); y += tile)
        {
            for (int x = area.getX(); x < area.getRight(); x += tile)
            {
                g.setColour (((x + y) / tile) % 2 == 0 ? juce::Colour (0xffe8e8e8) : juce::Colour (0xff202020));
                g.fillRect (x, y, tile, tile);
            }
        }

        const juce::Colour hues[] { juce::Colour (0xffd368ac), juce::Colour (0xff3aa0ff), juce::Colour (0xffffc83a), juce::Colour (0xff38d17a) };

        for (int i = 0; i < 24; ++i)
        {
            g.setColour (hues[i % 4].withAlpha (0.85f));
            const auto cx = (float) area.getX() + (float) ((i * 97) % area.getWidth());
            const auto cy = (float) area.getY() + (float) ((i * 53) % area.getHeight());
            g.fillEllipse (cx - 30.0f, cy - 30.0f, 60.0f, 60.0f);
            g.drawLine ((float) area.getX(), cy, (float) area.getRight(), cy + 40.0f, 3.0f);
        }
    }

    enum class Backdrop { editorImage, darkFill, busy };

    void paintBackdrop (juce::Graphics& g, juce::Rectangle<int> area, Backdrop backdrop)
    {
        switch (backdrop)
        {
            case Backdrop::editorImage:
                g.fillAll (editorDark);
                g.drawImage (editorBackground(), area.toFloat(), juce::RectanglePlacement::fillDestination);
                break;
            case Backdrop::darkFill:
                g.fillAll (editorDark);
                break;
            case Backdrop::busy:
                paintBusyPattern (g, area);
                break;
        }
    }

    /** Draws at the given scale onto an opaque canvas of the editor's size. */
    template <typename Painter>
    juce::Image drawSheet (float scale, Backdrop backdrop, Painter&& paintContent)
    {
        juce::Image image (juce::Image::RGB, juce::roundToInt (editorWidth * scale), juce::roundToInt (editorHeight * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));

        {
            // The backdrop's last colour must not tint or fade what is drawn over it.
            const juce::Graphics::ScopedSaveState state (g);
            paintBackdrop (g, { editorWidth, editorHeight }, backdrop);
        }

        paintContent (g);
        return image;
    }

    void drawPanels (juce::Graphics& g)
    {
        const auto callout = calloutGlassPanelStyle (juce::Colour (0xff4c4c4c));
        auto infoStyle = defaultGlassPanelStyle();
        infoStyle.cornerRadius = 12.0f;

        drawGlassPanel (g, { 8.0f, 72.0f, 240.0f, 288.0f }, infoStyle);                 // the info panel's place
        drawGlassPanel (g, { 264.0f, 40.0f, 300.0f, 180.0f }, defaultGlassPanelStyle()); // a dialog
        drawGlassPanel (g, { 264.0f, 236.0f, 160.0f, 64.0f }, defaultGlassPanelStyle());
        drawGlassPanel (g, { 440.0f, 236.0f, 40.0f, 24.0f }, defaultGlassPanelStyle());
        drawGlassPanel (g, { 440.0f, 276.0f, 60.0f, 2.0f }, defaultGlassPanelStyle());
        drawGlassPanel (g, { 590.0f, 40.0f, 270.0f, 340.0f }, callout);                 // the preset call-out
        drawGlassPanel (g, { 264.0f, 316.0f, 300.0f, 80.0f }, callout);
    }

    struct SheetCase
    {
        const char* name;
        Backdrop backdrop;
        float scale;
    };

    void PrintTo (const SheetCase& c, std::ostream* os)    { *os << c.name; }
}

class GlassLookSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P (GlassLookSheet, PanelsOverTheBackdrop)
{
    const auto& param = GetParam();
    const auto sheet = drawSheet (param.scale, param.backdrop, drawPanels);
    ASSERT_TRUE (sheet.isValid());
    tavo::test::saveScreenshot (sheet, juce::String ("glass-panels-") + param.name);
}

static std::string nameOf (const ::testing::TestParamInfo<SheetCase>& info)    { return info.param.name; }

INSTANTIATE_TEST_SUITE_P (Backdrops, GlassLookSheet,
                          ::testing::Values (SheetCase { "editor", Backdrop::editorImage, 1.0f },
                                             SheetCase { "editor_2x", Backdrop::editorImage, 2.0f },
                                             SheetCase { "dark", Backdrop::darkFill, 1.0f },
                                             SheetCase { "busy", Backdrop::busy, 1.0f }),
                          nameOf);

TEST (GlassLookSheets, CornersAndEdgesMagnified)
{
    // The top-left and bottom-right corners of a default and a call-out panel drawn at 1x over the
    // editor background, each 56 x 56 pixel crop blown up eight times without smoothing, so that
    // the antialiasing of the outline and the shadows' steps can be seen pixel by pixel.
    const auto oneX = drawSheet (1.0f, Backdrop::editorImage, drawPanels);
    const juce::Rectangle<int> crops[] { { 4, 68, 56, 56 }, { 196, 308, 56, 56 },
                                         { 586, 36, 56, 56 }, { 808, 328, 56, 56 } };
    constexpr int zoom = 8, crop = 56;

    juce::Image sheet (juce::Image::RGB, 4 * crop * zoom + 3 * 8, crop * zoom, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::white);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

        for (int i = 0; i < 4; ++i)
            g.drawImage (oneX.getClippedImage (crops[i]), i * (crop * zoom + 8), 0, crop * zoom, crop * zoom, 0, 0, crop, crop);
    }

    ASSERT_TRUE (sheet.isValid());
    tavo::test::saveScreenshot (sheet, "glass-corners-magnified");
}

TEST (GlassLookSheets, OverlayFadePointsProgressBarAndInfoPanel)
{
    // A tuning-like panel with the progress bar at 0, 0.001, 0.5 and 1, an info panel, a row of
    // button-sized overlays each ticked to a later point of a button flash (60 ms in, 260 ms out,
    // peak 0.5) and the bypass dimming held at 0.8 over the lower right.
    juce::Component editor;
    editor.setSize (editorWidth, editorHeight);

    InfoPanel tuningPanel;
    editor.addAndMakeVisible (tuningPanel);
    tuningPanel.setBounds (8, 8, 448, 200);

    LearnProgressBar bars[4];
    const float progresses[] { 0.0f, 0.001f, 0.5f, 1.0f };

    for (int i = 0; i < 4; ++i)
    {
        bars[i].progress = progresses[i];
        bars[i].setBounds (24 + i * 100, 126, 64, 32);
        tuningPanel.addAndMakeVisible (bars[i]);
    }

    InfoPanel infoPanel;
    editor.addAndMakeVisible (infoPanel);
    infoPanel.setBounds (472, 8, 240, 200);

    EphemeralOverlay flashes[8];
    const int ticks[] { 0, 1, 2, 4, 6, 10, 14, 19 };

    for (int i = 0; i < 8; ++i)
    {
        auto& flash = flashes[i];
        editor.addAndMakeVisible (flash);
        flash.setBounds (16 + i * 104, 232, 88, 40);
        flash.fadeInMs = 60;
        flash.fadeOutMs = 260;
        flash.peakAlpha = 0.5f;
        flash.repeatsLeft = 1;
        flash.setCornerRadius (12.0f);

        for (int t = 0; t < ticks[i]; ++t)
            flash.timerCallback();

        flash.setVisible (true);
    }

    EphemeralOverlay bypass;
    editor.addAndMakeVisible (bypass);
    bypass.setFillColour (juce::Colours::black);
    bypass.setCornerRadius (0.0f);
    bypass.setBounds (440, 290, 440, 126);
    bypass.holdAtPeak = true;
    bypass.fadeInMs = 150;
    bypass.peakAlpha = 0.8f;

    for (int t = 0; t < 9; ++t)
        bypass.timerCallback();

    const auto content = tavo::test::renderComponent (editor, 2.0f);

    for (const auto backdrop : { Backdrop::editorImage, Backdrop::busy })
    {
        const auto sheet = drawSheet (2.0f, backdrop, [&] (juce::Graphics& g)
        {
            g.drawImageTransformed (content, juce::AffineTransform::scale (0.5f));
        });

        ASSERT_TRUE (sheet.isValid());
        tavo::test::saveScreenshot (sheet, backdrop == Backdrop::busy ? "overlays-progress-info-busy"
                                                                      : "overlays-progress-info-editor");
    }
}
