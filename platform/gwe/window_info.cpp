// Finding windows and reading what they are: across processes through the
// X properties, for this process's windows from their records.
#include <algorithm>

#include "device.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "kernel/text.h"
#include "kernel/word_sort_ready.h"
#include "x11/driver.h"

namespace {

bool NameMatches(LPCWSTR wanted, const std::u16string& actual) {
    return !wanted || SameTextIgnoringCase(wanted, actual.c_str());
}

HWND XParentOf(HWND hwnd) { return ToHwnd(XParentOfWindow(ToXId(hwnd))); }

// The first device window of an X child list (bottom of the stacking order
// first) from `from` on, moving by `step`: one reply per window looked at,
// and the next device window is mostly the very next one.
HWND StepToDeviceWindow(const std::vector<XId>& children, ptrdiff_t from, ptrdiff_t step) {
    for (ptrdiff_t i = from; i >= 0 && i < ptrdiff_t(children.size()); i += step)
        if (IsDeviceWindow(ToHwnd(children[size_t(i)]))) return ToHwnd(children[size_t(i)]);
    return nullptr;
}

HWND HandleOf(const WindowRecord* w) { return w ? ToHwnd(w->id) : nullptr; }

// A step among the children of a window of this process, from its own list
// while only this process has put children in it; false otherwise.
bool LocalStep(HWND hwnd, UINT relation, HWND* result) {
    if (relation == GW_CHILD) {
        WindowRecord* parent = LocalWindow(hwnd);
        if (!parent || parent->foreignChildren) return false;
        *result = HandleOf(parent->topChild);
        return true;
    }
    WindowRecord* w = LocalWindow(hwnd);
    WindowRecord* parent = w ? ListingParent(w) : nullptr;
    if (!parent || parent->foreignChildren) return false;
    switch (relation) {
    case GW_HWNDFIRST: *result = HandleOf(parent->topChild); return true;
    case GW_HWNDLAST: *result = HandleOf(parent->bottomChild); return true;
    case GW_HWNDNEXT: *result = HandleOf(w->below); return true;
    case GW_HWNDPREV: *result = HandleOf(w->above); return true;
    default: return false;
    }
}

}  // namespace

extern "C" HWND GetDesktopWindow(void) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND { return GweReady() ? ToHwnd(DrvScreenWindow()) : nullptr; });
}

// Top-level windows only, from the top of the stacking order down. A null
// name matches any text; an empty one only an empty text.
extern "C" HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        if (!GweReady()) return nullptr;
        for (HWND hwnd : DeviceChildren(DrvScreenWindow())) {
            std::u16string cls, text;
            if (!ReadWindowClass(hwnd, &cls) || !NameMatches(className, cls)) continue;
            if (windowName && (!ReadWindowText(hwnd, &text) || !SameTextIgnoringCase(windowName, text.c_str())))
                continue;
            return hwnd;
        }
        return nullptr;
    });
}

extern "C" HWND GetWindow(HWND hwnd, UINT relation) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        if (!IsWindow(hwnd) && hwnd != GetDesktopWindow()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (HWND local; LocalStep(hwnd, relation, &local)) return local;
        if (relation == GW_CHILD) {
            std::vector<XId> children = DrvChildren(ToXId(hwnd));
            return StepToDeviceWindow(children, ptrdiff_t(children.size()) - 1, -1);
        }
        if (relation == GW_OWNER) {
            WindowInfo info;
            return ReadWindowInfo(hwnd, &info) ? info.owner : nullptr;
        }
        if (relation != GW_HWNDFIRST && relation != GW_HWNDLAST && relation != GW_HWNDNEXT && relation != GW_HWNDPREV) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // "Next" is the one below in the stacking order: the list runs bottom first.
        const std::vector<XId> siblings = DrvChildren(ToXId(XParentOf(hwnd)));
        const ptrdiff_t last = ptrdiff_t(siblings.size()) - 1;
        if (relation == GW_HWNDFIRST) return StepToDeviceWindow(siblings, last, -1);
        if (relation == GW_HWNDLAST) return StepToDeviceWindow(siblings, 0, 1);
        const auto at = std::find(siblings.begin(), siblings.end(), ToXId(hwnd));
        if (at == siblings.end()) return nullptr;
        const ptrdiff_t i = at - siblings.begin();
        return relation == GW_HWNDNEXT ? StepToDeviceWindow(siblings, i - 1, -1)
                                       : StepToDeviceWindow(siblings, i + 1, 1);
    });
}

// The parent of a child window; the owner of a popup window.
extern "C" HWND GetParent(HWND hwnd) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        WindowInfo info;
        if (!ReadWindowInfo(hwnd, &info)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (info.style & WS_CHILD) return XParentOf(hwnd);
        return (info.style & WS_POPUP) ? info.owner : nullptr;
    });
}

HWND TopLevelWindowOf(HWND hwnd) {
    while (hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
    return hwnd;
}

bool WindowWithin(HWND outer, HWND hwnd) { return hwnd && (hwnd == outer || IsChild(outer, hwnd)); }

extern "C" BOOL IsChild(HWND parent, HWND hwnd) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        while (hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
            hwnd = GetParent(hwnd);
            if (hwnd == parent) return TRUE;
        }
        return FALSE;
    });
}

extern "C" int GetClassNameW(HWND hwnd, LPWSTR className, int size) {
    return GuardEntry(0, [&]() -> int {
        std::u16string name;
        if (!ReadWindowClass(hwnd, &name)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (!className || size <= 0) return 0;
        return CopyToBuffer(name, className, size);
    });
}

extern "C" int GetWindowTextW(HWND hwnd, LPWSTR text, int size) {
    return GuardEntry(0, [&]() -> int {
        if (text && size > 0) text[0] = 0;
        std::u16string value;
        if (!ReadWindowText(hwnd, &value)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (!text || size <= 0) return 0;
        return CopyToBuffer(value, text, size);
    });
}

extern "C" int GetWindowTextLengthW(HWND hwnd) {
    return GuardEntry(0, [&]() -> int {
        std::u16string value;
        return ReadWindowText(hwnd, &value) ? int(value.size()) : 0;
    });
}

extern "C" BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = LocalWindow(hwnd);
        if (!w) {
            SetLastError(IsWindow(hwnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        w->text = text ? text : u"";
        PublishWindowText(w);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    });
}

extern "C" LONG_PTR GetWindowLongW(HWND hwnd, int index) {
    return GuardEntry(LONG_PTR(0), [&]() -> LONG_PTR {
        WindowRecord* w = LocalWindow(hwnd);
        if (!w) {
            // Of another process's window only the style can be read.
            WindowInfo info;
            if (ReadWindowInfo(hwnd, &info)) {
                if (index == GWL_STYLE) return LONG_PTR(info.style);
                if (index == GWL_EXSTYLE) return LONG_PTR(info.exStyle);
            }
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        switch (index) {
        case GWL_WNDPROC: return LONG_PTR(reinterpret_cast<intptr_t>(w->proc));
        case GWL_HINSTANCE: return LONG_PTR(reinterpret_cast<intptr_t>(w->instance));
        case GWL_HWNDPARENT: return LONG_PTR(reinterpret_cast<intptr_t>(w->parent ? w->parent : w->owner));
        case GWL_ID: return w->controlId;
        case GWL_STYLE: return LONG_PTR(w->style);
        case GWL_EXSTYLE: return LONG_PTR(w->exStyle);
        case GWL_USERDATA: return w->userData;
        case DWL_MSGRESULT: return w->dialogLongs[0];
        case DWL_DLGPROC: return w->dialogLongs[1];
        case DWL_USER: return w->dialogLongs[2];
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
        }
    });
}

extern "C" LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value) {
    return GuardEntry(LONG_PTR(0), [&]() -> LONG_PTR {
        WindowRecord* w = LocalWindow(hwnd);
        if (!w) {
            SetLastError(IsWindow(hwnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        LONG_PTR old = GetWindowLongW(hwnd, index);
        switch (index) {
        case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
        case GWL_ID: w->controlId = value; break;
        case GWL_STYLE: {
            // Visibility changes through ShowWindow, so that the X window follows.
            const DWORD visible = w->style & WS_VISIBLE;
            w->style = (DWORD(value) & ~WS_VISIBLE) | visible;
            PublishWindowInfo(w);
            break;
        }
        case GWL_EXSTYLE: w->exStyle = DWORD(value); PublishWindowInfo(w); break;
        case GWL_USERDATA: w->userData = value; break;
        case DWL_MSGRESULT: w->dialogLongs[0] = value; break;
        case DWL_DLGPROC: w->dialogLongs[1] = value; break;
        case DWL_USER: w->dialogLongs[2] = value; break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
        }
        return old;
    });
}

extern "C" DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    return GuardEntry(DWORD(0), [&]() -> DWORD {
        WindowInfo info;
        if (!ReadWindowInfo(hwnd, &info)) return 0;
        if (processId) *processId = info.pid;
        return info.pid;  // one thread per process: the thread is named by the process
    });
}

extern "C" BOOL EnableWindow(HWND hwnd, BOOL enable) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = LocalWindow(hwnd);
        if (!w) return FALSE;
        const BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
        w->style = enable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
        PublishWindowInfo(w);
        if (bool(wasDisabled) == bool(enable)) CallWindow(w, WM_ENABLE, enable, 0);
        return wasDisabled;
    });
}

extern "C" BOOL IsWindowEnabled(HWND hwnd) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowInfo info;
        return ReadWindowInfo(hwnd, &info) && !(info.style & WS_DISABLED);
    });
}
