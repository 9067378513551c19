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
    HWND hwnd = ToHwnd(w->id);
    if (moved) CallWindow(w, WM_MOVE, 0, MAKELPARAM(x, y));
    if (resized && LocalWindow(hwnd)) CallWindow(w, WM_SIZE, 0, MAKELPARAM(width, height));
    if (repaint && resized && LocalWindow(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
}

WindowRecord* OwnWindow(HWND hwnd) {
    WindowRecord* w = LocalWindow(hwnd);
    if (!w) SetLastError(IsWindow(hwnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return w;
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

extern "C" BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = OwnWindow(hwnd);
        if (!w) return FALSE;
        Place(w, x, y, width, height, repaint);
        return TRUE;
    });
}

extern "C" BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = OwnWindow(hwnd);
        if (!w) return FALSE;
        if (flags & SWP_NOMOVE) {
            x = w->rect.left;
            y = w->rect.top;
        }
        if (flags & SWP_NOSIZE) {
            width = w->rect.right - w->rect.left;
            height = w->rect.bottom - w->rect.top;
        }
        Place(w, x, y, width, height, !(flags & SWP_NOREDRAW));
        if (!LocalWindow(hwnd)) return TRUE;
        if (!(flags & SWP_NOZORDER)) {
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
        if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
        if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
        DrvFlush();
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
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        PublishWindowInfo(w);
        CallWindow(w, WM_SHOWWINDOW, show, 0);
        if (!LocalWindow(hwnd)) return was;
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
        DrvFlush();
        return was;
    });
}

// Visible when the window and all its parents are shown.
extern "C" BOOL IsWindowVisible(HWND hwnd) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        for (int depth = 0; hwnd && depth < 64; ++depth) {
            WindowInfo info;
            if (!ReadWindowInfo(hwnd, &info) || !(info.style & WS_VISIBLE)) return FALSE;
            if (!(info.style & WS_CHILD)) return TRUE;
            hwnd = GetParent(hwnd);
        }
        return FALSE;
    });
}

extern "C" BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowInfo info;
        if (!rect || !ReadWindowInfo(hwnd, &info)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        *rect = {0, 0, info.rect.right - info.rect.left, info.rect.bottom - info.rect.top};
        return TRUE;
    });
}

extern "C" BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowInfo info;
        int x, y;
        if (!rect || !ReadWindowInfo(hwnd, &info) || !DrvScreenOrigin(ToXId(hwnd), &x, &y)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        *rect = {x, y, x + info.rect.right - info.rect.left, y + info.rect.bottom - info.rect.top};
        return TRUE;
    });
}

extern "C" BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        int x, y;
        if (!point || !IsWindow(hwnd) || !DrvScreenOrigin(ToXId(hwnd), &x, &y)) return FALSE;
        point->x += x;
        point->y += y;
        return TRUE;
    });
}

extern "C" BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        int x, y;
        if (!point || !IsWindow(hwnd) || !DrvScreenOrigin(ToXId(hwnd), &x, &y)) return FALSE;
        point->x -= x;
        point->y -= y;
        return TRUE;
    });
}

extern "C" HWND WindowFromPoint(POINT point) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        if (!GweReady()) return nullptr;
        // The deepest X window may be an inner part of no device window.
        for (XId id = DrvWindowAt(point.x, point.y); id && id != DrvScreenWindow(); id = DrvParent(id))
            if (IsDeviceWindow(ToHwnd(id))) return ToHwnd(id);
        return nullptr;
    });
}
