// Creating and destroying windows. A top-level window is an X child of the
// device screen; a WS_CHILD window is an X child of its parent, also when the
// parent belongs to another process.
#include <algorithm>
#include <memory>
#include <new>

#include "device.h"
#include "gwe/activation.h"
#include "gwe/request_batch.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "x11/driver.h"

namespace {

constexpr int kTaskbarHeight = 26;  // the default place of a top-level window lies under it

void DefaultGeometry(bool child, int* x, int* y, int* width, int* height) {
    const int screenW = DrvScreenWidth(), screenH = DrvScreenHeight();
    if (*x == CW_USEDEFAULT) {
        *x = 0;
        *y = child ? 0 : kTaskbarHeight;
    }
    if (*width == CW_USEDEFAULT) {
        *width = child ? 0 : screenW - *x;
        *height = child ? 0 : screenH - *y;
    }
    *width = std::max(0, *width);
    *height = std::max(0, *height);
}

}  // namespace

LRESULT CallWindow(WindowRecord* record, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = record->proc;
    return proc ? proc(ToHwnd(record->id), message, wParam, lParam) : 0;
}

void FitSurface(WindowRecord* w) {
    if (!w->surfaceMade) return;  // made when first painted, at the size of then
    const int width = std::max(0, int(w->rect.right - w->rect.left));
    const int height = std::max(0, int(w->rect.bottom - w->rect.top));
    if (width == w->surfaceWidth && height == w->surfaceHeight) return;
    std::vector<uint32_t> pixels(size_t(width) * height, 0xFFFFFF);
    for (int y = 0; y < std::min(height, w->surfaceHeight); ++y)
        std::copy_n(w->pixels.begin() + size_t(y) * w->surfaceWidth, std::min(width, w->surfaceWidth),
                    pixels.begin() + size_t(y) * width);
    w->pixels.swap(pixels);
    w->surfaceWidth = width;
    w->surfaceHeight = height;
}

bool MakeSurface(WindowRecord* w) {
    if (w->surfaceMade) return true;
    w->surfaceMade = true;
    try {
        FitSurface(w);
    } catch (const std::bad_alloc&) {
        w->surfaceMade = false;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    return true;
}

namespace {

// The window's record, its X window and its identity for other processes;
// undone whole when memory runs out on the way.
WindowRecord* MakeWindow(WindowClass* cls, DWORD exStyle, LPCWSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance) {
    std::unique_ptr<WindowRecord> w(new WindowRecord);
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    w->style = style & ~WS_VISIBLE;  // shown after WM_CREATE
    w->exStyle = exStyle;
    w->instance = instance;
    w->text = windowName ? windowName : u"";
    w->rect = {x, y, x + width, y + height};
    if (style & WS_CHILD) {
        w->parent = parent;
        w->controlId = LONG_PTR(reinterpret_cast<uintptr_t>(menu));
    } else if (parent) {
        // The owner of a top-level window is the top-level window of the one given.
        w->owner = TopLevelWindowOf(parent);
    }
    w->id = DrvCreateWindow((style & WS_CHILD) ? ToXId(parent) : DrvScreenWindow(), x, y, width, height);
    if (!w->id) throw std::bad_alloc();
    try {
        RequestBatch batch;  // the new window and its identity reach the others together
        AddLocalWindow(w.get());
        PublishWindowText(w.get());
        PublishWindowInfo(w.get());
        if (style & WS_CHILD) {
            // Under its older siblings: the first child made is the first
            // child, and a dialog's controls follow their template. The
            // parent's process hears when it is another one.
            DrvLower(w->id);
            if (!LocalWindow(parent)) DrvSendMessage(ToXId(parent), kForeignChildMessage, w->id, 0);
        } else {
            RaiseWindow(w.get());  // a new window goes on top, but under the topmost ones
        }
    } catch (...) {
        RemoveLocalWindow(w.get());
        DrvDestroyWindow(w->id);
        DrvFlush();
        throw;
    }
    return w.release();
}

// Destroys a window whose creation failed. When memory is short the usual
// way may fail too: then the record and the X window go without messages.
void UndoWindow(HWND hwnd) {
    WindowRecord* w = LocalWindow(hwnd);
    if (!w) return;
    try {
        DestroyLocalWindow(w, false);
    } catch (...) {
        if (!LocalWindow(hwnd)) return;  // gone after all
        RemoveLocalWindow(w);
        DrvDestroyWindow(w->id);
        DrvFlush();
        delete w;
    }
}

HWND CreateWindowGuarded(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    if (!GweReady()) return nullptr;
    WindowClass* cls = FindWindowClass(className);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    DefaultGeometry(child, &x, &y, &width, &height);
    WindowRecord* w = MakeWindow(cls, exStyle, windowName, style, x, y, width, height, parent, menu, instance);
    HWND hwnd = ToHwnd(w->id);
    try {
        CREATESTRUCTW cs = {param,      instance,  menu,      parent, height, width, y, x, LONG(style), windowName,
                            className, exStyle};
        if (CallWindow(w, WM_CREATE, 0, LPARAM(&cs)) == -1) {
            if (LocalWindow(hwnd)) DestroyWindow(hwnd);
            return nullptr;
        }
        if (!LocalWindow(hwnd)) return nullptr;  // destroyed by its own WM_CREATE
        CallWindow(w, WM_SIZE, 0, MAKELPARAM(width, height));
        if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    } catch (...) {
        UndoWindow(hwnd);
        throw;
    }
    return hwnd;
}

}  // namespace

extern "C" HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return GuardEntry(HWND(nullptr), [&] {
        return CreateWindowGuarded(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                                   instance, param);
    });
}

void DestroyLocalWindow(WindowRecord* w, bool xWindowGone) {
    if (w->destroying) return;
    w->destroying = true;
    HWND hwnd = ToHwnd(w->id);
    CallWindow(w, WM_DESTROY, 0, 0);
    // Children of this process and owned windows go with it.
    for (;;) {
        WindowRecord* next = NewestLocalWindowOn(hwnd);
        if (!next) break;
        DestroyLocalWindow(next, false);
    }
    ForgetWindowTimers(hwnd);
    ForgetWindowInput(hwnd);
    ForgetSavedFocus(hwnd);
    DropHotKeysOf(hwnd);
    RemoveLocalWindow(w);
    if (!xWindowGone) {
        DrvDestroyWindow(w->id);
        DrvFlush();
    }
    delete w;
}

extern "C" BOOL DestroyWindow(HWND hwnd) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = LocalWindow(hwnd);
        if (!w) {
            // A window of another process cannot be destroyed from here.
            SetLastError(ERROR_ACCESS_DENIED);
            if (!IsWindow(hwnd)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        DestroyLocalWindow(w, false);
        return TRUE;
    });
}

extern "C" BOOL IsWindow(HWND hwnd) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (LocalWindow(hwnd)) return TRUE;
        // Reading its identity fails for a window that is gone: one question.
        return IsWindowHandleValue(hwnd) && DrvIsOpen() && IsDeviceWindow(hwnd);
    });
}
