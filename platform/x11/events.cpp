// X events as the plain events of the window system, through a table of one
// small handler per event type. Coordinates leave here in device pixels.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "x11/button_strip.h"
#include "x11/driver.h"
#include "x11/keys.h"
#include "x11/selection.h"
#include "x11/state.h"
#include "x11/x_libraries.h"

namespace {

// Each handler fills `out` from an event of its type; false when the event
// means nothing to the window system.
typedef bool (*EventHandler)(XEvent& e, DrvEvent* out);

// Where the device screen lies on the root window. It is asked once and kept
// until the screen or a window it lies in is moved, restacked or put under
// another parent: this process watches their structure for that, so a tap
// costs no question to the server. A move reaches this process in the event
// stream before any pointer event made after it.
struct ScreenOrigin {
    bool known = false;
    bool watched = false;
    int x = 0, y = 0;
    std::vector<Window> chain;  // the screen and the windows it lies in, up to the root
};

ScreenOrigin& Origin() {
    static ScreenOrigin origin;
    return origin;
}

// Adds events to what this process already takes from a window (which may
// be its own); false when the window is gone.
bool TakeMoreEvents(Window w, long mask) {
    XWindowAttributes attrs;
    if (!XLib().XGetWindowAttributes(g_drv.dpy, w, &attrs)) return false;
    XLib().XSelectInput(g_drv.dpy, w, attrs.your_event_mask | mask);
    return true;
}

// Adds structure events to what this process already takes from each window
// between the screen and the root.
void WatchScreenChain(ScreenOrigin& o) {
    o.chain.clear();
    Window w = g_drv.screen;
    while (w && w != g_drv.root) {
        if (!TakeMoreEvents(w, StructureNotifyMask)) break;
        o.chain.push_back(w);
        w = DrvParent(XId(w));
    }
    o.watched = true;
}

bool InScreenChain(Window w) {
    const std::vector<Window>& chain = Origin().chain;
    return std::find(chain.begin(), chain.end(), w) != chain.end();
}

void ScreenOriginOnRoot(int* x, int* y) {
    ScreenOrigin& o = Origin();
    if (g_drv.screen == g_drv.root) {
        *x = *y = 0;
        return;
    }
    if (!o.watched) WatchScreenChain(o);  // before the question, so no later move is missed
    if (!o.known) {
        Window child;
        o.known = XLib().XTranslateCoordinates(g_drv.dpy, g_drv.screen, g_drv.root, 0, 0, &o.x, &o.y, &child);
    }
    *x = o.x;
    *y = o.y;
}

// A window the screen lies in moved or changed parent: the origin is asked
// again at the next tap (and, after a new parent, the windows watched anew).
bool OnScreenChainChange(XEvent& e, DrvEvent*) {
    const Window w = e.type == ReparentNotify  ? e.xreparent.window
                     : e.type == GravityNotify ? e.xgravity.window
                                               : e.xconfigure.window;
    if (!InScreenChain(w)) return false;
    Origin().known = false;
    if (e.type == ReparentNotify) Origin().watched = false;
    return false;
}

void PointerEvent(const XButtonEvent& b, DrvEvent* out) {
    const int s = g_drv.scale;
    out->window = XId(b.window);
    out->x = b.x / s;
    out->y = b.y / s;
    // Stylus coordinates on the device screen, from the root position.
    int ox = 0, oy = 0;
    ScreenOriginOnRoot(&ox, &oy);
    out->rootX = (b.x_root - ox) / s;
    out->rootY = (b.y_root - oy) / s;
    out->time = uint32_t(b.time);
}

// A device message from any process, or the close of the shell's frame.
bool OnClientMessage(XEvent& e, DrvEvent* out) {
    const XClientMessageEvent& c = e.xclient;
    if (c.message_type == DrvAtom("_DEVICE_MESSAGE") && c.format == 32) {
        out->kind = kDrvMessage;
        out->window = XId(c.window);
        out->message = uint32_t(c.data.l[0]);
        out->wParam = uint32_t(c.data.l[1]);
        out->lParam = uint32_t(c.data.l[2]);
        return true;
    }
    if (c.window == g_drv.frame && c.message_type == DrvAtom("WM_PROTOCOLS") &&
        Atom(c.data.l[0]) == DrvAtom("WM_DELETE_WINDOW")) {
        out->kind = kDrvScreenClosed;
        return true;
    }
    return false;
}

// The stylus is the first button only; the wheel's notches come as the
// presses of buttons 4 and 5.
bool OnButton(XEvent& e, DrvEvent* out) {
    if ((e.xbutton.button == Button4 || e.xbutton.button == Button5) && !IsButtonStrip(e.xbutton.window)) {
        if (e.type != ButtonPress) return false;
        out->kind = kDrvWheel;
        PointerEvent(e.xbutton, out);
        out->button = int(e.xbutton.button);
        return true;
    }
    if (e.xbutton.button != Button1) return false;
    if (IsButtonStrip(e.xbutton.window)) return StripButtonEvent(e.xbutton, out);
    out->kind = e.type == ButtonPress ? kDrvButtonDown : kDrvButtonUp;
    PointerEvent(e.xbutton, out);
    return true;
}

bool OnMotion(XEvent& e, DrvEvent* out) {
    // Only the latest position of a run of motion counts.
    while (XLib().XCheckTypedWindowEvent(g_drv.dpy, e.xmotion.window, MotionNotify, &e)) {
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

// A key, or a hardware button when the keys F1..F4 are the device's.
bool OnKey(XEvent& e, DrvEvent* out) {
    char text[8] = {};
    KeySym symbol = 0;
    int length = XLib().XLookupString(&e.xkey, text, sizeof text, &symbol, nullptr);
    if (g_drv.keysGrabbed && HardwareButtonOfKey(symbol)) {
        if (e.type != KeyPress) return false;
        out->kind = kDrvHardwareButton;
        out->button = HardwareButtonOfKey(symbol);
        return true;
    }
    out->kind = e.type == KeyPress ? kDrvKeyDown : kDrvKeyUp;
    // The stand-in's keys are the held window's (see DrvStandIn).
    out->window = XId(e.xkey.window == g_drv.standIn && g_drv.standInFor ? g_drv.standInFor : e.xkey.window);
    out->vk = VirtualKeyOf(symbol);
    out->x = int(e.xkey.keycode);
    out->time = uint32_t(e.xkey.time);
    // XLookupString gives Latin-1; anything wider comes from the key symbol.
    uint32_t code = length == 1 ? uint8_t(text[0]) : 0;
    if (!code && (symbol & 0xFF000000) == 0x01000000) code = uint32_t(symbol & 0xFFFFFF);
    out->ch = code <= 0xFFFF ? uint16_t(code) : 0;
    return out->vk != 0 || out->ch != 0;
}

// The exposed area in device pixels, every partly exposed pixel included.
bool OnExpose(XEvent& e, DrvEvent* out) {
    const XExposeEvent& x = e.xexpose;
    if (IsButtonStrip(x.window)) {
        if (x.count == 0) DrawButtonStrip();
        return false;
    }
    const int s = g_drv.scale;
    out->kind = kDrvExpose;
    out->window = XId(x.window);
    out->serial = x.serial;
    out->x = x.x / s;
    out->y = x.y / s;
    out->width = (x.x + x.width + s - 1) / s - out->x;
    out->height = (x.y + x.height + s - 1) / s - out->y;
    return true;
}

// A window's own end (not a child's, told to its parent), or the end of the
// shell's frame screen.
bool OnDestroy(XEvent& e, DrvEvent* out) {
    const XDestroyWindowEvent& d = e.xdestroywindow;
    if (d.window == g_drv.screen && g_drv.screen != g_drv.root) {
        // Only the shell, whose frame it is, ends with its screen; another
        // process hears of it because it watches where the screen lies.
        if (!g_drv.frame) return false;
        out->kind = kDrvScreenClosed;
        return true;
    }
    if (d.event != d.window) return false;
    out->kind = kDrvDestroyed;
    out->window = XId(d.window);
    return true;
}

// Requests for the clipboard this process owns are answered at once; the
// window system hears of none of it.
bool OnSelectionRequest(XEvent& e, DrvEvent*) {
    AnswerSelectionRequest(e.xselectionrequest);
    return false;
}

bool OnSelectionClear(XEvent& e, DrvEvent*) {
    NoteSelectionClear(e.xselectionclear);
    return false;
}

struct HandlerTable {
    EventHandler of[LASTEvent] = {};
    HandlerTable() {
        of[ClientMessage] = OnClientMessage;
        of[ButtonPress] = OnButton;
        of[ButtonRelease] = OnButton;
        of[MotionNotify] = OnMotion;
        of[KeyPress] = OnKey;
        of[KeyRelease] = OnKey;
        of[Expose] = OnExpose;
        of[DestroyNotify] = OnDestroy;
        of[SelectionRequest] = OnSelectionRequest;
        of[SelectionClear] = OnSelectionClear;
        of[ConfigureNotify] = OnScreenChainChange;
        of[ReparentNotify] = OnScreenChainChange;
        of[GravityNotify] = OnScreenChainChange;
    }
};

// Other processes' windows whose properties this process watches; a window
// leaves when the screen tells of its end.
std::unordered_set<XId>& PropertiesWatched() {
    static std::unordered_set<XId> watched;
    return watched;
}

// Whether the event tells of a property changed where this process watches
// (see DrvWatchScreen), or of windows made, ended, shown, hidden, moved or
// restacked on the screen. Those of this process's own windows that it
// hears of through the windows themselves do not count.
bool IsScreenChange(const XEvent& e) {
    switch (e.type) {
    case PropertyNotify:
        return true;
    case CreateNotify:
    case DestroyNotify:
    case MapNotify:
    case UnmapNotify:
    case ConfigureNotify:
    case ReparentNotify:
    case GravityNotify:
    case CirculateNotify:
        return e.xany.window == g_drv.screen;
    }
    return false;
}

bool Convert(XEvent& e, DrvEvent* out) {
    static const HandlerTable handlers;
    if (IsScreenChange(e)) ++g_drv.screenChanges;
    if (e.type == DestroyNotify && e.xdestroywindow.event == g_drv.screen)
        PropertiesWatched().erase(XId(e.xdestroywindow.window));
    *out = DrvEvent();
    EventHandler handler = e.type >= 0 && e.type < LASTEvent ? handlers.of[e.type] : nullptr;
    return handler && handler(e, out);
}

}  // namespace

bool DrvNextEvent(DrvEvent* event) {
    if (!g_drv.dpy) return false;
    while (XLib().XPending(g_drv.dpy)) {
        XEvent e;
        XLib().XNextEvent(g_drv.dpy, &e);
        if (Convert(e, event)) return true;
    }
    return false;
}

void DrvWatchScreen() {
    if (!g_drv.dpy || g_drv.screenWatched) return;
    g_drv.screenWatched = true;
    TakeMoreEvents(g_drv.screen, SubstructureNotifyMask | PropertyChangeMask);
}

// Only other processes' windows come here: this process selects nothing
// else on them.
void DrvWatchProperties(XId window) {
    if (!g_drv.dpy || !PropertiesWatched().insert(window).second) return;
    XLib().XSelectInput(g_drv.dpy, window, PropertyChangeMask);
}

uint64_t DrvScreenChanges() { return g_drv.screenChanges; }

bool DrvEventsQueued() { return g_drv.dpy && XLib().XEventsQueued(g_drv.dpy, QueuedAlready) > 0; }
