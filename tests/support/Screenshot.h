#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavo::test
{

/** Renders a component (and its children) into an ARGB image at the given scale. */
inline juce::Image renderComponent (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

/** Writes an image as PNG into the folder named by TAVO_SCREENSHOT_DIR, when it is set, so that
    a person can look at the widgets as they are drawn. Returns the file written, or an empty one. */
inline juce::File saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folderName = juce::SystemStats::getEnvironmentVariable ("TAVO_SCREENSHOT_DIR", {});

    if (folderName.isEmpty() || ! image.isValid())
        return {};

    const juce::File folder (folderName);
    folder.createDirectory();

    const auto file = folder.getChildFile (juce::File::createLegalFileName (name) + ".png");
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        return {};

    return file;
}

/** Shows a component in a real top-level window on the (virtual) display for the lifetime of the
    object, so that focus, key presses and mouse events take the same road as for a user. */
class ScopedTestWindow
{
public:
    explicit ScopedTestWindow (juce::Component& c, juce::Point<int> position = { 40, 40 })
        : component (c)
    {
        component.setTopLeftPosition (position);
        component.setOpaque (component.isOpaque());
        component.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        component.setVisible (true);
        component.toFront (true);
    }

    ~ScopedTestWindow()
    {
        component.removeFromDesktop();
    }

    ScopedTestWindow (const ScopedTestWindow&) = delete;
    ScopedTestWindow& operator= (const ScopedTestWindow&) = delete;

private:
    juce::Component& component;
};

} // namespace tavo::test
