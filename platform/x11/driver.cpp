// The X connection of this process, the device screen and the device
// windows as X windows. Xlib is used plainly: one connection, no toolkit.
#include "x11/driver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "x11/keys.h"
#include "x11/shared_puts.h"
#include "x11/state.h"
#include "x11/x_libraries.h"

DriverState g_drv;

namespace {

int OnIoError(Display*) {
    fprintf(stderr, "%s: the connection to the X server was lost\n", program_invocation_short_name);
    fflush(stdout);
    _exit(1);
}

// Requests on windows of other processes may race with their end; such an
// error is not a fault of this process.
int OnError(Display*, XErrorEvent* error) {
    g_drv.lastError = error->error_code;
    g_drv.lastErrorRequest = error->request_code;
    return 0;
}

Window ReadWindowProperty(Window window, const char* name) {
    std::vector<uint32_t> values;
    if (!DrvGetNumbers(window, name, &values) || values.empty()) return 0;
    return values[0];
}

// The device screen keeps its size while the device runs (the shell's frame
// cannot be resized), so it is asked once instead of on every use.
void ReadScreenSize() {
    Window root;
    int x, y;
    unsigned w = 0, h = 0, border, depth;
    XLib().XGetGeometry(g_drv.dpy, g_drv.screen, &root, &x, &y, &w, &h, &border, &depth);
    g_drv.screenWidth = int(w);
    g_drv.screenHeight = int(h);
}

void FindScreen() {
    g_drv.screen = g_drv.root;
    if (const char* env = getenv("DEVICE_SCREEN"); env && *env) {
        Window w = strtoul(env, nullptr, 0);
        if (w && DrvWindowExists(w)) g_drv.screen = w;
    } else if (Window w = ReadWindowProperty(g_drv.root, "_DEVICE_SCREEN"); w && DrvWindowExists(w)) {
        g_drv.screen = w;
    }
    std::vector<uint32_t> scale;
    g_drv.scale = 1;
    ReadScreenSize();
    if (DrvGetNumbers(g_drv.screen, "_DEVICE_SCALE", &scale) && !scale.empty() && scale[0] >= 1 && scale[0] <= 16)
        g_drv.scale = int(scale[0]);
}

}  // namespace

Atom DrvAtom(const char* name) {
    // Looked up by the name as given, without making a string of it.
    static std::map<std::string, Atom, std::less<>> cache;
    auto it = cache.find(std::string_view(name));
    if (it != cache.end()) return it->second;
    Atom atom = XLib().XInternAtom(g_drv.dpy, name, False);
    cache.emplace(name, atom);
    return atom;
}

bool DrvOpen() {
    if (g_drv.dpy) return true;
    if (g_drv.failed) return false;
    if (!OpenXLibraries()) {
        g_drv.failed = true;
        fprintf(stderr,
                "%s: cannot load the X libraries (libX11, libX11-xcb, libxcb); the device screen is not available\n",
                program_invocation_short_name);
        return false;
    }
    XLib().XSetIOErrorHandler(OnIoError);
    XLib().XSetErrorHandler(OnError);
    g_drv.dpy = XLib().XOpenDisplay(nullptr);
    if (!g_drv.dpy) {
        g_drv.failed = true;
        const char* name = getenv("DISPLAY");
        fprintf(stderr, "%s: cannot open the X display \"%s\"; the device screen is not available\n",
                program_invocation_short_name, name ? name : "");
        return false;
    }
    g_drv.root = DefaultRootWindow(g_drv.dpy);
    g_drv.gc = XLib().XCreateGC(g_drv.dpy, g_drv.root, 0, nullptr);
    Visual* visual = DefaultVisual(g_drv.dpy, DefaultScreen(g_drv.dpy));
    if (DefaultDepth(g_drv.dpy, DefaultScreen(g_drv.dpy)) < 24 || visual->red_mask != 0xFF0000)
        fprintf(stderr, "%s: the X screen is not 24-bit true colour; colours will be wrong\n",
                program_invocation_short_name);
    FindScreen();
    return true;
}

bool DrvIsOpen() { return g_drv.dpy != nullptr; }
int DrvConnectionFd() { return g_drv.dpy ? ConnectionNumber(g_drv.dpy) : -1; }
XId DrvScreenWindow() { return g_drv.screen; }
int DrvScale() { return g_drv.scale; }

static void ScreenSize(int* width, int* height) {
    *width = g_drv.screenWidth / g_drv.scale;
    *height = g_drv.screenHeight / g_drv.scale;
}

int DrvScreenWidth() {
    int w, h;
    ScreenSize(&w, &h);
    return w;
}

int DrvScreenHeight() {
    int w, h;
    ScreenSize(&w, &h);
    return h;
}

XId DrvCreateWindow(XId parent, int x, int y, int width, int height) {
    const int s = g_drv.scale;
    XSetWindowAttributes attrs = {};
    attrs.background_pixmap = None;  // the window's surface paints every pixel
    attrs.override_redirect = True;  // device windows are never framed by a desktop's manager
    attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                       KeyReleaseMask | StructureNotifyMask;
    ++g_drv.stackingChanges;
    Window w = XLib().XCreateWindow(g_drv.dpy, parent, x * s, y * s, std::max(1, width * s), std::max(1, height * s), 0,
                                    CopyFromParent, InputOutput, CopyFromParent,
                                    CWBackPixmap | CWOverrideRedirect | CWEventMask, &attrs);
    return XId(w);
}

void DrvDestroyWindow(XId window) {
    ++g_drv.stackingChanges;
    XLib().XDestroyWindow(g_drv.dpy, window);
}

void DrvMoveResize(XId window, int x, int y, int width, int height) {
    const int s = g_drv.scale;
    XLib().XMoveResizeWindow(g_drv.dpy, window, x * s, y * s, std::max(1, width * s), std::max(1, height * s));
}

void DrvShow(XId window, bool show) {
    if (show)
        XLib().XMapWindow(g_drv.dpy, window);
    else
        XLib().XUnmapWindow(g_drv.dpy, window);
}

void DrvRaise(XId window) {
    ++g_drv.stackingChanges;
    XLib().XRaiseWindow(g_drv.dpy, window);
}

void DrvLower(XId window) {
    ++g_drv.stackingChanges;
    XLib().XLowerWindow(g_drv.dpy, window);
}

void DrvPlaceBelow(XId window, XId sibling) {
    XWindowChanges changes = {};
    changes.sibling = sibling;
    changes.stack_mode = Below;
    ++g_drv.stackingChanges;
    XLib().XConfigureWindow(g_drv.dpy, window, CWSibling | CWStackMode, &changes);
}

uint64_t DrvStackingChanges() { return g_drv.stackingChanges; }

bool DrvWindowExists(XId window) {
    if (!window) return false;
    XWindowAttributes attrs;
    return XLib().XGetWindowAttributes(g_drv.dpy, window, &attrs) != 0;
}

bool DrvMapped(XId window) {
    XWindowAttributes attrs;
    return window && XLib().XGetWindowAttributes(g_drv.dpy, window, &attrs) && attrs.map_state != IsUnmapped;
}

std::vector<XId> DrvChildren(XId window) {
    std::vector<XId> children;
    DrvTakeChildren(DrvAskChildren(window), &children);
    return children;
}

XId DrvParent(XId window) {
    Window root, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XLib().XQueryTree(g_drv.dpy, window, &root, &parent, &children, &count)) return 0;
    if (children) XLib().XFree(children);
    return parent;
}

bool DrvScreenOrigin(XId window, int* x, int* y) {
    Window child;
    int sx = 0, sy = 0;
    if (!XLib().XTranslateCoordinates(g_drv.dpy, window, g_drv.screen, 0, 0, &sx, &sy, &child)) return false;
    *x = sx / g_drv.scale;
    *y = sy / g_drv.scale;
    return true;
}

XId DrvWindowAt(int x, int y) {
    const int s = g_drv.scale;
    Window current = g_drv.screen, child = 0;
    int cx, cy;
    while (XLib().XTranslateCoordinates(g_drv.dpy, g_drv.screen, current, x * s, y * s, &cx, &cy, &child) && child)
        current = child;
    return current;
}

void DrvSetText(XId window, const char* name, const std::string& value) {
    XLib().XChangeProperty(g_drv.dpy, window, DrvAtom(name), DrvAtom("UTF8_STRING"), 8, PropModeReplace,
                           reinterpret_cast<const unsigned char*>(value.data()), int(value.size()));
}

bool DrvGetText(XId window, const char* name, std::string* value) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XLib().XGetWindowProperty(g_drv.dpy, window, DrvAtom(name), 0, 65536, False, AnyPropertyType, &type, &format,
                                  &count, &after, &data) != Success ||
        type == None) {
        if (data) XLib().XFree(data);
        return false;
    }
    value->assign(reinterpret_cast<char*>(data), format == 8 ? count : 0);
    XLib().XFree(data);
    return true;
}

void DrvSetNumbers(XId window, const char* name, const std::vector<uint32_t>& values) {
    // Xlib takes 32-bit property items as longs.
    std::vector<long> items(values.begin(), values.end());
    XLib().XChangeProperty(g_drv.dpy, window, DrvAtom(name), XA_CARDINAL, 32, PropModeReplace,
                           reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
}

bool DrvGetNumbers(XId window, const char* name, std::vector<uint32_t>* values) {
    return DrvTakeNumbers(DrvAskNumbers(window, name), values);
}

void DrvDeleteProperty(XId window, const char* name) { XLib().XDeleteProperty(g_drv.dpy, window, DrvAtom(name)); }

void DrvGrabServer() { XLib().XGrabServer(g_drv.dpy); }

void DrvUngrabServer() {
    XLib().XUngrabServer(g_drv.dpy);
    XLib().XFlush(g_drv.dpy);
}

XImage* WrapPixels(char* data, int width, int height, int bytesPerLine) {
    Visual* visual = DefaultVisual(g_drv.dpy, DefaultScreen(g_drv.dpy));
    const int depth = DefaultDepth(g_drv.dpy, DefaultScreen(g_drv.dpy));
    return XLib().XCreateImage(g_drv.dpy, visual, depth, ZPixmap, 0, data, width, height, 32, bytesPerLine);
}

void DropWrapper(XImage* image) {
    image->data = nullptr;
    image->obdata = nullptr;
    XDestroyImage(image);
}

unsigned long DrvPutPixels(XId window, const uint32_t* pixels, int stride, int left, int top, int right,
                           int bottom) {
    if (right <= left || bottom <= top) return 0;
    const int s = g_drv.scale;
    const int width = (right - left) * s, height = (bottom - top) * s;
    const char* rowBase = reinterpret_cast<const char*>(pixels) + size_t(top) * stride + size_t(left) * 4;
    // The rows as the server takes them: each device pixel s times across and down.
    auto writeRows = [&](uint32_t* out) {
        for (int y = 0; y < height; ++y) {
            const uint32_t* src = reinterpret_cast<const uint32_t*>(rowBase + size_t(y / s) * stride);
            uint32_t* row = out + size_t(y) * width;
            if (s == 1) {
                std::copy_n(src, width, row);
            } else {
                for (int x = 0; x < width; ++x) row[x] = src[x / s];
            }
        }
    };
    if (char* room = SharedPutRoom(size_t(width) * height * 4)) {
        writeRows(reinterpret_cast<uint32_t*>(room));
        return PutShared(window, left * s, top * s, width, height);
    }
    std::vector<uint32_t> scaled;
    char* data;
    int bytesPerLine;
    if (s == 1) {
        data = const_cast<char*>(rowBase);
        bytesPerLine = stride;
    } else {
        scaled.resize(size_t(width) * height);
        writeRows(scaled.data());
        data = reinterpret_cast<char*>(scaled.data());
        bytesPerLine = width * 4;
    }
    XImage* image = WrapPixels(data, width, height, bytesPerLine);
    if (!image) return 0;
    const unsigned long request = NextRequest(g_drv.dpy);
    XLib().XPutImage(g_drv.dpy, window, g_drv.gc, image, 0, 0, left * s, top * s, width, height);
    DropWrapper(image);
    return request;
}

bool DrvGrabScreen(std::vector<uint32_t>* pixels, int* width, int* height) {
    const int s = g_drv.scale;
    int w, h;
    ScreenSize(&w, &h);
    pixels->resize(size_t(w) * h);  // before the image, which nothing would free if this failed
    XLib().XSync(g_drv.dpy, False);
    XImage* image = XLib().XGetImage(g_drv.dpy, g_drv.screen, 0, 0, w * s, h * s, AllPlanes, ZPixmap);
    if (!image) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) (*pixels)[size_t(y) * w + x] = uint32_t(XGetPixel(image, x * s, y * s)) & 0xFFFFFF;
    XDestroyImage(image);
    *width = w;
    *height = h;
    return true;
}

void DrvSendMessage(XId window, uint32_t message, uint32_t wParam, uint32_t lParam) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = DrvAtom("_DEVICE_MESSAGE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(message);
    event.xclient.data.l[1] = long(wParam);
    event.xclient.data.l[2] = long(lParam);
    // An empty event mask sends the event to the client that created the window.
    XLib().XSendEvent(g_drv.dpy, window, False, NoEventMask, &event);
    XLib().XFlush(g_drv.dpy);
}

namespace {

// The XTEST extension moves the real pointer, so a tap takes the server's
// path: grabs, captures and the window under the stylus. Its library is
// loaded when first needed; without it the press is sent as an event.
struct XTest {
    int (*motion)(Display*, int, int, int, unsigned long) = nullptr;
    int (*button)(Display*, unsigned, Bool, unsigned long) = nullptr;
};

const XTest& LoadXTest() {
    static XTest xtest;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        if (void* library = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL)) {
            xtest.motion = reinterpret_cast<int (*)(Display*, int, int, int, unsigned long)>(
                dlsym(library, "XTestFakeMotionEvent"));
            xtest.button = reinterpret_cast<int (*)(Display*, unsigned, Bool, unsigned long)>(
                dlsym(library, "XTestFakeButtonEvent"));
        }
        int opcode, event, error;
        if (!XLib().XQueryExtension(g_drv.dpy, "XTEST", &opcode, &event, &error)) xtest = XTest();
    }
    return xtest;
}

}  // namespace

bool DrvSendTap(int x, int y, bool press) {
    const int s = g_drv.scale;
    int rx = 0, ry = 0;
    Window child;
    XLib().XTranslateCoordinates(g_drv.dpy, g_drv.screen, g_drv.root, x * s, y * s, &rx, &ry, &child);
    const XTest& xtest = LoadXTest();
    if (xtest.motion && xtest.button) {
        xtest.motion(g_drv.dpy, DefaultScreen(g_drv.dpy), rx, ry, CurrentTime);
        xtest.button(g_drv.dpy, Button1, press ? True : False, CurrentTime);
        XLib().XSync(g_drv.dpy, False);
        return true;
    }
    Window target = DrvWindowAt(x, y);
    int wx = 0, wy = 0;
    XLib().XTranslateCoordinates(g_drv.dpy, g_drv.screen, target, x * s, y * s, &wx, &wy, &child);
    XEvent event = {};
    event.xbutton.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.window = target;
    event.xbutton.root = g_drv.root;
    event.xbutton.x = wx;
    event.xbutton.y = wy;
    event.xbutton.x_root = rx;
    event.xbutton.y_root = ry;
    event.xbutton.button = Button1;
    event.xbutton.state = press ? 0 : Button1Mask;
    event.xbutton.same_screen = True;
    event.xbutton.time = CurrentTime;
    XLib().XSendEvent(g_drv.dpy, target, True, press ? ButtonPressMask : ButtonReleaseMask, &event);
    XLib().XSync(g_drv.dpy, False);
    return true;
}

void DrvGrabPointer(XId window) {
    XLib().XGrabPointer(g_drv.dpy, window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                        GrabModeAsync, None, None, CurrentTime);
}

void DrvUngrabPointer() { XLib().XUngrabPointer(g_drv.dpy, CurrentTime); }

void DrvFlush() {
    if (!g_drv.dpy) return;
    if (g_drv.flushHolds) {
        g_drv.flushHeld = true;
        return;
    }
    XLib().XFlush(g_drv.dpy);
}

void DrvHoldFlushes() { ++g_drv.flushHolds; }

void DrvReleaseFlushes() {
    if (--g_drv.flushHolds > 0 || !g_drv.flushHeld) return;
    g_drv.flushHeld = false;
    DrvFlush();
}

void DrvSync() {
    if (g_drv.dpy) XLib().XSync(g_drv.dpy, False);
}
