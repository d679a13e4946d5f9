#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace tavo::test
{

namespace detail
{
    /** libX11, loaded once for the tests' own calls to the display (null where it is missing). */
    inline void* x11Library()
    {
        static void* const library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        return library;
    }

    /** On a bare virtual display no window manager has made the X server create the atoms of
        the window-manager protocols (WM_PROTOCOLS, WM_STATE, ...). JUCE 7 looks them up once,
        when it opens its display, and then sets and reads window properties named by the null
        atom, which the server answers with a fatal BadAtom error. This creates those atoms before
        JUCE opens its own connection, on a connection kept open for the life of the process: the
        server forgets its atoms when its last client leaves. Returns that connection, or null
        when there is no display. */
    inline void* internWindowManagerAtoms()
    {
        auto* x11 = x11Library();

        if (x11 == nullptr)
            return nullptr;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);

        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        const auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr)
            return nullptr;

        auto* display = openDisplay (nullptr);

        if (display != nullptr)
            for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                           "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE",
                                           "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                internAtom (display, name, 0);

        return display;
    }

    /** Made during static initialisation, before main() starts JUCE. */
    inline void* const windowManagerAtomsConnection = internWindowManagerAtoms();
}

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
