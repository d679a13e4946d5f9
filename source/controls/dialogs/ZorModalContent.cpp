/*
 * Paints the dialog's panel as a glass panel with 12-pixel corners and gives the owned
 * look-and-feel the panel's background colour. By default, Return always confirms.
 */
#include "controls/dialogs/ZorModalContent.h"
#include "controls/look/GlassPanel.h"

namespace ZorDialog
{

namespace
{

const juce::Colour contentBackground { 0xff4c4c4c };
constexpr float contentCornerRadius = 12.0f;

} // namespace

ZorModalContent::ZorModalContent()
{
    // The colour is set on the owned look-and-feel, not on this component, so any window that
    // installs lookAndFeel takes it as its background.
    lookAndFeel.setColour (juce::ResizableWindow::backgroundColourId, contentBackground);
    setOpaque (false);
}

ZorModalContent::~ZorModalContent() = default;

void ZorModalContent::paint (juce::Graphics& g)
{
    auto style = defaultGlassPanelStyle();
    style.cornerRadius = contentCornerRadius;
    drawGlassPanel (g, getLocalBounds().toFloat(), style);
}

bool ZorModalContent::confirmsOnReturn (const juce::KeyPress&)
{
    return true;
}

} // namespace ZorDialog
