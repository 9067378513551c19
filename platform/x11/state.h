// What the driver's files share: the connection, the screen and the pieces
// of the device shell's own frame.
#pragma once

#include <X11/Xlib.h>
#include <stdint.h>

struct DriverState {
    Display* dpy = nullptr;
    bool failed = false;
    Window root = 0;
    Window screen = 0;
    int scale = 1;
    int screenWidth = 0;  // X pixels
    int screenHeight = 0;
    GC gc = nullptr;
    int lastError = 0;
    int lastErrorRequest = 0;  // the major opcode of the request the last error was for
    uint64_t stackingChanges = 0;
    uint64_t screenChanges = 0;  // structure and property events seen (see DrvWatchScreen)
    bool screenWatched = false;
    int flushHolds = 0;
    bool flushHeld = false;
    // The device shell's frame on the desktop and its button strip.
    Window frame = 0;
    Window strip = 0;
    int stripHeight = 0;  // device pixels
    bool keysGrabbed = false;
    int buttonDown = 0;  // strip button held, 0 for none
    // The window that takes the keyboard and the stylus for windows not
    // mapped on the server, and the one it now holds the keyboard for.
    Window standIn = 0;
    Window standInFor = 0;
};

extern DriverState g_drv;

Atom DrvAtom(const char* name);

// An image of the screen's visual over pixels it does not own (rows of
// 4-byte pixels), and its end, which leaves the pixels alone.
XImage* WrapPixels(char* data, int width, int height, int bytesPerLine);
void DropWrapper(XImage* image);
