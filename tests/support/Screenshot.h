#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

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

/** On a bare X server (the virtual display, no window manager) the window-manager atoms such as
    WM_PROTOCOLS do not exist, and JUCE, which only looks them up, then sets window properties named
    by atom 0. A JUCE application installs an X error handler that lets such errors pass; a test
    program is no JUCE application, so Xlib's default handler would end it. This installs the same
    lenient handler once. Xlib is loaded the way JUCE loads it, at run time. */
inline void installLenientXErrorHandler()
{
   #if JUCE_LINUX
    static const bool installed = []
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

        if (x11 == nullptr)
            return false;

        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

        const auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler"));

        if (setErrorHandler == nullptr)
            return false;

        setErrorHandler ([] (void*, void*) { return 0; });
        return true;
    }();

    juce::ignoreUnused (installed);
   #endif
}

/** Shows a component in a real top-level window on the (virtual) display for the lifetime of the
    object, so that focus, key presses and mouse events take the same road as for a user. */
class ScopedTestWindow
{
public:
    explicit ScopedTestWindow (juce::Component& c, juce::Point<int> position = { 40, 40 })
        : component (c)
    {
        installLenientXErrorHandler();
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
