// Painting. Each window of this process draws into its own 32-bit surface
// through device contexts of the drawing module; EndPaint and ReleaseDC put
// the drawn pixels to the window's X window.
#include <algorithm>

#include "device.h"
#include "gdi/surface.h"
#include "gwe/paint.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "x11/driver.h"

namespace {

struct OpenDC {
    HDC dc;
    HWND hwnd;
};

std::vector<OpenDC>& OpenDCs() {
    static std::vector<OpenDC> dcs;
    return dcs;
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The surface as made, which may lag the window's size until painted.
RECT SurfaceRect(const WindowRecord* w) { return {0, 0, w->surfaceWidth, w->surfaceHeight}; }

RECT ClientOf(const WindowRecord* w) {
    return {0, 0, std::max(0, int(w->rect.right - w->rect.left)), std::max(0, int(w->rect.bottom - w->rect.top))};
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? RECT{} : r;
}

RECT Union(const RECT& a, const RECT& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

HDC SurfaceDC(WindowRecord* w, const RECT& clip) {
    if (!MakeSurface(w) || w->pixels.empty()) return nullptr;
    Surface surface = {w->pixels.data(), w->surfaceWidth, w->surfaceHeight, w->surfaceWidth * 4};
    OpenDCs().reserve(OpenDCs().size() + 1);  // so that no DC is made that cannot be kept
    HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, clip);
    if (dc) OpenDCs().push_back({dc, ToHwnd(w->id)});
    return dc;
}

void Present(WindowRecord* w, const RECT& rect) {
    const RECT whole = SurfaceRect(w);
    RECT r = Intersect(rect, whole);
    // A window held off the screen is painted when it is mapped and exposed.
    if (IsEmpty(r) || w->pixels.empty() || HeldOffScreen(ToHwnd(w->id))) return;
    const unsigned long request =
        DrvPutPixels(w->id, w->pixels.data(), w->surfaceWidth * 4, r.left, r.top, r.right, r.bottom);
    if (r.left == whole.left && r.top == whole.top && r.right == whole.right && r.bottom == whole.bottom)
        w->wholePutRequest = request;
    DrvFlush();
}

bool ForgetDC(HDC dc, HWND* hwnd) {
    auto& dcs = OpenDCs();
    auto it = std::find_if(dcs.begin(), dcs.end(), [&](const OpenDC& o) { return o.dc == dc; });
    if (it == dcs.end()) return false;
    *hwnd = it->hwnd;
    dcs.erase(it);
    DeleteDC(dc);
    return true;
}

}  // namespace

// The class background: a system colour index + 1 is filled here, a brush by
// the drawing module.
bool EraseBackground(HWND hwnd, HDC dc) {
    WindowRecord* w = LocalWindow(hwnd);
    if (!w || !w->cls->wc.hbrBackground || !MakeSurface(w)) return false;
    HBRUSH brush = w->cls->wc.hbrBackground;
    RECT r = SurfaceRect(w);
    const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value <= 32) {
        const COLORREF c = GetSysColor(int(value) - 1);
        const uint32_t pixel = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
        const RECT area = IsEmpty(w->update) ? r : Intersect(r, w->update);
        for (int y = area.top; y < area.bottom; ++y)
            std::fill_n(w->pixels.begin() + size_t(y) * w->surfaceWidth + area.left, area.right - area.left, pixel);
        return true;
    }
    return dc && FillRect(dc, &r, brush);
}

extern "C" BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = LocalWindow(hwnd);
        if (!w) return FALSE;
        RECT r = rect ? Intersect(*rect, ClientOf(w)) : ClientOf(w);
        if (IsEmpty(r)) return TRUE;
        w->update = Union(w->update, r);
        if (erase) w->erase = true;
        return TRUE;
    });
}

extern "C" BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = LocalWindow(hwnd);
        if (!w) return FALSE;
        const RECT& u = w->update;
        if (!rect ||
            (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom)) {
            w->update = {};
            w->erase = false;
        }
        return TRUE;
    });
}

extern "C" BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = LocalWindow(hwnd);
        if (!w) return FALSE;
        if (rect) *rect = w->update;
        return !IsEmpty(w->update);
    });
}

extern "C" HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    return GuardEntry(HDC(nullptr), [&]() -> HDC {
        WindowRecord* w = LocalWindow(hwnd);
        if (!w || !paint) return nullptr;
        *paint = {};
        paint->rcPaint = w->update;
        const bool erase = w->erase;
        w->update = {};
        w->erase = false;
        paint->hdc = SurfaceDC(w, paint->rcPaint);
        if (erase) {
            // The update area is kept for the erase of a system colour.
            w->update = paint->rcPaint;
            paint->fErase = CallWindow(w, WM_ERASEBKGND, WPARAM(paint->hdc), 0) == 0;
            if ((w = LocalWindow(hwnd))) w->update = {};
        }
        return paint->hdc;
    });
}

extern "C" BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        HWND owner;
        if (paint && paint->hdc) ForgetDC(paint->hdc, &owner);
        WindowRecord* w = LocalWindow(hwnd);
        if (!w || !paint) return FALSE;
        Present(w, paint->rcPaint);
        return TRUE;
    });
}

extern "C" HDC GetDC(HWND hwnd) {
    return GuardEntry(HDC(nullptr), [&]() -> HDC {
        if (!hwnd) {
            // The screen itself has no surface of this process: a scratch one of
            // its size serves for measuring and for compatible contexts.
            static WindowRecord screen;
            if (!screen.surfaceMade) {
                const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
                screen.rect = {0, 0, width, height};
            }
            return SurfaceDC(&screen, ClientOf(&screen));
        }
        WindowRecord* w = LocalWindow(hwnd);
        return w ? SurfaceDC(w, ClientOf(w)) : nullptr;
    });
}

extern "C" HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

extern "C" int ReleaseDC(HWND, HDC dc) {
    return GuardEntry(0, [&]() -> int {
        HWND owner = nullptr;
        if (!ForgetDC(dc, &owner)) return 0;
        if (WindowRecord* w = LocalWindow(owner)) Present(w, ClientOf(w));
        return 1;
    });
}

extern "C" BOOL UpdateWindow(HWND hwnd) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        WindowRecord* w = LocalWindow(hwnd);
        if (!w) return FALSE;
        if (!IsEmpty(w->update) && IsWindowVisible(hwnd)) CallWindow(w, WM_PAINT, 0, 0);
        for (WindowRecord* child : LocalWindowsOn(hwnd, false)) UpdateWindow(ToHwnd(child->id));
        return TRUE;
    });
}
