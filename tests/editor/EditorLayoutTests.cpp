/*
 * Checks the editor's layout against fixed expectations: each widget's parent and pixel bounds,
 * the stacking order of the window's direct children, what starts hidden, which tuning page shows
 * after a relayout, and the button colours. It also checks that every tuning-page widget stays
 * inside the window and that the waveform view paints the window's picture around its plot.
 * Widgets are reached through EditorTestProbe. Tuning sliders and captions are looked up by
 * caption text, not by row, so their row order can change without touching the expectations. Tests
 * that change state call resized() themselves before checking.
 */
#include "EditorTestSupport.h"

#include "controls/look/HoverColourProperty.h"

#include <functional>

using tavo::test::EditorFixture;
using Editor = TAVOAPAudioProcessorEditor;
using Probe = EditorTestProbe;

namespace
{

/** The tuning slider whose caption shows this text, found through the captions themselves. */
int tuningRowCaptioned (Editor& editor, const juce::String& caption)
{
    // Scans every row and returns the first whose caption text matches exactly, so if two rows
    // share a caption the lower row wins.
    for (int row = 0; row < Editor::numTuningSliders; ++row)
        if (Probe::tuningCaption (editor, row).getText() == caption)
            return row;

    // With no match the test records a non-fatal failure and still returns row 0, so the caller
    // gets a real component. Later expectations then compare row 0's widget and may fail as well.
    ADD_FAILURE() << "no tuning caption " << caption;
    return 0;
}

juce::Component& tuningSlider (Editor& e, const juce::String& caption)
{
    // The row becomes the index into the probe's slider container, which takes a size_t.
    return Probe::tuningSliders (e)[(size_t) tuningRowCaptioned (e, caption)];
}

juce::Component& tuningCaption (Editor& e, const juce::String& caption)
{
    return Probe::tuningCaption (e, tuningRowCaptioned (e, caption));
}

enum class Parent { editor, infoPanel, advancedPanel, tuningPanel };

juce::Component& parentComponent (Editor& e, Parent parent)
{
    switch (parent)
    {
        case Parent::infoPanel:     return Probe::infoPanel (e);
        case Parent::advancedPanel: return Probe::advancedPanel (e);
        case Parent::tuningPanel:   return Probe::tuningPanel (e);
        // The editor case falls out of the switch to the final return, and that return also
        // catches any value outside the four enumerators.
        case Parent::editor:        break;
    }

    return e;
}

// One row of the expected layout. The name labels failure messages, the accessor finds the widget
// in a given editor, and the bounds are in the coordinates of the expected parent rather than the
// window.
struct PlacedWidget
{
    const char* name;
    std::function<juce::Component& (Editor&)> widget;
    Parent parent;
    juce::Rectangle<int> bounds;
};

// The trailing return type makes the lambda return the component by reference. Without it the
// lambda would deduce a value type and try to copy the component.
template <typename Member>
std::function<juce::Component& (Editor&)> member (Member accessor)
{
    return [accessor] (Editor& e) -> juce::Component& { return accessor (e); };
}

// The index is captured by value, and the lookup into the probe's mode buttons happens only when
// the function is called with an editor.
std::function<juce::Component& (Editor&)> modeButton (size_t index)
{
    return [index] (Editor& e) -> juce::Component& { return Probe::modeButtons (e)[index]; };
}

std::function<juce::Component& (Editor&)> pageButton (size_t index)
{
    return [index] (Editor& e) -> juce::Component& { return Probe::tuningPageButtons (e)[index]; };
}

std::function<juce::Component& (Editor&)> sideChainLabel (size_t index)
{
    return [index] (Editor& e) -> juce::Component& { return Probe::sideChainKnobLabels (e)[index]; };
}

// The caption is a pointer captured by value, which is valid for the string literals used in the
// table. The row is searched on each call, so the current caption order decides which slider is
// returned.
std::function<juce::Component& (Editor&)> tuningSliderOf (const char* caption)
{
    return [caption] (Editor& e) -> juce::Component& { return tuningSlider (e, caption); };
}

std::function<juce::Component& (Editor&)> tuningCaptionOf (const char* caption)
{
    return [caption] (Editor& e) -> juce::Component& { return tuningCaption (e, caption); };
}

const std::vector<PlacedWidget>& placedWidgets()
{
    // Built once on first use and shared by all tests. The accessors take the editor when called,
    // so each fixture's fresh editor is checked against the same rows. The bounds are relative to
    // the parent: for example, "lpf knob" at {32, 48} inside the advanced panel at {744, 72} lies
    // at x 776, y 120 in the window.
    static const std::vector<PlacedWidget> widgets {
        // The top bar.
        { "previous preset <",     member (Probe::previousPresetButton), Parent::editor, { 172, 15, 34, 34 } },
        { "preset display",        member (Probe::presetDisplayButton),  Parent::editor, { 206, 15, 404, 34 } },
        { "next preset >",         member (Probe::nextPresetButton),     Parent::editor, { 610, 15, 34, 34 } },
        { "state A",               member (Probe::stateAButton),         Parent::editor, { 656, 15, 34, 34 } },
        { "state B",               member (Probe::stateBButton),         Parent::editor, { 690, 15, 34, 34 } },
        { "advanced toggle +",     member (Probe::advancedToggleButton), Parent::editor, { 736, 15, 34, 34 } },
        { "bypass BYP",            member (Probe::bypassButton),         Parent::editor, { 782, 15, 50, 34 } },
        // The main area.
        { "reduction knob",        member (Probe::reductionKnob),        Parent::editor, { 56, 224, 128, 128 } },
        { "tail knob",             member (Probe::tailKnob),             Parent::editor, { 216, 224, 128, 128 } },
        { "in knob",               member (Probe::inKnob),               Parent::editor, { 48, 112, 64, 64 } },
        { "out knob",              member (Probe::outKnob),              Parent::editor, { 288, 112, 64, 64 } },
        { "threshold thumb",       member (Probe::thresholdThumb),       Parent::editor, { 392, 144, 32, 240 } },
        { "mode BASIC",            modeButton (0),                       Parent::editor, { 456, 112, 64, 32 } },
        { "mode KICK",             modeButton (1),                       Parent::editor, { 520, 112, 64, 32 } },
        { "mode SNARE",            modeButton (2),                       Parent::editor, { 584, 112, 64, 32 } },
        { "mode TOMS",             modeButton (3),                       Parent::editor, { 648, 112, 64, 32 } },
        { "waveform",              member (Probe::waveformDisplay),      Parent::editor, { 432, 144, 304, 224 } },
        { "panel toggle hit box",  member (Probe::panelToggleHitbox),    Parent::editor, { 32, 0, 128, 64 } },
        { "dismiss overlay",       member (Probe::panelDismissOverlay),  Parent::editor, { 0, 0, 880, 416 } },
        { "info panel",            member (Probe::infoPanel),            Parent::editor, { 8, 72, 240, 288 } },
        { "advanced panel",        member (Probe::advancedPanel),        Parent::editor, { 744, 72, 128, 336 } },
        { "tuning panel",          member (Probe::tuningPanel),          Parent::editor, { 216, 84, 448, 344 } },
        { "bypass overlay",        member (Probe::bypassOverlay),        Parent::editor, { 0, 60, 880, 356 } },
        // The info panel.
        { "MANUAL",                member (Probe::manualButton),         Parent::infoPanel, { 56, 152, 128, 32 } },
        { "SHORTCUTS",             member (Probe::shortcutsButton),      Parent::infoPanel, { 56, 232, 128, 32 } },
        // The advanced panel: low-pass at the top, high-pass at the bottom.
        { "mixing button",         member (Probe::mixingButton),         Parent::advancedPanel, { 16, 8, 96, 32 } },
        { "lpf knob",              member (Probe::scLpfKnob),            Parent::advancedPanel, { 32, 48, 64, 64 } },
        { "lpf label",             sideChainLabel (2),                   Parent::advancedPanel, { 32, 114, 64, 16 } },
        { "td knob",               member (Probe::scTransientKnob),      Parent::advancedPanel, { 32, 136, 64, 64 } },
        { "hpf knob",              member (Probe::scHpfKnob),            Parent::advancedPanel, { 32, 224, 64, 64 } },
        { "hpf label",             sideChainLabel (0),                   Parent::advancedPanel, { 32, 290, 64, 16 } },
        { "version label",         member (Probe::versionLabel),         Parent::advancedPanel, { 8, 312, 112, 16 } },
        // The tuning panel.
        { "P1",                    pageButton (0),                       Parent::tuningPanel, { 16, 10, 52, 28 } },
        { "P6",                    pageButton (5),                       Parent::tuningPanel, { 316, 10, 52, 28 } },
        { "REL MS slider",         tuningSliderOf ("REL MS"),            Parent::tuningPanel, { 16, 48, 64, 64 } },
        { "REL MS caption",        tuningCaptionOf ("REL MS"),           Parent::tuningPanel, { 16, 114, 64, 16 } },
        { "STR TRIM slider",       tuningSliderOf ("STR TRIM"),          Parent::tuningPanel, { 336, 152, 64, 64 } },
        { "DECAY WT caption",      tuningCaptionOf ("DECAY WT"),         Parent::tuningPanel, { 256, 218, 64, 16 } },
        { "graph mode button",     member (Probe::graphModeButton),      Parent::tuningPanel, { 336, 236, 64, 24 } },
        { "debleed mode button",   member (Probe::debleedModeButton),    Parent::tuningPanel, { 96, 236, 64, 24 } },
        { "GRAPH SPD slider",      tuningSliderOf ("GRAPH SPD"),         Parent::tuningPanel, { 256, 236, 64, 64 } },
        { "GRAPH SPD caption",     tuningCaptionOf ("GRAPH SPD"),        Parent::tuningPanel, { 256, 302, 64, 16 } },
        { "START",                 member (Probe::learnStartButton),     Parent::tuningPanel, { 16, 54, 82, 28 } },
        { "CLEAR",                 member (Probe::learnClearButton),     Parent::tuningPanel, { 108, 54, 82, 28 } },
        { "LEARN",                 member (Probe::learnToggleButton),    Parent::tuningPanel, { 200, 54, 116, 28 } },
        { "INFLUENCE slider",      tuningSliderOf ("INFLUENCE"),         Parent::tuningPanel, { 16, 96, 64, 64 } },
        { "INFLUENCE caption",     tuningCaptionOf ("INFLUENCE"),        Parent::tuningPanel, { 16, 162, 64, 16 } },
        { "learn status label",    member (Probe::learnStatusLabel),     Parent::tuningPanel, { 102, 98, 256, 20 } },
        { "learn confidence label", member (Probe::learnConfidenceLabel), Parent::tuningPanel, { 102, 182, 256, 20 } },
        { "learn progress bar",    member (Probe::learnProgressBar),     Parent::tuningPanel, { 368, 126, 64, 32 } },
        { "K TOM Hz slider",       tuningSliderOf ("K TOM Hz"),          Parent::tuningPanel, { 366, 48, 58, 58 } },
        { "K TOM Hz caption",      tuningCaptionOf ("K TOM Hz"),         Parent::tuningPanel, { 366, 107, 58, 16 } },
        { "S KIK L slider",        tuningSliderOf ("S KIK L"),           Parent::tuningPanel, { 16, 146, 58, 58 } },
        { "S TOM L slider",        tuningSliderOf ("S TOM L"),           Parent::tuningPanel, { 226, 146, 58, 58 } },
        { "S TOM L caption",       tuningCaptionOf ("S TOM L"),          Parent::tuningPanel, { 226, 205, 58, 16 } },
    };

    return widgets;
}

} // namespace

// Each table row must have both the expected parent and exactly the expected bounds.
TEST_F (EditorFixture, EveryWidgetSitsAtItsPlaceInItsParent)
{
    // Every bound in the table assumes an 880 by 416 window. A wrong size stops the test here
    // instead of producing a mismatch for every row.
    ASSERT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (0, 0, 880, 416));

    for (const auto& placed : placedWidgets())
    {
        // Resolves the widget in this test's editor. For tuning rows, this is also where a missing
        // caption would be reported.
        auto& widget = placed.widget (*editor);
        // Compares parent pointers, so a widget with the right bounds but under the wrong panel
        // still fails. The row name labels the failure.
        EXPECT_EQ (widget.getParentComponent(), &parentComponent (*editor, placed.parent)) << placed.name;
        EXPECT_EQ (widget.getBounds(), placed.bounds) << placed.name;
    }
}

TEST_F (EditorFixture, ThePresetDisplaySpansFromTheLeftArrowToTheRightArrow)
{
    auto& display = Probe::presetDisplayButton (*editor);
    // The display's left edge is the previous arrow's right edge: 172 + 34 = 206.
    EXPECT_EQ (display.getX(), Probe::previousPresetButton (*editor).getRight());
    // The display's right edge is the next arrow's left edge: 206 + 404 = 610, which is the next
    // button's x.
    EXPECT_EQ (display.getRight(), Probe::nextPresetButton (*editor).getX());
    // The state buttons touch with no gap: A ends at 656 + 34 = 690, which is where B starts.
    EXPECT_EQ (Probe::stateAButton (*editor).getRight(), Probe::stateBButton (*editor).getX());
}

TEST_F (EditorFixture, TheDirectChildrenAreStackedInConstructionOrder)
{
    auto& e = *editor;
    // Lists every direct child from back to front, in the same order as the editor's children
    // list, where later entries paint over earlier ones.
    const std::vector<juce::Component*> backToFront {
        &Probe::reductionKnob (e), &Probe::tailKnob (e), &Probe::inKnob (e), &Probe::debleedKnob (e),
        &Probe::holdKnob (e), &Probe::outKnob (e), &Probe::thresholdThumb (e), &Probe::waveformDisplay (e),
        &Probe::modeButtons (e)[0], &Probe::modeButtons (e)[1], &Probe::modeButtons (e)[2], &Probe::modeButtons (e)[3],
        &Probe::advancedPanel (e), &Probe::tuningPanel (e), &Probe::infoPanel (e),
        &Probe::panelDismissOverlay (e), &Probe::panelToggleHitbox (e),
        &Probe::previousPresetButton (e), &Probe::nextPresetButton (e), &Probe::presetDisplayButton (e),
        &Probe::stateAButton (e), &Probe::stateBButton (e), &Probe::advancedToggleButton (e), &Probe::bypassButton (e),
        &Probe::bypassOverlay (e), &Probe::presetLoadFlash (e)
    };

    // Copies the child pointers in order so they can be compared with the expected list as a
    // whole.
    std::vector<juce::Component*> children (e.getChildren().begin(), e.getChildren().end());
    // Vector equality needs the same count, members and order, so adding, dropping or reordering
    // any child fails this test.
    EXPECT_EQ (children, backToFront);
    // The button flash must not be a child of any component.
    EXPECT_EQ (Probe::buttonFlash (e).getParentComponent(), nullptr);
}

TEST_F (EditorFixture, PanelsAndOverlaysStartHiddenOnPageP1)
{
    EXPECT_FALSE (Probe::advancedPanel (*editor).isVisible());
    EXPECT_FALSE (Probe::tuningPanel (*editor).isVisible());
    EXPECT_FALSE (Probe::infoPanel (*editor).isVisible());
    EXPECT_FALSE (Probe::panelDismissOverlay (*editor).isVisible());
    EXPECT_FALSE (Probe::bypassOverlay (*editor).isVisible());
    EXPECT_FALSE (Probe::presetLoadFlash (*editor).isVisible());
    // Page index 0 is P1.
    EXPECT_EQ (Probe::tuningPage (*editor), 0);
    // "REL MS" belongs to P1 and must show at start, while "RET/REJ" belongs to P2 and must not.
    EXPECT_TRUE (tuningSlider (*editor, "REL MS").isVisible());
    EXPECT_FALSE (tuningSlider (*editor, "RET/REJ").isVisible());
}

//==============================================================================
namespace
{

/** Every widget of a tuning page that only that page shows, by page. */
std::vector<juce::Component*> pageWidgets (Editor& e, int page)
{
    // One caption list per tuning page: entry 0 is P1 and entry 5 is P6. Every listed slider and
    // its caption belong to that page alone.
    static const std::vector<std::vector<const char*>> captions {
        { "REL MS", "REL SHAPE", "CUT Hz", "DEB REL", "RETRIG", "STR TRIM", "CYM BIAS", "HF EXP", "W THICK",
          "W ROUND", "GRAPH SPD" },
        { "RET/REJ", "SC BIAS", "SNR BODY", "SNR CRK", "SUB VETO", "ONSET REQ", "EVT CONF", "DECAY WT" },
        { "INFLUENCE" },
        { "K BD Hz", "K BD dB", "K SNR Hz", "K SNR M", "K SNR L", "K TOM Hz", "K TOM M", "K TOM L" },
        { "S BD Hz", "S BD dB", "S CRK Hz", "S CRK dB", "S KIK Hz", "S KIK M", "S KIK L", "S TOM Hz",
          "S TOM M", "S TOM L" },
        { "T BD Hz", "T BD dB", "T SNR Hz", "T SNR M", "T SNR L", "T KIK Hz", "T KIK M", "T KIK L" }
    };

    std::vector<juce::Component*> widgets;

    // The page is used directly as an index, so it must be 0 to 5. Each caption adds two
    // components, its slider and then its caption label.
    for (const auto* caption : captions[(size_t) page])
    {
        widgets.push_back (&tuningSlider (e, caption));
        widgets.push_back (&tuningCaption (e, caption));
    }

    // P1 also owns the graph and debleed mode buttons.
    if (page == 0)
        widgets.insert (widgets.end(), { &Probe::graphModeButton (e), &Probe::debleedModeButton (e) });

    // P3 also owns all the learn controls and their labels.
    if (page == 2)
        widgets.insert (widgets.end(), { &Probe::learnStartButton (e), &Probe::learnClearButton (e),
                                         &Probe::learnToggleButton (e), &Probe::learnStatusLabel (e),
                                         &Probe::learnModeLabel (e), &Probe::learnHitsLabel (e),
                                         &Probe::learnConfidenceLabel (e), &Probe::learnProgressBar (e) });

    return widgets;
}

/** Whether a filled button shows the fill and hover colours of a scheme, read from its pixels and
    its "hoverARGB" property. */
bool showsScheme (BarButton& button, const ToggleColourScheme& scheme)
{
    // Renders the button on its own, in its local coordinates.
    const auto image = button.createComponentSnapshot (button.getLocalBounds());
    // Samples a pixel 4 px in from the left edge at half height, taken to be inside the button's
    // fill.
    const auto fill = image.getPixelAt (4, button.getHeight() / 2);
    // The hover colour is not painted at rest, so it is read from the component's property
    // instead.
    const auto hover = getHoverColourProperty (button);
    // The hover colour must be present and match exactly. The painted fill only has to come within
    // 3 per channel of the scheme's fill, which allows for rounding in rendering.
    return hover.has_value() && *hover == scheme.hover
           && std::abs ((int) fill.getRed() - (int) scheme.fill.getRed()) <= 3
           && std::abs ((int) fill.getGreen() - (int) scheme.fill.getGreen()) <= 3
           && std::abs ((int) fill.getBlue() - (int) scheme.fill.getBlue()) <= 3;
}

} // namespace

// Every other page's widgets start visible, so a page that the layout left alone would be caught.
TEST_F (EditorFixture, LayingOutOnPageP4ShowsOnlyP4AndColoursOnlyItsButtonOn)
{
    // Every other page's widgets start visible, so that a page left alone would show up.
    for (int page = 0; page < Editor::numTuningPages; ++page)
        for (auto* widget : pageWidgets (*editor, page))
            widget->setVisible (page != 3);

    // Sets page index 3 (P4) through the probe without going through a button. The explicit
    // resized() then applies it.
    Probe::tuningPage (*editor) = 3;
    editor->resized();

    // After the relayout, each page's widgets must be visible exactly when the page is P4. The
    // failure message names the page, the widget and its bounds.
    for (int page = 0; page < Editor::numTuningPages; ++page)
        for (auto* widget : pageWidgets (*editor, page))
            EXPECT_EQ (widget->isVisible(), page == 3) << "page P" << page + 1 << ": " << widget->getName()
                                                     << " " << widget->getBounds().toString();

    // All six page buttons stay visible, and only P4's button uses the "on" colour scheme.
    for (int page = 0; page < Editor::numTuningPages; ++page)
    {
        auto& button = Probe::tuningPageButtons (*editor)[(size_t) page];
        EXPECT_TRUE (button.isVisible()) << button.getButtonText();
        EXPECT_TRUE (showsScheme (button, toggleColourScheme (page == 3))) << button.getButtonText();
    }

    // Buttons outside the page selector keep the "off" scheme. The learn clear button and the
    // graph mode button stand in for them here.
    EXPECT_TRUE (showsScheme (Probe::learnClearButton (*editor), toggleColourScheme (false)));
    EXPECT_TRUE (showsScheme (Probe::graphModeButton (*editor), toggleColourScheme (false)));
}

// The learn toggle's own state and the processor's learning flag are switched together, and the
// relayout repaints both learn buttons.
TEST_F (EditorFixture, TheLearnButtonsTakeTheOnColoursFromTheirStates)
{
    Probe::learnToggleButton (*editor).setToggleState (true, juce::dontSendNotification);
    processor->learnStatus.learning = true;
    editor->resized();

    // With both states on, the toggle and the start button both show the "on" scheme.
    EXPECT_TRUE (showsScheme (Probe::learnToggleButton (*editor), toggleColourScheme (true)));
    EXPECT_TRUE (showsScheme (Probe::learnStartButton (*editor), toggleColourScheme (true)));

    Probe::learnToggleButton (*editor).setToggleState (false, juce::dontSendNotification);
    processor->learnStatus.learning = false;
    editor->resized();

    // Turning both states off and laying out again brings both buttons back to the "off" scheme.
    EXPECT_TRUE (showsScheme (Probe::learnToggleButton (*editor), toggleColourScheme (false)));
    EXPECT_TRUE (showsScheme (Probe::learnStartButton (*editor), toggleColourScheme (false)));
}

TEST_F (EditorFixture, TheBackgroundPictureFillsTheWindow)
{
    const auto& background = Probe::backgroundImage (*editor);
    ASSERT_TRUE (background.isValid());
    // The picture is 1760 by 832, which is twice the 880 by 416 window in each direction.
    EXPECT_EQ (background.getWidth(), 1760);
    EXPECT_EQ (background.getHeight(), 832);
}

// The tuning panel runs past the window's bottom edge, but what a page shows must not.
TEST_F (EditorFixture, EveryWidgetOfEveryTuningPageLiesInsideTheWindow)
{
    // The tuning panel runs past the window's bottom edge; what a page shows must not.
    for (int page = 0; page < Editor::numTuningPages; ++page)
    {
        for (auto* widget : pageWidgets (*editor, page))
        {
            // Converts bounds from the widget's parent coordinates into the window's. For example,
            // the "GRAPH SPD" caption at {256, 302, 64, 16} in the tuning panel at {216, 84} spans
            // y 386 to 402, inside the 416-pixel height.
            const auto inWindow = editor->getLocalArea (widget->getParentComponent(), widget->getBounds());
            EXPECT_TRUE (editor->getLocalBounds().contains (inWindow))
                << "page P" << page + 1 << ": " << widget->getName() << " at " << inWindow.toString();
        }
    }
}

// Colours count as close when each of red, green and blue is within 2. Alpha is not compared.
static bool coloursClose (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
        && std::abs (a.getBlue() - b.getBlue()) <= 2;
}

// The view is opaque, so the window does not repaint under it on each frame. Outside its rounded
// outline, the view must therefore draw the window's picture the same way the window does.
TEST_F (EditorFixture, TheWaveformViewPaintsTheWindowsPictureAroundItsPlot)
{
    // The view is opaque, so the window does not repaint under it on each frame: outside its
    // rounded outline it shows the window's picture as the window itself draws it.
    auto& view = Probe::waveformDisplay (*editor);
    EXPECT_TRUE (view.isOpaque());

    // First the full window is rendered with all its children, for comparison with the background
    // drawn alone.
    const auto window = tavo::test::renderComponent (*editor);
    // The last argument clears the image, so it holds only what paintBackground draws into it.
    juce::Image pictureAlone (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

    {
        juce::Graphics g (pictureAlone);
        editor->paintBackground (g);
    }

    // The view's parent is the editor, so its position is already in window coordinates.
    const auto origin = view.getPosition();
    // These are the last pixel indices rather than the sizes: for the 304 by 224 view, 303 and
    // 223.
    const auto right = view.getWidth() - 1, bottom = view.getHeight() - 1;

    // Checks the four extreme corners and two points just inside them, all of which lie outside
    // the view's rounded outline.
    for (const auto corner : { juce::Point<int> (0, 0), juce::Point<int> (right, 0),
                               juce::Point<int> (0, bottom), juce::Point<int> (right, bottom),
                               juce::Point<int> (2, 1), juce::Point<int> (right - 1, bottom - 2) })
    {
        const auto at = origin + corner;
        EXPECT_TRUE (coloursClose (window.getPixelAt (at.x, at.y), pictureAlone.getPixelAt (at.x, at.y)))
            << "at " << corner.toString();
    }

    // Inside, the plot and its pink outline.
    EXPECT_TRUE (coloursClose (window.getPixelAt (origin.x + 150, origin.y + 1), juce::Colour (0xffd368ad)));
    // Sixty pixels down and 150 across is inside the plot, so the plot colour must show there.
    EXPECT_TRUE (coloursClose (window.getPixelAt (origin.x + 150, origin.y + 60), juce::Colour (0xff231f1f)));
}
