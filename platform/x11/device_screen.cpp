// The device shell's screen: a frame window on the host desktop that holds
// the device display and a strip of four hardware buttons under it, or the
// whole root window of the server. The screen is published on the root
// window so that every device process puts its windows into it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "x11/driver.h"
#include "x11/state.h"
#include "x11/x_libraries.h"

namespace {

constexpr int kStripHeight = 36;  // device pixels

void Publish(Window screen, int scale, int width, int height) {
    g_drv.screen = screen;
    g_drv.scale = scale;
    g_drv.screenWidth = width;
    g_drv.screenHeight = height;
    DrvSetNumbers(screen, "_DEVICE_SCALE", {uint32_t(scale)});
    DrvSetNumbers(g_drv.root, "_DEVICE_SCREEN", {uint32_t(screen)});
}

}  // namespace

XId DrvOpenDeviceScreen(bool useRoot, int width, int height, int scale, bool withButtons) {
    if (!DrvOpen()) return 0;
    if (scale < 1) scale = 1;
    if (useRoot) {
        Publish(g_drv.root, scale, DisplayWidth(g_drv.dpy, DefaultScreen(g_drv.dpy)),
                DisplayHeight(g_drv.dpy, DefaultScreen(g_drv.dpy)));
        XLib().XSync(g_drv.dpy, False);
        return XId(g_drv.root);
    }
    const int s = scale;
    g_drv.stripHeight = withButtons ? kStripHeight : 0;
    Display* dpy = g_drv.dpy;
    const unsigned long black = BlackPixel(dpy, DefaultScreen(dpy));
    g_drv.frame =
        XLib().XCreateSimpleWindow(dpy, g_drv.root, 0, 0, width * s, (height + g_drv.stripHeight) * s, 0, black, black);
    XLib().XStoreName(dpy, g_drv.frame, "Orbilo device");
    XSizeHints* hints = XLib().XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width * s;
    hints->min_height = hints->max_height = (height + g_drv.stripHeight) * s;
    XLib().XSetWMNormalHints(dpy, g_drv.frame, hints);
    XLib().XFree(hints);
    Atom deleteWindow = DrvAtom("WM_DELETE_WINDOW");
    XLib().XSetWMProtocols(dpy, g_drv.frame, &deleteWindow, 1);

    XSetWindowAttributes attrs = {};
    attrs.background_pixel = black;
    attrs.event_mask = StructureNotifyMask;
    Window screen = XLib().XCreateWindow(dpy, g_drv.frame, 0, 0, width * s, height * s, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWBackPixel | CWEventMask, &attrs);
    if (withButtons) {
        attrs.background_pixel = 0x303030;
        attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask;
        g_drv.strip =
            XLib().XCreateWindow(dpy, g_drv.frame, 0, height * s, width * s, g_drv.stripHeight * s, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attrs);
    }
    Publish(screen, scale, width * s, height * s);
    XLib().XMapSubwindows(dpy, g_drv.frame);
    XLib().XMapWindow(dpy, g_drv.frame);
    XLib().XSync(dpy, False);
    return XId(screen);
}

void DrvSetScreenBackground(uint32_t rgb) {
    if (!DrvOpen()) return;
    XLib().XSetWindowBackground(g_drv.dpy, g_drv.screen, rgb);
    XLib().XClearWindow(g_drv.dpy, g_drv.screen);  // only where no window lies
    XLib().XFlush(g_drv.dpy);
}

void DrvGrabButtonKeys() {
    if (!DrvOpen()) return;
    // In a frame on a desktop the keys are the device's only while the device
    // has the keyboard; the desktop's other programs keep their F1..F4.
    const Window grabWindow = g_drv.frame ? g_drv.frame : g_drv.root;
    for (KeySym symbol = XK_F1; symbol <= XK_F4; ++symbol) {
        KeyCode code = XLib().XKeysymToKeycode(g_drv.dpy, symbol);
        if (code) XLib().XGrabKey(g_drv.dpy, code, AnyModifier, grabWindow, True, GrabModeAsync, GrabModeAsync);
    }
    g_drv.keysGrabbed = true;
    XLib().XFlush(g_drv.dpy);
}
