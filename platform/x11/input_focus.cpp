// Where the server sends the keys: to a device window, or to the stand-in
// that takes them for a window that is shown but not mapped.
#include "x11/driver.h"
#include "x11/state.h"
#include "x11/x_libraries.h"

namespace {

void Focus(Window window) { XLib().XSetInputFocus(g_drv.dpy, window, RevertToPointerRoot, CurrentTime); }

}  // namespace

// A window that is not viewable cannot take the focus: the server refuses
// the request with an error that the error handler lets pass.
void DrvSetInputFocus(XId window) {
    g_drv.standInFor = 0;
    Focus(window);
}

XId DrvStandIn() {
    if (!g_drv.standIn) {
        // A child of the root: under a shell's frame it lies outside the
        // device screen, where nothing that looks at the screen's windows
        // meets it. On a bare screen (the root itself) it lies at the bottom,
        // where a look down from the top seldom reaches.
        XSetWindowAttributes attrs = {};
        attrs.override_redirect = True;
        attrs.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask;
        g_drv.standIn = XLib().XCreateWindow(g_drv.dpy, g_drv.root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                             CWOverrideRedirect | CWEventMask, &attrs);
        XLib().XLowerWindow(g_drv.dpy, g_drv.standIn);
        XLib().XMapWindow(g_drv.dpy, g_drv.standIn);
    }
    return XId(g_drv.standIn);
}

void DrvSetInputFocusForHeld(XId held) {
    Focus(DrvStandIn());
    g_drv.standInFor = held;
}

XId DrvStandInFor() { return XId(g_drv.standInFor); }

void DrvLetGoOfStandIn() {
    if (!g_drv.standInFor) return;
    g_drv.standInFor = 0;
    // Unmapping the window that has the focus sends the focus where the
    // unmapping of the held window would have: nowhere else is it touched.
    XLib().XUnmapWindow(g_drv.dpy, g_drv.standIn);
    XLib().XMapWindow(g_drv.dpy, g_drv.standIn);
}
