// Stylus and keys: X events become WM_LBUTTONDOWN / WM_LBUTTONUP /
// WM_MOUSEMOVE in client coordinates of the window under the stylus (or of
// the capturing window), WM_KEYDOWN / WM_KEYUP for the focus window, and
// WM_CHAR through TranslateMessage. Also focus, capture and the key state.
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <utility>

#include "device.h"
#include "gwe/activation.h"
#include "gwe/buttons.h"
#include "gwe/pointer_messages.h"
#include "gwe/queue.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "x11/driver.h"

namespace {

struct InputState {
    HWND capture = nullptr;
    HWND focus = nullptr;
    bool stylusDown = false;
    WCHAR keyChars[256] = {};  // the character of each X key code at its last press
    bool keyDown[256] = {};    // by virtual key, as the X server last told
    // The keys as of the last key message the program took: what
    // GetKeyState answers, so that a key and the modifier held with it agree
    // even when the modifier's release has already been read.
    bool keyHeld[256] = {};
    std::deque<std::pair<uint32_t, bool>> pendingKeys;  // queued key messages not yet taken
};

InputState& In() {
    static InputState state;
    return state;
}

// A disabled window, or one inside a disabled window (the owner of a modal
// box), gets no stylus and no keys.
bool TakesInput(HWND hwnd) {
    for (WindowRecord* w = LocalWindow(hwnd); w; w = LocalWindow(w->parent))
        if (w->style & WS_DISABLED) return false;
    return true;
}

// A tap brings the top-level window it lands in to the front with the
// keyboard, whichever process had them, unless that window never takes
// activation (a menu, the start button) or takes no input now. The
// keyboard goes back to the device too, if the desktop had taken it.
void ActivateOnTap(HWND target) {
    // Up this process's windows only: a window in another process's window
    // (the start button on the taskbar) costs no question to the server.
    WindowRecord* top = LocalWindow(target);
    for (; top && (top->style & WS_CHILD); top = LocalWindow(top->parent))
        if (top->exStyle & WS_EX_NOACTIVATE) return;
    if (!top || (top->exStyle & WS_EX_NOACTIVATE) || !TakesInput(target)) return;
    SetForegroundWindow(ToHwnd(top->id));
    const HWND focus = In().focus;
    if (LocalWindow(focus) && WindowWithin(ToHwnd(top->id), focus) && !HeldOffScreen(focus))
        DrvSetInputFocus(ToXId(focus));
}

void PointerMessage(const DrvEvent& e, UINT message) {
    HWND target = ToHwnd(e.window);
    POINT pt = {e.x, e.y};
    if (In().capture) {
        target = In().capture;
        pt = {e.rootX, e.rootY};
        ScreenToClient(target, &pt);
    }
    if (!LocalWindow(target) || (!In().capture && !TakesInput(target))) return;
    if (message == WM_LBUTTONDOWN && !In().capture) {
        ActivateOnTap(target);
        if (!LocalWindow(target)) return;
    }
    WPARAM keys = (message == WM_LBUTTONUP || !In().stylusDown) ? 0 : MK_LBUTTON;
    QueueMessage({target, message, keys, MAKELPARAM(pt.x, pt.y), GetTickCount(), {e.rootX, e.rootY}});
}

// A notch of the wheel goes to the window under the stylus, or to the one
// that holds it; lParam is the screen position.
void WheelMessage(const DrvEvent& e) {
    HWND target = In().capture ? In().capture : ToHwnd(e.window);
    if (!LocalWindow(target) || (!In().capture && !TakesInput(target))) return;
    const int delta = e.button == 4 ? WHEEL_DELTA : -WHEEL_DELTA;
    const WPARAM keys = In().stylusDown ? MK_LBUTTON : 0;
    QueueMessage({target, WM_MOUSEWHEEL, WPARAM(DWORD(MAKELONG(keys, delta))), MAKELPARAM(e.rootX, e.rootY),
                  GetTickCount(), {e.rootX, e.rootY}});
}

void KeyMessage(const DrvEvent& e, UINT message) {
    HWND target = In().focus && LocalWindow(In().focus) ? In().focus : ToHwnd(e.window);
    const int scan = e.x & 0xFF;
    if (e.vk < 256) In().keyDown[e.vk] = message == WM_KEYDOWN;
    if (!LocalWindow(target) || !TakesInput(target)) {
        if (e.vk < 256 && In().pendingKeys.empty()) In().keyHeld[e.vk] = message == WM_KEYDOWN;
        return;
    }
    if (message == WM_KEYDOWN) In().keyChars[scan] = e.ch;
    LPARAM lParam = 1 | (LPARAM(scan) << 16);
    if (message == WM_KEYUP) lParam |= LPARAM(0xC0000000u);
    if (e.vk) {
        QueueMessage({target, message, e.vk, lParam, GetTickCount(), {}});
        if (e.vk < 256) In().pendingKeys.push_back({e.vk, message == WM_KEYDOWN});
    }
    else if (message == WM_KEYDOWN && e.ch) QueueMessage({target, WM_CHAR, e.ch, lParam, GetTickCount(), {}});
}

// A message from another process. Any client of the X server can send one:
// a message with pointers in it is dropped.
void ReceiveMessage(const DrvEvent& e) {
    const HWND hwnd = ToHwnd(e.window);
    const LPARAM lParam = LPARAM(int32_t(e.lParam));
    if (e.message == kActivationMessage) {
        ApplyActivation(hwnd, e.wParam != 0, ToHwnd(e.lParam));
    } else if (e.message == kForeignChildMessage) {
        if (WindowRecord* w = LocalWindow(hwnd)) w->foreignChildren = true;
    } else if (LocalWindow(hwnd) && !CarriesPointers(e.message, e.wParam, lParam))
        QueueMessage({hwnd, e.message, WPARAM(e.wParam), lParam, GetTickCount(), {}});
}

}  // namespace

void HandleDriverEvent(const DrvEvent& e) {
    switch (e.kind) {
    case kDrvMessage: ReceiveMessage(e); break;
    case kDrvButtonDown:
        AskAheadOnTap();
        In().stylusDown = true;
        PointerMessage(e, WM_LBUTTONDOWN);
        break;
    case kDrvButtonUp:
        In().stylusDown = false;
        PointerMessage(e, WM_LBUTTONUP);
        break;
    case kDrvMotion:
        In().stylusDown = e.button != 0;
        PointerMessage(e, WM_MOUSEMOVE);
        break;
    case kDrvWheel: WheelMessage(e); break;
    case kDrvKeyDown: KeyMessage(e, WM_KEYDOWN); break;
    case kDrvKeyUp: KeyMessage(e, WM_KEYUP); break;
    case kDrvExpose: {
        RECT r = {e.x, e.y, e.x + e.width, e.y + e.height};
        WindowRecord* w = LocalWindow(ToHwnd(e.window));
        if (w && !(e.serial < w->wholePutRequest)) InvalidateRect(ToHwnd(e.window), &r, TRUE);
        break;
    }
    case kDrvDestroyed:
        // The server destroyed the window: its parent of another process is gone.
        if (WindowRecord* w = LocalWindow(ToHwnd(e.window))) DestroyLocalWindow(w, true);
        break;
    case kDrvHardwareButton: PressHardwareButton(e.button); break;
    case kDrvScreenClosed: PostQuitMessage(0); break;
    case kDrvNone: break;
    }
}

extern "C" BOOL TranslateMessage(const MSG* msg) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!msg || msg->message != WM_KEYDOWN) return FALSE;
        WCHAR ch = In().keyChars[(msg->lParam >> 16) & 0xFF];
        if (!ch) return FALSE;
        QueueMessageFirst({msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time, msg->pt});
        return TRUE;
    });
}

void NoteMessageTaken(const MSG& msg) {
    InputState& in = In();
    if ((msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) || in.pendingKeys.empty()) return;
    // Posted key messages change no key; the input ones come in their order.
    const std::pair<uint32_t, bool> next = in.pendingKeys.front();
    if (next.first != msg.wParam || next.second != (msg.message == WM_KEYDOWN)) return;
    in.pendingKeys.pop_front();
    in.keyHeld[next.first] = next.second;
}

void NoteQueueEmpty() {
    // Nothing waits: the keys are as the X server says.
    InputState& in = In();
    in.pendingKeys.clear();
    std::copy(std::begin(in.keyDown), std::end(in.keyDown), std::begin(in.keyHeld));
}

namespace {

// A key's state in one of the two key tables; the stylus is the same in both.
SHORT KeyStateIn(const bool (&keys)[256], int virtualKey) {
    if (virtualKey == VK_LBUTTON) return In().stylusDown ? SHORT(0x8000) : 0;
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return keys[virtualKey] ? SHORT(0x8000) : 0;
}

}  // namespace

extern "C" SHORT GetKeyState(int virtualKey) {
    return GuardEntry(SHORT(0), [&]() -> SHORT { return KeyStateIn(In().keyHeld, virtualKey); });
}

extern "C" SHORT GetAsyncKeyState(int virtualKey) {
    return GuardEntry(SHORT(0), [&]() -> SHORT { return KeyStateIn(In().keyDown, virtualKey); });
}

extern "C" HWND SetCapture(HWND hwnd) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        HWND previous = In().capture;
        if (!LocalWindow(hwnd)) return previous;
        In().capture = hwnd;
        DrvGrabPointer(HeldOffScreen(hwnd) ? DrvStandIn() : ToXId(hwnd));
        DrvFlush();
        if (previous && previous != hwnd && LocalWindow(previous))
            SendMessageW(previous, WM_CAPTURECHANGED, 0, LPARAM(hwnd));
        return previous;
    });
}

extern "C" BOOL ReleaseCapture(void) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        HWND previous = In().capture;
        if (!previous) return TRUE;
        In().capture = nullptr;
        DrvUngrabPointer();
        DrvFlush();
        if (LocalWindow(previous)) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
        return TRUE;
    });
}

extern "C" HWND GetCapture(void) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND { return In().capture; });
}

extern "C" HWND SetFocus(HWND hwnd) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        HWND previous = In().focus;
        if (hwnd && !LocalWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (hwnd == previous) return previous;
        In().focus = hwnd;
        if (previous && LocalWindow(previous)) SendMessageW(previous, WM_KILLFOCUS, WPARAM(hwnd), 0);
        if (hwnd && LocalWindow(hwnd)) {
            if (HeldOffScreen(hwnd))
                DrvSetInputFocusForHeld(ToXId(hwnd));
            else
                DrvSetInputFocus(ToXId(hwnd));
            SendMessageW(hwnd, WM_SETFOCUS, WPARAM(previous), 0);
        }
        return previous;
    });
}

extern "C" HWND GetFocus(void) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND { return In().focus; });
}

void ForgetWindowInput(HWND hwnd) {
    if (In().capture == hwnd) {
        In().capture = nullptr;
        DrvUngrabPointer();
    }
    if (In().focus == hwnd) In().focus = nullptr;
    if (DrvStandInFor() == ToXId(hwnd)) DrvLetGoOfStandIn();
}

// What the server does when a window with the keyboard or the pointer grab
// (or one of its parents) is unmapped: the keyboard goes to the window under
// the pointer, the grab ends.
void LetGoOfHeldInput(HWND hidden) {
    if (WindowWithin(hidden, ToHwnd(DrvStandInFor()))) DrvLetGoOfStandIn();
    if (WindowWithin(hidden, In().capture)) DrvUngrabPointer();
}
