// The hardware-button strip of the device shell's frame
// (x11/button_strip.h): its drawing and its taps.
#include "x11/button_strip.h"

#include "x11/state.h"
#include "x11/x_libraries.h"

namespace {

// The strip is made as wide as the screen and never changes size, so its
// size is known without asking the server.
int StripWidth() { return g_drv.screenWidth; }
int StripHeight() { return g_drv.stripHeight * g_drv.scale; }

int StripButtonAt(int x) {
    const int width = StripWidth();
    if (width <= 0) return 0;
    int button = x * kStripButtons / width + 1;
    return button >= 1 && button <= kStripButtons ? button : 0;
}

}  // namespace

void DrawButtonStrip() {
    if (!g_drv.strip) return;
    Display* dpy = g_drv.dpy;
    const int w = StripWidth(), h = StripHeight(), s = g_drv.scale;
    XLib().XSetForeground(dpy, g_drv.gc, 0x303030);
    XLib().XFillRectangle(dpy, g_drv.strip, g_drv.gc, 0, 0, w, h);
    for (int i = 0; i < kStripButtons; ++i) {
        const int left = i * w / kStripButtons, right = (i + 1) * w / kStripButtons;
        const int cx = (left + right) / 2, cy = h / 2, r = h / 2 - 6 * s;
        XLib().XSetForeground(dpy, g_drv.gc, g_drv.buttonDown == i + 1 ? 0x9090A0 : 0x606070);
        XLib().XFillArc(dpy, g_drv.strip, g_drv.gc, cx - r, cy - r, 2 * r, 2 * r, 0, 360 * 64);
        char label[2] = {char('1' + i), 0};
        XLib().XSetForeground(dpy, g_drv.gc, 0xFFFFFF);
        XLib().XDrawString(dpy, g_drv.strip, g_drv.gc, cx - 3, cy + 4, label, 1);
    }
    XLib().XFlush(dpy);
}

bool IsButtonStrip(Window window) { return g_drv.strip && window == g_drv.strip; }

bool StripButtonEvent(const XButtonEvent& b, DrvEvent* out) {
    if (b.type == ButtonPress) {
        g_drv.buttonDown = StripButtonAt(b.x);
        DrawButtonStrip();
        return false;
    }
    const int button = g_drv.buttonDown;
    g_drv.buttonDown = 0;
    DrawButtonStrip();
    if (!button) return false;
    out->kind = kDrvHardwareButton;
    out->button = button;
    return true;
}
