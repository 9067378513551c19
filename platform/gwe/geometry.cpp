// Where windows are, how big, in what order and whether they are shown.
// Windows have no frame on the device screen: the client area is the window.
#include <algorithm>

#include "device.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "x11/driver.h"

namespace {

// As the server would place it: at least a pixel wide and high.
bool LiesOffScreen(const WindowRecord* w) {
    if (w->style & WS_CHILD) return false;
    const long width = std::max(1L, long(w->rect.right) - w->rect.left);
    const long height = std::max(1L, long(w->rect.bottom) - w->rect.top);
    return w->rect.left + width <= 0 || w->rect.top + height <= 0 || w->rect.left >= DrvScreenWidth() ||
           w->rect.top >= DrvScreenHeight();
}

// The window's new rectangle on the server and in its record.
void Place(WindowRecord* w, int x, int y, int width, int height, bool repaint) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    const bool resized = width != w->rect.right - w->rect.left || height != w->rect.bottom - w->rect.top;
    const bool moved = x != w->rect.left || y != w->rect.top;
    w->rect = {x, y, x + width, y + height};
    DrvMoveResize(w->id, x, y, width, height);
    if (w->held && !LiesOffScreen(w)) {
        w->held = false;
        DrvShow(w->id, true);
    }
    if (moved || resized) PublishWindowInfo(w);  // the same rectangle needs no new word to the others
    FitSurface(w);
    if (repaint && resized) InvalidateRect(ToHwnd(w->id), nullptr, TRUE);
}

WindowRecord* OwnWindow(HWND hwnd) {
    WindowRecord* w = LocalWindow(hwnd);
    if (!w) SetLastError(IsWindow(hwnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// Shows or hides the window on the server, and tells the others.
void ChangeShown(WindowRecord* w, bool show) {
    const HWND hwnd = ToHwnd(w->id);
    if (show == ((w->style & WS_VISIBLE) != 0)) return;
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    PublishWindowInfo(w);
    if (show && LiesOffScreen(w)) {
        w->held = true;
    } else if (!show && w->held) {
        w->held = false;
    } else {
        DrvShow(w->id, show);
    }
    if (show) {
        if (w->exStyle & WS_EX_TOPMOST) RaiseWindow(w);
        InvalidateRect(hwnd, nullptr, TRUE);
        // The keyboard given to a window in it before it could take it
        // (the server refuses it to an unmapped window) is given now.
        if (WindowWithin(hwnd, GetFocus()) && IsWindowVisible(GetFocus()) && !HeldOffScreen(GetFocus()))
            DrvSetInputFocus(ToXId(GetFocus()));
    } else {
        LetGoOfHeldInput(hwnd);
        if (GetFocus() == hwnd) SetFocus(nullptr);
    }
}

// The style of a sibling met on the way down from the top: from the answer
// asked ahead when there is one for it, else asked now.
bool SiblingInfo(XId id, StackingQuestion* asked, WindowInfo* info) {
    if (asked && !LocalWindow(ToHwnd(id))) {
        for (auto& [sibling, question] : asked->infos) {
            if (sibling != id || !question) continue;
            const DrvQuestion q = *question;
            question.reset();
            return TakeWindowInfo(q, info);
        }
    }
    return ReadWindowInfo(ToHwnd(id), info);
}

// Other processes' windows whose style the last look down the top of the
// screen read: mostly the same ones again, so asked ahead next time.
std::vector<XId>& LastLookedAt() {
    static std::vector<XId> windows;
    return windows;
}

// To the top of its siblings (under the topmost ones unless it is one).
void RaiseAlone(XId id, bool topmost, StackingQuestion* asked = nullptr) {
    if (!topmost) {
        // Topmost windows lie together at the top, so the look ends at the
        // first device window that is not topmost.
        const XId parent = XParentOfWindow(id);
        std::vector<XId> siblings;
        if (asked && asked->siblings && asked->parent == parent) {
            const DrvQuestion q = *asked->siblings;
            asked->siblings.reset();
            DrvTakeChildren(q, &siblings);
        } else {
            siblings = DrvChildren(parent);
        }
        XId lowestTopmost = 0;
        std::vector<XId> looked;
        for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
            WindowInfo info;
            if (*it == id) continue;
            if (!LocalWindow(ToHwnd(*it))) looked.push_back(*it);
            if (!SiblingInfo(*it, asked, &info)) continue;
            if (!(info.exStyle & WS_EX_TOPMOST)) break;
            lowestTopmost = *it;
        }
        if (parent == DrvScreenWindow()) LastLookedAt() = std::move(looked);
        if (lowestTopmost) {
            DrvPlaceBelow(id, lowestTopmost);
            return;
        }
    }
    DrvRaise(id);
}

}  // namespace

StackingQuestion::~StackingQuestion() {
    if (siblings) DrvDropAnswer(*siblings);
    for (auto& entry : infos)
        if (entry.second) DrvDropAnswer(*entry.second);
}

void AskStacking(XId parent, StackingQuestion* asked) {
    asked->parent = parent;
    asked->siblings = DrvAskChildren(parent);
    if (parent != DrvScreenWindow()) return;
    const size_t kMost = 8;  // a few windows of the top, not a whole crowded screen's
    for (XId id : LastLookedAt()) {
        if (asked->infos.size() == kMost) break;
        if (LocalWindow(ToHwnd(id))) continue;
        DrvWatchProperties(id);  // a change of its style after the answer is told
        asked->infos.emplace_back(id, AskWindowInfo(id));
    }
}

void RaiseWindow(WindowRecord* w, StackingQuestion* asked) {
    if (w->style & WS_CHILD) {
        // Children are never topmost and own no windows: no look needed.
        DrvRaise(w->id);
        StackLocalChild(w, kChildOnTop);
        return;
    }
    RaiseAlone(w->id, (w->exStyle & WS_EX_TOPMOST) != 0, asked);
    // Windows it owns (its dialogs, its menu bar) stay above it.
    for (WindowRecord* other : LocalWindowsOn(ToHwnd(w->id), true)) RaiseWindow(other);
}

void RaiseDeviceWindow(HWND hwnd) {
    WindowInfo info;
    if (ReadWindowInfo(hwnd, &info)) RaiseAlone(ToXId(hwnd), (info.exStyle & WS_EX_TOPMOST) != 0);
}

namespace {

void Restack(WindowRecord* w, HWND insertAfter) {
    const HWND hwnd = ToHwnd(w->id);
    const DWORD exStyle = w->exStyle;
    if (insertAfter == HWND_TOPMOST) {
        w->exStyle |= WS_EX_TOPMOST;
        RaiseWindow(w);
    } else if (insertAfter == HWND_NOTOPMOST) {
        w->exStyle &= ~WS_EX_TOPMOST;
    } else if (insertAfter == HWND_BOTTOM) {
        DrvLower(w->id);
        StackLocalChild(w, kChildAtBottom);
    } else if (insertAfter == HWND_TOP) {
        RaiseWindow(w);
    } else if (insertAfter != hwnd && IsWindow(insertAfter) &&
               XParentOfWindow(ToXId(insertAfter)) == XParentOfWindow(w->id)) {
        // A sibling: the window goes right below it.
        DrvPlaceBelow(w->id, ToXId(insertAfter));
        if (WindowRecord* sibling = LocalWindow(insertAfter)) StackLocalChildBelow(w, sibling);
    }
    if (w->exStyle != exStyle) PublishWindowInfo(w);
}

// SetWindowPos, MoveWindow and ShowWindow all come here: the procedure
// hears WM_WINDOWPOSCHANGING first and may change what is asked, and
// WM_WINDOWPOSCHANGED after, which DefWindowProc turns into WM_MOVE and
// WM_SIZE.
void PositionWindow(WindowRecord* w, WINDOWPOS pos) {
    const HWND hwnd = ToHwnd(w->id);
    if (pos.flags & SWP_NOMOVE) pos.x = w->rect.left, pos.y = w->rect.top;
    if (pos.flags & SWP_NOSIZE) pos.cx = w->rect.right - w->rect.left, pos.cy = w->rect.bottom - w->rect.top;
    pos.cx = std::max(0, pos.cx);
    pos.cy = std::max(0, pos.cy);
    if (pos.x == w->rect.left && pos.y == w->rect.top) pos.flags |= SWP_NOMOVE;
    if (pos.cx == w->rect.right - w->rect.left && pos.cy == w->rect.bottom - w->rect.top) pos.flags |= SWP_NOSIZE;
    if (!(pos.flags & SWP_NOSENDCHANGING)) {
        CallWindow(w, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
        if (!LocalWindow(hwnd)) return;
        pos.hwnd = hwnd;
    }
    if (!(pos.flags & SWP_NOMOVE) || !(pos.flags & SWP_NOSIZE)) {
        const int x = (pos.flags & SWP_NOMOVE) ? w->rect.left : pos.x;
        const int y = (pos.flags & SWP_NOMOVE) ? w->rect.top : pos.y;
        const int cx = (pos.flags & SWP_NOSIZE) ? w->rect.right - w->rect.left : std::max(0, pos.cx);
        const int cy = (pos.flags & SWP_NOSIZE) ? w->rect.bottom - w->rect.top : std::max(0, pos.cy);
        Place(w, x, y, cx, cy, !(pos.flags & SWP_NOREDRAW));
    }
    if (!(pos.flags & SWP_NOZORDER)) Restack(w, pos.hwndInsertAfter);
    if (pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) ChangeShown(w, (pos.flags & SWP_SHOWWINDOW) != 0);
    DrvFlush();
    if (!LocalWindow(hwnd)) return;  // destroyed on losing the keyboard
    const UINT nothing = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    if ((pos.flags & nothing) == nothing && !(pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)))
        return;
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = w->rect.right - w->rect.left;
    pos.cy = w->rect.bottom - w->rect.top;
    CallWindow(w, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
}

}  // namespace

extern "C" BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = OwnWindow(hwnd);
        if (!w) return FALSE;
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
        PositionWindow(w, {hwnd, nullptr, x, y, width, height, flags});
        return TRUE;
    });
}

extern "C" BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = OwnWindow(hwnd);
        if (!w) return FALSE;
        // Shown or hidden, not both.
        if ((flags & SWP_SHOWWINDOW) && (flags & SWP_HIDEWINDOW)) flags &= ~SWP_HIDEWINDOW;
        PositionWindow(w, {hwnd, insertAfter, x, y, width, height, flags});
        return TRUE;
    });
}

bool HeldOffScreen(HWND hwnd) {
    WindowRecord* w = LocalWindow(hwnd);
    while (w && (w->style & WS_CHILD)) w = LocalWindow(w->parent);
    return w && w->held;
}

// Returns whether the window was visible before.
extern "C" BOOL ShowWindow(HWND hwnd, int command) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = OwnWindow(hwnd);
        if (!w) return FALSE;
        const bool was = (w->style & WS_VISIBLE) != 0;
        const bool show = command != SW_HIDE && command != SW_MINIMIZE;
        if (show == was) return was;
        CallWindow(w, WM_SHOWWINDOW, show, 0);
        if (!LocalWindow(hwnd)) return was;
        const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                           (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
        PositionWindow(w, {hwnd, nullptr, 0, 0, 0, 0, flags});
        return was;
    });
}

// Visible when the window and all its parents are shown.
extern "C" BOOL IsWindowVisible(HWND hwnd) {
    for (int depth = 0; hwnd && depth < 64; ++depth) {
        WindowInfo info;
        if (!ReadWindowInfo(hwnd, &info) || !(info.style & WS_VISIBLE)) return FALSE;
        if (!(info.style & WS_CHILD)) return TRUE;
        hwnd = GetParent(hwnd);
    }
    return FALSE;
}

extern "C" BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    WindowInfo info;
    if (!rect || !ReadWindowInfo(hwnd, &info)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = {0, 0, info.rect.right - info.rect.left, info.rect.bottom - info.rect.top};
    return TRUE;
}

extern "C" BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    WindowInfo info;
    int x, y;
    if (!rect || !ReadWindowInfo(hwnd, &info) || !DrvScreenOrigin(ToXId(hwnd), &x, &y)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = {x, y, x + info.rect.right - info.rect.left, y + info.rect.bottom - info.rect.top};
    return TRUE;
}

extern "C" BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    int x, y;
    if (!point || !IsWindow(hwnd) || !DrvScreenOrigin(ToXId(hwnd), &x, &y)) return FALSE;
    point->x += x;
    point->y += y;
    return TRUE;
}

extern "C" BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    int x, y;
    if (!point || !IsWindow(hwnd) || !DrvScreenOrigin(ToXId(hwnd), &x, &y)) return FALSE;
    point->x -= x;
    point->y -= y;
    return TRUE;
}

extern "C" HWND WindowFromPoint(POINT point) {
    if (!GweReady()) return nullptr;
    // The deepest X window may be an inner part of no device window.
    for (XId id = DrvWindowAt(point.x, point.y); id && id != DrvScreenWindow(); id = DrvParent(id))
        if (IsDeviceWindow(ToHwnd(id))) return ToHwnd(id);
    return nullptr;
}
