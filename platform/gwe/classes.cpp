// Window classes of this process. Names are matched without regard to
// letter case; an atom (a small number in place of the name) works too.
#include <deque>

#include "device.h"
#include "gwe/system_classes.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "kernel/word_sort_ready.h"

namespace {

std::deque<WindowClass>& Classes() {
    static std::deque<WindowClass> classes;
    return classes;
}

ATOM g_nextAtom = 0xC000;

std::deque<SystemClass>& SystemClasses() {
    static std::deque<SystemClass> classes;
    return classes;
}

WindowClass* FindRegisteredClass(LPCWSTR name) {
    if (!name) return nullptr;
    for (WindowClass& c : Classes()) {
        if (c.name.empty()) continue;  // unregistered
        if (IS_INTRESOURCE(name) ? c.atom == ATOM(uintptr_t(name)) : SameTextIgnoringCase(c.name.c_str(), name))
            return &c;
    }
    return nullptr;
}

}  // namespace

void AddSystemClass(const SystemClass& systemClass) { SystemClasses().push_back(systemClass); }

WindowClass* FindWindowClass(LPCWSTR name) {
    if (WindowClass* c = FindRegisteredClass(name)) return c;
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    for (const SystemClass& s : SystemClasses()) {
        if (!SameTextIgnoringCase(s.name, name)) continue;
        WNDCLASSW wc = {};
        wc.style = s.style;
        wc.lpfnWndProc = s.proc;
        wc.cbWndExtra = s.windowExtra;
        wc.hbrBackground = s.background;
        wc.lpszClassName = s.name;
        if (!RegisterClassW(&wc)) return nullptr;
        return FindRegisteredClass(name);
    }
    return nullptr;
}

extern "C" ATOM RegisterClassW(const WNDCLASSW* wndClass) {
    return GuardEntry(ATOM(0), [&]() -> ATOM {
        if (!wndClass || !wndClass->lpszClassName || IS_INTRESOURCE(wndClass->lpszClassName) ||
            !*wndClass->lpszClassName || !wndClass->lpfnWndProc) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (FindRegisteredClass(wndClass->lpszClassName)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
        WindowClass c;
        c.name = wndClass->lpszClassName;
        c.wc = *wndClass;
        c.wc.lpszClassName = nullptr;  // the caller's string may not live on
        c.wc.lpszMenuName = nullptr;
        c.atom = g_nextAtom++;
        // Records keep pointers to their class, so classes never move (deque).
        Classes().push_back(c);
        return c.atom;
    });
}

extern "C" BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowClass* c = FindWindowClass(className);
        if (!c) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        for (WindowRecord* w : LocalWindows())
            if (w->cls == c) {
                SetLastError(ERROR_ACCESS_DENIED);  // still in use, as on the device
                return FALSE;
            }
        c->name.clear();
        return TRUE;
    });
}

extern "C" BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* wndClass) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowClass* c = FindWindowClass(className);
        if (!c || !wndClass) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        *wndClass = c->wc;
        wndClass->lpszClassName = c->name.c_str();
        return TRUE;
    });
}
