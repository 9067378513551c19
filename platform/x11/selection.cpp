// The host desktop's CLIPBOARD selection, which is the device's clipboard:
// text that a device program puts on it is offered to every X client as
// UTF8_STRING for as long as this process owns the selection, and text that
// another client owns is fetched with ConvertSelection. The process answers
// the requests of others from its message loop, which reads the X events.
// Text crosses in either direction up to kMaxClipboardBytes; a fetch waits
// at most kFetchTimeoutMs in all for an owner that does not answer.
#include "x11/selection.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <time.h>

#include "x11/driver.h"
#include "x11/state.h"
#include "x11/x_libraries.h"

namespace {

constexpr size_t kMaxClipboardBytes = 1 << 20;
constexpr int kFetchTimeoutMs = 1000;

struct Clipboard {
    Window window = 0;  // owns the selection and receives fetched text
    bool owned = false;
    bool hasText = false;
    std::string text;  // UTF-8
};

Clipboard& Board() {
    static Clipboard board;
    return board;
}

// An unmapped window outside the device screen: it is no device window and
// takes no input, it only holds the selection.
Window ClipboardWindow() {
    Clipboard& b = Board();
    if (!b.window && DrvOpen()) {
        ++g_drv.stackingChanges;  // a sibling of the windows on a root screen
        b.window = XLib().XCreateWindow(g_drv.dpy, g_drv.root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                        CopyFromParent, 0, nullptr);
    }
    return b.window;
}

Atom ClipboardAtom() { return DrvAtom("CLIPBOARD"); }

void Disown(Clipboard& b) {
    b.owned = false;
    b.hasText = false;
    b.text.clear();
}

bool StillOwned() {
    Clipboard& b = Board();
    if (b.owned && XLib().XGetSelectionOwner(g_drv.dpy, ClipboardAtom()) != b.window) Disown(b);
    return b.owned;
}

uint64_t NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec / 1000000);
}

enum FetchResult { kFetched, kRefused, kNoAnswer };

// Asks the owner for the selection as `target` and waits for its answer
// until the deadline; refused when it refuses or sends more than the limit
// or in pieces (INCR).
FetchResult Fetch(Atom target, uint64_t deadline, Atom* type, std::string* data) {
    Window window = ClipboardWindow();
    Atom property = DrvAtom("_DEVICE_CLIPBOARD");
    XLib().XDeleteProperty(g_drv.dpy, window, property);
    XLib().XConvertSelection(g_drv.dpy, ClipboardAtom(), target, property, window, CurrentTime);
    XLib().XFlush(g_drv.dpy);
    XEvent event;
    while (!XLib().XCheckTypedWindowEvent(g_drv.dpy, window, SelectionNotify, &event)) {
        const uint64_t now = NowMs();
        if (now >= deadline) return kNoAnswer;
        pollfd fd = {ConnectionNumber(g_drv.dpy), POLLIN, 0};
        poll(&fd, 1, int(deadline - now));
    }
    if (event.xselection.property == None) return kRefused;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XLib().XGetWindowProperty(g_drv.dpy, window, property, 0, long(kMaxClipboardBytes / 4), True, AnyPropertyType,
                                  type, &format, &count, &after, &bytes) != Success)
        return kRefused;
    bool fits = bytes && format == 8 && after == 0 && *type != DrvAtom("INCR");
    if (fits) data->assign(reinterpret_cast<const char*>(bytes), count);
    if (bytes) XLib().XFree(bytes);
    return fits ? kFetched : kRefused;
}

// Latin-1 (the X STRING type) as UTF-8.
std::string Utf8FromLatin1(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

void DrvOwnClipboard(const std::string* utf8) {
    Window window = ClipboardWindow();
    if (!window) return;
    Clipboard& b = Board();
    b.hasText = utf8 && utf8->size() <= kMaxClipboardBytes;
    b.text = b.hasText ? *utf8 : std::string();
    XLib().XSetSelectionOwner(g_drv.dpy, ClipboardAtom(), window, CurrentTime);
    b.owned = XLib().XGetSelectionOwner(g_drv.dpy, ClipboardAtom()) == window;
}

bool DrvClipboardIsOurs() { return DrvOpen() && Board().window && StillOwned(); }

bool DrvReadClipboard(std::string* utf8) {
    if (!DrvOpen()) return false;
    if (Board().window && StillOwned()) {
        *utf8 = Board().text;
        return Board().hasText;
    }
    if (XLib().XGetSelectionOwner(g_drv.dpy, ClipboardAtom()) == None) return false;
    // One wait for the owner in all: one that does not answer the first
    // question is not asked the second.
    const uint64_t deadline = NowMs() + kFetchTimeoutMs;
    Atom type = None;
    std::string data;
    const FetchResult asUtf8 = Fetch(DrvAtom("UTF8_STRING"), deadline, &type, &data);
    if (asUtf8 == kFetched) {
        *utf8 = data;
        return true;
    }
    if (asUtf8 == kRefused && Fetch(XA_STRING, deadline, &type, &data) == kFetched) {
        *utf8 = Utf8FromLatin1(data);
        return true;
    }
    return false;
}

bool DrvClipboardOffersText() {
    std::string text;
    return DrvReadClipboard(&text);
}

void AnswerSelectionRequest(const XSelectionRequestEvent& request) {
    Clipboard& b = Board();
    XSelectionEvent reply = {};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // Old clients name no property: the target's name is the one to use.
    Atom property = request.property != None ? request.property : request.target;
    const Atom utf8 = DrvAtom("UTF8_STRING");
    const long room = (XLib().XExtendedMaxRequestSize(g_drv.dpy) ? XLib().XExtendedMaxRequestSize(g_drv.dpy)
                                                                 : XLib().XMaxRequestSize(g_drv.dpy)) *
                          4 -
                      64;
    if (request.owner == b.window && request.selection == ClipboardAtom() && b.owned) {
        if (request.target == DrvAtom("TARGETS")) {
            Atom targets[] = {DrvAtom("TARGETS"), utf8};
            XLib().XChangeProperty(g_drv.dpy, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                                   reinterpret_cast<unsigned char*>(targets), b.hasText ? 2 : 1);
            reply.property = property;
        } else if (request.target == utf8 && b.hasText && long(b.text.size()) <= room) {
            XLib().XChangeProperty(g_drv.dpy, request.requestor, property, utf8, 8, PropModeReplace,
                                   reinterpret_cast<const unsigned char*>(b.text.data()), int(b.text.size()));
            reply.property = property;
        }
    }
    XEvent event;
    event.xselection = reply;
    XLib().XSendEvent(g_drv.dpy, request.requestor, False, NoEventMask, &event);
    XLib().XFlush(g_drv.dpy);
}

void NoteSelectionClear(const XSelectionClearEvent& clear) {
    Clipboard& b = Board();
    if (clear.window == b.window && clear.selection == ClipboardAtom()) Disown(b);
}
