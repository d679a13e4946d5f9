// Renders the widgets of this folder in their states over the window's background into PNG
// files (build/controls-screenshots when run by CTest), so that a person can look at the type,
// the knob pictures, the colours and the antialiasing as a user will see them.

#include "ControlTestSupport.h"
#include "Screenshot.h"

#include "controls/look/EditorLookAndFeels.h"
#include "controls/look/EmbeddedTypefaces.h"
#include "controls/look/HoverColourProperty.h"
#include "controls/look/RuveLookAndFeel.h"
#include "controls/widgets/BarButton.h"
#include "controls/widgets/ZorvikPanelToggleHitboxButton.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{

/** Pieces of the window's background with captions, holding the widgets to show. */
class Gallery : public juce::Component
{
public:
    // With window, the whole area starts as a background tile. With plain, only the tiles added
    // through showWindowCornerIn show the image over the dark fill.
    enum class Background { window, plain };

    Gallery (int width, int height, Background background = Background::window)
    {
        setSize (width, height);

        if (background == Background::window)
            backgroundTiles.push_back (getLocalBounds());

        // Opaque is correct because paint fills every pixel first.
        setOpaque (true);
        // Children without a look of their own use this one through their parent.
        setLookAndFeel (&lookAndFeel);
    }

    // Each child's look is reset before deletion, and this component's own look is reset before
    // the lookAndFeel member is destroyed after this body.
    ~Gallery() override
    {
        for (auto* child : getChildren())
            child->setLookAndFeel (nullptr);

        deleteAllChildren();
        setLookAndFeel (nullptr);
    }

    // Takes ownership by releasing the pointer into the child list, where the destructor's
    // deleteAllChildren frees it. It returns a reference so the caller can go on setting up the
    // child.
    template <typename ComponentType>
    ComponentType& add (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds)
    {
        component->setBounds (bounds);
        auto& added = *component;
        addAndMakeVisible (component.release());
        return added;
    }

    void caption (const juce::String& text, juce::Point<int> at)
    {
        // Captions are drawn in paint after the tiles, each in a 400 by 16 box with its text
        // centred vertically and aligned left.
        captions.push_back ({ text, at });
    }

    /** Shows the top left of the window's background in this area, as if the area were the
        window's corner. */
    void showWindowCornerIn (juce::Rectangle<int> area)
    {
        backgroundTiles.push_back (area);
    }

    void paint (juce::Graphics& g) override
    {
        const auto background = juce::ImageCache::getFromMemory (BinaryData::TAVO_BGA_png, BinaryData::TAVO_BGA_pngSize);
        // The dark fill lies under everything, and it is all that shows outside the tiles.
        g.fillAll (juce::Colour (0xff1e1e1e));

        for (const auto& tile : backgroundTiles)
        {
            // The saved state restores the clip after each tile, so one tile's clip does not limit
            // the next.
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (tile);
            // The image is drawn at half size with its top-left corner moved to the tile's
            // top-left corner, so every tile shows the image's top-left region.
            g.drawImageTransformed (background, juce::AffineTransform::scale (0.5f).translated (tile.getPosition()));
        }

        g.setFont (montserratMediumOptionsNoFallback (12.0f));
        g.setColour (juce::Colour (0xffcecdc9));

        for (const auto& [text, at] : captions)
            g.drawText (text, at.x, at.y, 400, 16, juce::Justification::centredLeft, false);
    }

    RuveLookAndFeel lookAndFeel;

private:
    std::vector<juce::Rectangle<int>> backgroundTiles;
    std::vector<std::pair<juce::String, juce::Point<int>>> captions;
};

// Renders at scales 1 and 2 and adds "@2x" to the name for the second render.
void saveAtBothScales (Gallery& gallery, const juce::String& name)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto file = tavo::test::saveScreenshot (tavo::test::renderComponent (gallery, scale),
                                                      name + (scale == 1.0f ? "" : "@2x"));
        const auto folder = juce::SystemStats::getEnvironmentVariable ("TAVO_SCREENSHOT_DIR", {});
        // The file is required to exist only when TAVO_SCREENSHOT_DIR is set. Without it, the test
        // passes whether or not a file was written.
        EXPECT_TRUE (folder.isEmpty() || file.existsAsFile()) << name;
    }
}

TEST (Screenshots, KnobsOfTheThreeColoursAtSeveralAngles)
{
    // Three rows of five knobs, from the lowest position to the highest, with one larger knob on
    // the right.
    Gallery gallery (680, 330);
    const char* types[] = { "blue", "pink", "white" };
    const double positions[] = { 0.0, 0.25, 0.5, 0.75, 1.0 };

    for (int row = 0; row < 3; ++row)
    {
        // Rows are 100 pixels apart. The caption y of row × 100 + 56 sits near the middle of the
        // 84-pixel knob that starts at row × 100 + 12.
        gallery.caption (types[row], { 12, 20 + row * 100 + 36 });

        for (int column = 0; column < 5; ++column)
        {
            auto slider = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
            slider->setRange (0.0, 1.0);
            slider->setValue (positions[column], juce::dontSendNotification);
            // The "knob_type" property chooses the picture for each row, using "blue", "pink" or
            // "white".
            slider->getProperties().set ("knob_type", types[row]);
            gallery.add (std::move (slider), { 70 + column * 88, 12 + row * 100, 84, 84 });
        }
    }

    // A large one, as the main knobs of the window are.
    auto big = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    big->setRange (0.0, 1.0);
    big->setValue (0.6, juce::dontSendNotification);
    big->getProperties().set ("knob_type", "pink");
    gallery.add (std::move (big), { 530, 90, 130, 130 });

    saveAtBothScales (gallery, "knobs");
}

// One button in a row: its text, its setup and its hover, with 0 for none, under 1 for half and 1
// or more for full.
struct ButtonLook
{
    const char* caption;
    std::function<void (BarButton&)> setUp;
    float hover;
};

// Buttons are 34 pixels tall and placed every width + 8 pixels from x = 110. Six 96-pixel buttons
// therefore end at 110 + 6 × 104 − 8 = 726.
void showButtons (Gallery& gallery, int top, const char* rowCaption, const std::vector<ButtonLook>& looks,
                  const FontOptions& font, int width = 96)
{
    gallery.caption (rowCaption, { 12, top + 10 });
    int x = 110;

    for (const auto& look : looks)
    {
        auto& button = gallery.add (std::make_unique<BarButton> (look.caption, font), { x, top, width, 34 });
        // Setup runs after the button is added, so it is already placed before any flag is set.
        look.setUp (button);

        // Full hover advances the clock by 150 ms and half hover by 75 ms, which matches the fade
        // timings checked in the bar button tests.
        if (look.hover > 0.0f)
        {
            const tavo::test::ManualClock clock;
            clock.attachTo (button.getHoverAnimator());
            button.animateHoverTo (1.0f);
            clock.advance (look.hover >= 1.0f ? 150 : 75);
            button.getHoverAnimator().tick();
        }

        x += width + 8;
    }
}

// Rows start every 48 pixels from y = 14, and each row uses its own font size.
TEST (Screenshots, EveryBarButtonLookWithHover)
{
    Gallery gallery (880, 360);

    const auto mode = [] (BarButton& b) { b.getProperties().set ("role", "mode"); };
    const auto on = [] (BarButton& b) { b.setToggleState (true, juce::dontSendNotification); };
    const auto filled = [] (BarButton& b) { b.setFilledStyle (true); };

    showButtons (gallery, 14, "mode", {
        { "BASIC", mode, 0.0f },
        { "KICK", [=] (BarButton& b) { mode (b); on (b); }, 0.0f },
        { "SNARE", [=] (BarButton& b) { mode (b); b.setSelected (true); }, 0.0f },
        { "TOMS", [=] (BarButton& b) { mode (b); on (b); }, 1.0f },
        { "BASIC", [=] (BarButton& b) { mode (b); }, 1.0f },
        { "KICK", [=] (BarButton& b) { mode (b); b.setEnabled (false); }, 0.0f },
    }, montserratBoldOptionsNoFallback (17.0f));

    showButtons (gallery, 62, "bar", {
        { "A", [] (BarButton& b) { b.setBarStyle (true); }, 0.0f },
        { "B", [=] (BarButton& b) { b.setBarStyle (true); on (b); }, 0.0f },
        { "<", [] (BarButton& b) { b.setBarStyle (true); }, 0.5f },
        { ">", [] (BarButton& b) { b.setBarStyle (true); }, 1.0f },
        { "BYP", [] (BarButton& b) { b.setBarStyle (true); b.setEnabled (false); }, 1.0f },
        { "+", [] (BarButton& b) { b.setBarStyle (true); b.setAlwaysLightText (true); }, 0.0f },
    }, montserratMediumOptionsNoFallback (18.0f));

    showButtons (gallery, 110, "default", {
        { "P1", [] (BarButton&) {}, 0.0f },
        { "P2", on, 0.0f },
        { "P3", [] (BarButton&) {}, 0.5f },
        { "P4", on, 1.0f },
        { "P5", [] (BarButton& b) { b.setCornerFlags (true, false, true, false); }, 1.0f },
        { "P6", [] (BarButton& b) { b.setCornerRadius (0.0f); }, 1.0f },
    }, montserratMediumOptionsNoFallback (14.0f));

    showButtons (gallery, 158, "filled", {
        { "MIXING", filled, 0.0f },
        { "MIXING", filled, 1.0f },
        { "CANCEL", [=] (BarButton& b) { filled (b); b.setAlwaysHoverTint (true); }, 1.0f },
        { "MANUAL", [=] (BarButton& b) { filled (b); applyToggleColourScheme (b, toggleColourScheme (false)); }, 1.0f },
        { "LEARN", [=] (BarButton& b) { filled (b); applyToggleColourScheme (b, toggleColourScheme (true)); }, 0.0f },
        { "LEARN", [=] (BarButton& b) { filled (b); applyToggleColourScheme (b, toggleColourScheme (true)); }, 1.0f },
    }, montserratMediumOptionsNoFallback (15.0f));

    // The second "filled" row shows the hover colour property at half fade, a disabled button with
    // the tint forced on, and custom colour pairs.
    showButtons (gallery, 206, "filled", {
        { "START", [=] (BarButton& b) { filled (b); setHoverColourProperty (b, juce::Colour (0xffdc91c2)); }, 0.5f },
        { "CLEAR", [=] (BarButton& b) { filled (b); b.setAlwaysHoverTint (true); b.setEnabled (false); }, 1.0f },
        { "GRAPH: A", [=] (BarButton& b) { filled (b); b.setCustomColours (juce::Colour (0xff2d2d2d), juce::Colour (0xffd368ac)); }, 0.0f },
        { "Deb MIX", [=] (BarButton& b) { filled (b); b.setCustomColours (juce::Colour (0xffd368ac), juce::Colours::white); b.setAlwaysLightText (true); }, 0.0f },
    }, montserratMediumOptionsNoFallback (13.0f));

    // Preset buttons are 200 pixels wide and use the font with system fallback, unlike the other
    // rows.
    showButtons (gallery, 254, "preset", {
        { "Default", [] (BarButton& b) { b.setBarStyle (true); b.setAlwaysLightText (true); b.getProperties().set ("isPresetDisplay", true); }, 0.0f },
        { "Kick Natural Decay", [] (BarButton& b) { b.setBarStyle (true); b.setAlwaysLightText (true); b.getProperties().set ("isPresetDisplay", true); }, 1.0f },
    }, montserratMediumOptions (17.0f), 200);

    // Menu entries are aligned left with a text inset of 16.
    showButtons (gallery, 302, "menu", {
        { "Copy A to B", [] (BarButton& b) { b.setBarStyle (true); b.setAlwaysLightText (true); b.textInset = 16; b.setJustification (juce::Justification::centredLeft); }, 0.0f },
        { "Paste to A", [] (BarButton& b) { b.setBarStyle (true); b.setAlwaysLightText (true); b.textInset = 16; b.setJustification (juce::Justification::centredLeft); }, 1.0f },
    }, montserratMediumOptionsNoFallback (15.0f), 200);

    saveAtBothScales (gallery, "barbuttons");
}

TEST (Screenshots, PanelToggleHitboxIdleAndHighlighted)
{
    // The hit box where the window has it, over the logo in the top left corner.
    Gallery gallery (440, 96, Gallery::Background::plain);
    // A local look, set on each hit box explicitly instead of the gallery's own look.
    ZorvikHitboxLNF hitboxLook;

    for (int i = 0; i < 2; ++i)
    {
        const auto corner = juce::Point<int> (i * 224, 0);
        // Each sample gets a 216 by 72 tile of the window's corner, starting at x = 0 and x = 224.
        // The hit box covers 128 by 64 pixels, 32 pixels in from that corner.
        gallery.showWindowCornerIn ({ corner.x, 0, 216, 72 });
        gallery.caption (i == 0 ? "idle" : "highlighted", corner + juce::Point<int> (36, 76));

        auto& hitbox = gallery.add (std::make_unique<ZorvikPanelToggleHitboxButton> ("zorvikPanelToggleHitbox"),
                                    { corner.x + 32, 0, 128, 64 });
        hitbox.setLookAndFeel (&hitboxLook);

        // Only the second hit box completes the hover fade, to show the highlighted state.
        if (i == 1)
            tavo::test::completeFade (hitbox.getHoverAnimator(), 1.0f);
    }

    saveAtBothScales (gallery, "hitbox");

    // hitboxLook is declared after the gallery, so it is destroyed first. The children must drop
    // it here, before the gallery's destructor runs.
    for (auto* child : gallery.getChildren())
        child->setLookAndFeel (nullptr);
}

TEST (Screenshots, TextInEachOfTheFourFonts)
{
    // Four fonts in rows, each shown at three sizes.
    Gallery gallery (1200, 330, Gallery::Background::plain);

    struct Sample
    {
        const char* caption;
        // Each sample holds a function that builds font options for a given height.
        FontOptions (*options) (float);
    };

    const Sample samples[] = {
        { "Montserrat Medium", montserratMediumOptions },
        { "Montserrat Light", montserratLightOptions },
        { "Montserrat Bold", montserratBoldOptions },
        { "Jost Black", jostOptions },
    };

    int y = 10;

    for (const auto& sample : samples)
    {
        gallery.caption (sample.caption, { 12, y + 20 });
        int x = 150;

        for (const auto height : { 13.0f, 17.0f, 28.0f })
        {
            auto label = std::make_unique<juce::Label> (juce::String(), "TAVO Debleed -24.0 dB 120 ms");
            label->setFont (toFont (sample.options (height)));
            label->setColour (juce::Label::textColourId, juce::Colour (0xfff2f0e9));
            // Heights of 13, 17 and 28 get widths of 240, 300 and 500, so a row ends at 150 + 1040
            // = 1190, inside the 1200-pixel gallery.
            const auto width = height > 20.0f ? 500 : (height > 15.0f ? 300 : 240);
            gallery.add (std::move (label), { x, y, width, 56 });
            x += width;
        }

        // Rows start at y = 10, 72, 134 and 196, which leaves y at 258 after the loop.
        y += 62;
    }

    gallery.caption ("(a font of the machine, for comparison)", { 150, y + 4 });
    auto system = std::make_unique<juce::Label> (juce::String(), "TAVO Debleed -24.0 dB 120 ms");
    // This font is requested by name from the system rather than from the embedded typefaces.
    system->setFont (juce::Font ("Montserrat", 17.0f, juce::Font::plain));
    system->setColour (juce::Label::textColourId, juce::Colour (0xff9a9890));
    gallery.add (std::move (system), { 450, y - 6, 300, 36 });

    saveAtBothScales (gallery, "fonts");
}

} // namespace
