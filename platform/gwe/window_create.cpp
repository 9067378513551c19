// Creating and destroying windows. A top-level window is an X child of the
// device screen; a WS_CHILD window is an X child of its parent, also when the
// parent belongs to another process.
#include <algorithm>

#include "device.h"
#include "gwe/window.h"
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

extern "C" HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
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

    auto* w = new WindowRecord;
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    w->style = style & ~WS_VISIBLE;  // shown below, after WM_CREATE
    w->exStyle = exStyle;
    w->instance = instance;
    w->text = windowName ? windowName : u"";
    w->rect = {x, y, x + width, y + height};
    if (child) {
        w->parent = parent;
        w->controlId = LONG_PTR(reinterpret_cast<uintptr_t>(menu));
    } else if (parent) {
        // The owner of a top-level window is the top-level window of the one given.
        HWND top = parent;
        while (GetWindowLongW(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
        w->owner = top;
    }
    w->id = DrvCreateWindow(child ? ToXId(parent) : DrvScreenWindow(), x, y, width, height);
    if (!w->id) {
        delete w;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    FitSurface(w);
    AddLocalWindow(w);
    PublishWindowText(w);
    PublishWindowInfo(w);
    RaiseWindow(w);  // a new window goes on top, but under the topmost ones

    HWND hwnd = ToHwnd(w->id);
    CREATESTRUCTW cs = {param, instance, menu, parent, height, width, y, x, LONG(style), windowName, className,
                        exStyle};
    if (CallWindow(w, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        if (LocalWindow(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    if (!LocalWindow(hwnd)) return nullptr;  // destroyed by its own WM_CREATE
    CallWindow(w, WM_SIZE, 0, MAKELPARAM(width, height));
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

void DestroyLocalWindow(WindowRecord* w, bool xWindowGone) {
    if (w->destroying) return;
    w->destroying = true;
    HWND hwnd = ToHwnd(w->id);
    CallWindow(w, WM_DESTROY, 0, 0);
    // Children of this process and owned windows go with it.
    for (;;) {
        WindowRecord* next = nullptr;
        for (WindowRecord* other : LocalWindows())
            if (!other->destroying && (other->parent == hwnd || other->owner == hwnd)) next = other;
        if (!next) break;
        DestroyLocalWindow(next, false);
    }
    ForgetWindowTimers(hwnd);
    ForgetWindowInput(hwnd);
    DropHotKeysOf(hwnd);
    RemoveLocalWindow(w);
    if (!xWindowGone) {
        DrvDestroyWindow(w->id);
        DrvFlush();
    }
    delete w;
}

extern "C" BOOL DestroyWindow(HWND hwnd) {
    WindowRecord* w = LocalWindow(hwnd);
    if (!w) {
        // A window of another process cannot be destroyed from here.
        SetLastError(ERROR_ACCESS_DENIED);
        if (!IsWindow(hwnd)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    DestroyLocalWindow(w, false);
    return TRUE;
}

extern "C" BOOL IsWindow(HWND hwnd) {
    if (LocalWindow(hwnd)) return TRUE;
    return IsWindowHandleValue(hwnd) && DrvIsOpen() && DrvWindowExists(ToXId(hwnd)) && IsDeviceWindow(hwnd);
}
