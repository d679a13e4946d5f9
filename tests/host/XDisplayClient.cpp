// Kept apart from JUCE: Xlib's names (KeyPress, None, Window, ...) clash with JUCE's.

#include "XDisplayClient.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>

#include <dlfcn.h>

#include <algorithm>

namespace tavo::host
{

/** The calls the client makes, looked up in libX11 and libXtst. */
struct XDisplayClient::Library
{
    // Members are initialised in declaration order, so both handles exist before the lookups below
    // run; RTLD_LOCAL keeps these symbols out of the global namespace the process resolves
    // against.
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    void* xtst = dlopen ("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL);

    template <typename Function>
    Function* find (void* library, const char* name) const
    {
        // A missing library or a missing symbol both give null, and isComplete turns either into a
        // client that stays closed.
        return library != nullptr ? reinterpret_cast<Function*> (dlsym (library, name)) : nullptr;
    }

    // decltype keeps each Xlib function's exact signature, so calls type-check as if the program
    // were linked directly; the headers are used only for types and constants.
    decltype (&XOpenDisplay) openDisplay = find<decltype (XOpenDisplay)> (x11, "XOpenDisplay");
    decltype (&XCloseDisplay) closeDisplay = find<decltype (XCloseDisplay)> (x11, "XCloseDisplay");
    decltype (&XSync) sync = find<decltype (XSync)> (x11, "XSync");
    decltype (&XFree) free = find<decltype (XFree)> (x11, "XFree");
    decltype (&XQueryTree) queryTree = find<decltype (XQueryTree)> (x11, "XQueryTree");
    decltype (&XInternAtom) internAtom = find<decltype (XInternAtom)> (x11, "XInternAtom");
    decltype (&XGetWindowProperty) getWindowProperty = find<decltype (XGetWindowProperty)> (x11, "XGetWindowProperty");
    decltype (&XGetWindowAttributes) getWindowAttributes = find<decltype (XGetWindowAttributes)> (x11, "XGetWindowAttributes");
    decltype (&XTranslateCoordinates) translateCoordinates = find<decltype (XTranslateCoordinates)> (x11, "XTranslateCoordinates");
    decltype (&XSetInputFocus) setInputFocus = find<decltype (XSetInputFocus)> (x11, "XSetInputFocus");
    decltype (&XGetInputFocus) getInputFocus = find<decltype (XGetInputFocus)> (x11, "XGetInputFocus");
    decltype (&XStringToKeysym) stringToKeysym = find<decltype (XStringToKeysym)> (x11, "XStringToKeysym");
    decltype (&XKeysymToKeycode) keysymToKeycode = find<decltype (XKeysymToKeycode)> (x11, "XKeysymToKeycode");
    decltype (&XGetImage) getImage = find<decltype (XGetImage)> (x11, "XGetImage");

    using FakeKeyEvent = int (Display*, unsigned int keycode, Bool isPress, unsigned long delay);
    using FakeButtonEvent = int (Display*, unsigned int button, Bool isPress, unsigned long delay);
    using FakeMotionEvent = int (Display*, int screen, int x, int y, unsigned long delay);
    // No XTest header is included, so these signatures are declared by hand to match the calls the
    // library exports.
    FakeKeyEvent* fakeKeyEvent = find<FakeKeyEvent> (xtst, "XTestFakeKeyEvent");
    FakeButtonEvent* fakeButtonEvent = find<FakeButtonEvent> (xtst, "XTestFakeButtonEvent");
    FakeMotionEvent* fakeMotionEvent = find<FakeMotionEvent> (xtst, "XTestFakeMotionEvent");

    bool isComplete() const
    {
        // A single missing pointer makes the whole set incomplete, and the constructor then never
        // opens the display.
        for (const void* f : { (const void*) openDisplay, (const void*) closeDisplay, (const void*) sync, (const void*) free,
                               (const void*) queryTree, (const void*) internAtom,
                               (const void*) getWindowProperty, (const void*) getWindowAttributes,
                               (const void*) translateCoordinates, (const void*) setInputFocus, (const void*) getInputFocus,
                               (const void*) stringToKeysym, (const void*) keysymToKeycode, (const void*) getImage,
                               (const void*) fakeKeyEvent, (const void*) fakeButtonEvent, (const void*) fakeMotionEvent })
            if (f == nullptr)
                return false;

        return true;
    }

    ~Library()
    {
        // Closed in the reverse order of opening; this runs only after the destructor has closed
        // the display.
        if (xtst != nullptr) dlclose (xtst);
        if (x11 != nullptr) dlclose (x11);
    }
};

namespace
{
    // The header stores the display as void* so Xlib's types stay out of it; this casts it back.
    Display* asDisplay (void* d)    { return static_cast<Display*> (d); }
}

XDisplayClient::XDisplayClient() : library (new Library())
{
    // display stays null when a function is missing or no display can be opened; a null name makes
    // Xlib use the DISPLAY environment variable.
    if (library->isComplete())
        display = library->openDisplay (nullptr);
}

XDisplayClient::~XDisplayClient()
{
    // The display is closed before the library is deleted, because closeDisplay points into the
    // library that deletion unloads.
    if (display != nullptr)
        library->closeDisplay (asDisplay (display));

    delete library;
}

bool XDisplayClient::isOpen() const noexcept
{
    return display != nullptr;
}

std::vector<unsigned char> XDisplayClient::readProperty (void* d, unsigned long window, unsigned long property, int format) const
{
    Atom type = 0;
    int actualFormat = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;

    // Reads at most 1024 four-byte units from the start and leaves the property in place, so a
    // longer value comes back cut short.
    if (library->getWindowProperty (asDisplay (d), window, property, 0, 1024, False, AnyPropertyType, &type,
                                    &actualFormat, &items, &left, &data) == Success && data != nullptr)
    {
        // Xlib hands 32-bit items over as longs.
        if (actualFormat == format)
            bytes.assign (data, data + items * (format == 32 ? sizeof (long) : (size_t) format / 8));

        // The returned data is freed whether or not its format matched.
        library->free (data);
    }

    // Empty when the read failed, the property is missing, or its format differs from the one
    // asked for.
    return bytes;
}

unsigned long XDisplayClient::findWindow (const std::string& title, int processId) const
{
    if (! isOpen())
        return 0;

    auto* d = asDisplay (display);
    const auto pidAtom = library->internAtom (d, "_NET_WM_PID", False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    // Only direct children of the root are searched, in the order XQueryTree returns them; the
    // search stops at the first match.
    if (library->queryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return 0;

    unsigned long found = 0;

    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        XWindowAttributes attributes {};

        // Unmapped or unviewable windows are skipped even when their title and process match.
        if (library->getWindowAttributes (d, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;

        // JUCE writes the title as UTF8_STRING, which XFetchName does not read.
        const auto name = readProperty (d, children[i], XA_WM_NAME, 8);
        const auto pid = readProperty (d, children[i], pidAtom, 32);

        // The title must match byte for byte and in length ("TAVO" is 4 bytes), and the process id
        // must be exactly one 32-bit item, held as a long.
        if (name.size() == title.size() && std::equal (name.begin(), name.end(), title.begin())
            && pid.size() == sizeof (long) && (int) *reinterpret_cast<const long*> (pid.data()) == processId)
            found = children[i];
    }

    // The child list is Xlib's own allocation and is freed whether or not a window was found.
    if (children != nullptr)
        library->free (children);

    return found;
}

unsigned long XDisplayClient::windowAt (int screenX, int screenY) const
{
    if (! isOpen())
        return 0;

    auto* d = asDisplay (display);
    const auto root = DefaultRootWindow (d);
    ::Window inner = root;

    // Each step translates the root point into the current window and descends into the child
    // under it. It stops when no child lies there, which leaves the deepest window containing the
    // point.
    for (;;)
    {
        int x = 0, y = 0;
        ::Window child = 0;

        if (library->translateCoordinates (d, root, inner, screenX, screenY, &x, &y, &child) == 0 || child == 0)
            break;

        inner = child;
    }

    // A point over no window but the root gives 0.
    return inner == root ? 0 : inner;
}

bool XDisplayClient::isInside (unsigned long window, unsigned long ancestor) const
{
    if (! isOpen() || window == 0 || ancestor == 0)
        return false;

    // Walks up the parent chain starting from the window's parent, so the window itself is never
    // compared with the ancestor.
    for (auto w = (::Window) window; w != 0;)
    {
        ::Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;

        if (library->queryTree (asDisplay (display), w, &root, &parent, &list, &count) == 0)
            return false;

        if (list != nullptr)
            library->free (list);

        if (parent == ancestor)
            return true;

        // Reaching the root ends the walk with false.
        w = parent == root ? 0 : parent;
    }

    return false;
}

XDisplayClient::Area XDisplayClient::screenArea (unsigned long window) const
{
    if (! isOpen() || window == 0)
        return {};

    auto* d = asDisplay (display);
    XWindowAttributes attributes {};

    if (library->getWindowAttributes (d, window, &attributes) == 0)
        return {};

    int x = 0, y = 0;
    ::Window child = 0;
    // The window's origin translated into root coordinates gives its place on the screen; the
    // attributes give its size without the border.
    library->translateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

bool XDisplayClient::setFocus (unsigned long window) const
{
    if (! isOpen())
        return false;

    auto* d = asDisplay (display);
    // 0 becomes None, and RevertToParent decides where the focus goes if the window disappears.
    // XSync then waits until the server has handled the request.
    library->setInputFocus (d, window == 0 ? (::Window) None : (::Window) window, RevertToParent, CurrentTime);
    library->sync (d, False);
    return true;
}

unsigned long XDisplayClient::focusedWindow() const
{
    if (! isOpen())
        return 0;

    ::Window focused = 0;
    int revert = 0;
    library->getInputFocus (asDisplay (display), &focused, &revert);
    // PointerRoot is also reported as 0, the same as None.
    return focused == PointerRoot ? 0 : focused;
}

bool XDisplayClient::pressKey (const std::string& keySymbolName, bool withShift) const
{
    if (! isOpen())
        return false;

    auto* d = asDisplay (display);
    // Key symbols map to keycodes through the server's current keyboard mapping; a symbol with no
    // key gives keycode 0.
    const auto key = library->keysymToKeycode (d, library->stringToKeysym (keySymbolName.c_str()));
    const auto shift = library->keysymToKeycode (d, library->stringToKeysym ("Shift_L"));

    // Nothing is sent unless every key needed has a code, so a missing Shift never leaves a bare
    // key press behind.
    if (key == 0 || (withShift && shift == 0))
        return false;

    if (withShift)
        library->fakeKeyEvent (d, shift, True, CurrentTime);

    // Shift goes down before the key and up after it, as a hand would press them; CurrentTime is 0
    // here, so each event goes out without delay.
    library->fakeKeyEvent (d, key, True, CurrentTime);
    library->fakeKeyEvent (d, key, False, CurrentTime);

    if (withShift)
        library->fakeKeyEvent (d, shift, False, CurrentTime);

    // The sync returns only after the server has taken the fake events.
    library->sync (d, False);
    return true;
}

bool XDisplayClient::clickAt (int screenX, int screenY) const
{
    if (! isOpen())
        return false;

    auto* d = asDisplay (display);
    // Screen -1 moves the pointer on the current screen before button 1 is pressed and released
    // there.
    library->fakeMotionEvent (d, -1, screenX, screenY, CurrentTime);
    library->fakeButtonEvent (d, 1, True, CurrentTime);
    library->fakeButtonEvent (d, 1, False, CurrentTime);
    library->sync (d, False);
    return true;
}

std::vector<std::uint32_t> XDisplayClient::capture (unsigned long window, int& width, int& height) const
{
    width = height = 0;
    // screenArea gives an empty area when the client is closed or the window is unknown, so the
    // display is never used in those cases.
    const auto area = screenArea (window);

    if (area.width <= 0 || area.height <= 0)
        return {};

    auto* d = asDisplay (display);
    // The image is read in the window's own coordinates over its full size, in ZPixmap form so
    // each pixel is a single value.
    auto* image = library->getImage (d, window, 0, 0, (unsigned int) area.width, (unsigned int) area.height,
                                     AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels ((size_t) area.width * (size_t) area.height);

    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            pixels[(size_t) y * (size_t) area.width + (size_t) x] = (std::uint32_t) (XGetPixel (image, x, y) & 0xffffff);

    XDestroyImage (image);
    // width and height are set only on success; every early return leaves them at the 0 set above.
    width = area.width;
    height = area.height;
    return pixels;
}

} // namespace tavo::host
