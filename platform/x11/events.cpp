// X events as the plain events of the window system. Coordinates leave here
// in device pixels.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "x11/driver.h"
#include "x11/keys.h"
#include "x11/state.h"

namespace {

constexpr int kStripButtons = 4;

int StripButtonAt(int x) {
    int width = 0;
    XWindowAttributes attrs;
    if (XGetWindowAttributes(g_drv.dpy, g_drv.strip, &attrs)) width = attrs.width;
    if (width <= 0) return 0;
    int button = x * kStripButtons / width + 1;
    return button >= 1 && button <= kStripButtons ? button : 0;
}

void PointerEvent(const XButtonEvent& b, DrvEvent* out) {
    const int s = g_drv.scale;
    out->window = XId(b.window);
    out->x = b.x / s;
    out->y = b.y / s;
    // Stylus coordinates on the device screen, from the root position.
    int sx = 0, sy = 0;
    Window child;
    XTranslateCoordinates(g_drv.dpy, g_drv.root, g_drv.screen, b.x_root, b.y_root, &sx, &sy, &child);
    out->rootX = sx / s;
    out->rootY = sy / s;
    out->time = uint32_t(b.time);
}

bool Convert(XEvent& e, DrvEvent* out) {
    *out = DrvEvent();
    switch (e.type) {
    case ClientMessage:
        if (e.xclient.message_type == DrvAtom("_DEVICE_MESSAGE") && e.xclient.format == 32) {
            out->kind = kDrvMessage;
            out->window = XId(e.xclient.window);
            out->message = uint32_t(e.xclient.data.l[0]);
            out->wParam = uint32_t(e.xclient.data.l[1]);
            out->lParam = uint32_t(e.xclient.data.l[2]);
            return true;
        }
        if (e.xclient.window == g_drv.frame && e.xclient.message_type == DrvAtom("WM_PROTOCOLS") &&
            Atom(e.xclient.data.l[0]) == DrvAtom("WM_DELETE_WINDOW")) {
            out->kind = kDrvScreenClosed;
            return true;
        }
        return false;
    case ButtonPress:
    case ButtonRelease:
        if (e.xbutton.button != Button1) return false;
        if (g_drv.strip && e.xbutton.window == g_drv.strip) {
            if (e.type == ButtonPress) {
                g_drv.buttonDown = StripButtonAt(e.xbutton.x);
                DrawButtonStrip();
                return false;
            }
            int button = g_drv.buttonDown;
            g_drv.buttonDown = 0;
            DrawButtonStrip();
            if (!button) return false;
            out->kind = kDrvHardwareButton;
            out->button = button;
            return true;
        }
        out->kind = e.type == ButtonPress ? kDrvButtonDown : kDrvButtonUp;
        PointerEvent(e.xbutton, out);
        return true;
    case MotionNotify: {
        // Only the latest position of a run of motion counts.
        while (XCheckTypedWindowEvent(g_drv.dpy, e.xmotion.window, MotionNotify, &e)) {
        }
        XButtonEvent b = {};
        b.window = e.xmotion.window;
        b.x = e.xmotion.x;
        b.y = e.xmotion.y;
        b.x_root = e.xmotion.x_root;
        b.y_root = e.xmotion.y_root;
        b.time = e.xmotion.time;
        out->kind = kDrvMotion;
        out->button = (e.xmotion.state & Button1Mask) ? 1 : 0;
        PointerEvent(b, out);
        return true;
    }
    case KeyPress:
    case KeyRelease: {
        char text[8] = {};
        KeySym symbol = 0;
        int length = XLookupString(&e.xkey, text, sizeof text, &symbol, nullptr);
        if (g_drv.keysGrabbed && HardwareButtonOfKey(symbol)) {
            if (e.type != KeyPress) return false;
            out->kind = kDrvHardwareButton;
            out->button = HardwareButtonOfKey(symbol);
            return true;
        }
        out->kind = e.type == KeyPress ? kDrvKeyDown : kDrvKeyUp;
        out->window = XId(e.xkey.window);
        out->vk = VirtualKeyOf(symbol);
        out->x = int(e.xkey.keycode);
        out->time = uint32_t(e.xkey.time);
        // XLookupString gives Latin-1; anything wider comes from the key symbol.
        uint32_t code = length == 1 ? uint8_t(text[0]) : 0;
        if (!code && (symbol & 0xFF000000) == 0x01000000) code = uint32_t(symbol & 0xFFFFFF);
        out->ch = code <= 0xFFFF ? uint16_t(code) : 0;
        return out->vk != 0 || out->ch != 0;
    }
    case Expose: {
        if (g_drv.strip && e.xexpose.window == g_drv.strip) {
            if (e.xexpose.count == 0) DrawButtonStrip();
            return false;
        }
        const int s = g_drv.scale;
        out->kind = kDrvExpose;
        out->window = XId(e.xexpose.window);
        out->x = e.xexpose.x / s;
        out->y = e.xexpose.y / s;
        out->width = (e.xexpose.x + e.xexpose.width + s - 1) / s - out->x;
        out->height = (e.xexpose.y + e.xexpose.height + s - 1) / s - out->y;
        return true;
    }
    case DestroyNotify:
        if (e.xdestroywindow.window == g_drv.screen && g_drv.screen != g_drv.root) {
            out->kind = kDrvScreenClosed;
            return true;
        }
        if (e.xdestroywindow.event != e.xdestroywindow.window) return false;
        out->kind = kDrvDestroyed;
        out->window = XId(e.xdestroywindow.window);
        return true;
    default:
        return false;
    }
}

}  // namespace

bool DrvNextEvent(DrvEvent* event) {
    if (!g_drv.dpy) return false;
    while (XPending(g_drv.dpy)) {
        XEvent e;
        XNextEvent(g_drv.dpy, &e);
        if (Convert(e, event)) return true;
    }
    return false;
}

bool DrvEventsQueued() { return g_drv.dpy && XEventsQueued(g_drv.dpy, QueuedAlready) > 0; }
