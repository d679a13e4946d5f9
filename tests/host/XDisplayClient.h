#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavo::host
{

/** A client of the X display of its own, as another program on the display is: it finds windows,
    gives them the input focus, presses keys and clicks through the XTest extension (the events
    reach the windows as a user's would), and reads back what a window shows. libX11 and libXtst
    are loaded when the client opens; every call fails softly (false, 0 or empty) without them.
*/
class XDisplayClient
{
public:
    XDisplayClient();
    ~XDisplayClient();

    XDisplayClient (const XDisplayClient&) = delete;
    XDisplayClient& operator= (const XDisplayClient&) = delete;

    /** Whether the display and both libraries could be opened. */
    bool isOpen() const noexcept;

    /** The viewable top-level window of a process with this title, or 0. */
    unsigned long findWindow (const std::string& title, int processId) const;

    /** The innermost window at a point of the screen, or 0. */
    unsigned long windowAt (int screenX, int screenY) const;

    /** Whether a window lies inside another (at any depth), the other not counted. */
    bool isInside (unsigned long window, unsigned long ancestor) const;

    struct Area { int x = 0, y = 0, width = 0, height = 0; };

    /** Where a window is on the screen, or an empty area. */
    Area screenArea (unsigned long window) const;

    /** Gives a window the input focus (0: none has it) and waits until the server did it. */
    bool setFocus (unsigned long window) const;

    /** The window that has the input focus, or 0 when none has it. */
    unsigned long focusedWindow() const;

    /** Presses and releases a key, named as X names its key symbols ("b", "Right"), optionally with
        Shift held. */
    bool pressKey (const std::string& keySymbolName, bool withShift = false) const;

    /** Moves the pointer to a point of the screen and clicks the left button there. */
    bool clickAt (int screenX, int screenY) const;

    /** What a window shows, row by row, as 0xRRGGBB values (empty when it cannot be read). */
    std::vector<std::uint32_t> capture (unsigned long window, int& width, int& height) const;

private:
    /** A window property's items as bytes, when it has items of this format (8, 16 or 32 bits). */
    std::vector<unsigned char> readProperty (void* display, unsigned long window, unsigned long property, int format) const;

    struct Library;
    Library* library = nullptr;
    void* display = nullptr;
};

} // namespace tavo::host
