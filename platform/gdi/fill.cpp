// Brushes and pens, filled rectangles, lines and single pixels.
#include <stdlib.h>

#include <cstdlib>
#include <utility>

#include "device/kernel.h"
#include "gdi/dc.h"
#include "gdi/pixels.h"
#include "kernel/entry_guard.h"

void FillSurfaceRect(DeviceContext& dc, const RECT& surfaceRect, uint32_t pixel) {
    RECT r = Intersect(surfaceRect, EffectiveClip(dc));
    if (r.right <= r.left) return;
    for (int y = r.top; y < r.bottom; ++y) FillPixels(SurfaceRow(dc.surface, y) + r.left, size_t(r.right - r.left), pixel);
}

namespace {
void PlotSurface(DeviceContext& dc, int x, int y, uint32_t pixel) {
    RECT clip = EffectiveClip(dc);
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) SurfaceRow(dc.surface, y)[x] = pixel;
}

// Cuts a very long line down to the part near the surface (Liang-Barsky), so
// that a far-away end point cannot make the walk below take forever.
bool ClipLongLine(const DeviceContext& dc, int* x0, int* y0, int* x1, int* y1) {
    constexpr int64_t kLong = 1 << 15;
    if (std::llabs(int64_t(*x1) - *x0) < kLong && std::llabs(int64_t(*y1) - *y0) < kLong) return true;
    double lo = 0, hi = 1;
    double dx = double(*x1) - *x0, dy = double(*y1) - *y0;
    double left = -dc.origin.x - 64.0, top = -dc.origin.y - 64.0;
    double right = left + dc.surface.width + 128.0, bottom = top + dc.surface.height + 128.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {*x0 - left, right - *x0, *y0 - top, bottom - *y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) lo = t > lo ? t : lo;
        else hi = t < hi ? t : hi;
    }
    if (lo > hi) return false;
    double sx = *x0, sy = *y0;
    *x0 = int(sx + lo * dx);
    *y0 = int(sy + lo * dy);
    *x1 = int(sx + hi * dx);
    *y1 = int(sy + hi * dy);
    return true;
}

// Bresenham from (x0, y0) to (x1, y1), logical coordinates, end point left out.
void DrawLine(DeviceContext& dc, int x0, int y0, int x1, int y1) {
    Pen* pen = dc.pen;
    if (!pen || pen->style == PS_NULL) return;
    if (!ClipLongLine(dc, &x0, &y0, &x1, &y1)) return;
    uint32_t pixel = PixelFromColor(pen->color);
    int width = pen->width < 1 ? 1 : pen->width;
    int dx = abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int step = 0;
    while (x0 != x1 || y0 != y1) {
        bool on = pen->style != PS_DASH || (step / 4) % 2 == 0;
        if (on) {
            for (int oy = 0; oy < width; ++oy)
                for (int ox = 0; ox < width; ++ox)
                    PlotSurface(dc, AddClamped(x0, dc.origin.x + ox - width / 2), AddClamped(y0, dc.origin.y + oy - width / 2),
                                pixel);
        }
        ++step;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}
}  // namespace

extern "C" HBRUSH CreateSolidBrush(COLORREF color) {
    return GuardEntry(HBRUSH(nullptr), [&]() -> HBRUSH {
        auto* b = new Brush;
        b->color = color & 0xFFFFFF;
        RegisterGdiObject(b);
        return reinterpret_cast<HBRUSH>(b);
    });
}

extern "C" HPEN CreatePen(int style, int width, COLORREF color) {
    return GuardEntry(HPEN(nullptr), [&]() -> HPEN {
        auto* p = new Pen;
        p->style = style == PS_DASH || style == PS_NULL ? style : PS_SOLID;
        p->width = width < 1 ? 1 : (width > 64 ? 64 : width);  // wider pens are not needed on a handheld
        p->color = color & 0xFFFFFF;
        RegisterGdiObject(p);
        return reinterpret_cast<HPEN>(p);
    });
}

extern "C" int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
    return GuardEntry(0, [&]() -> int {
        DeviceContext* dc = DCFromHandle(handle);
        COLORREF color;
        if (!dc || !rect) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (!BrushColor(brush, &color)) return FindGdiObject(brush) ? 1 : 0;  // a hollow brush paints nothing
        FillSurfaceRect(*dc, ToSurface(*dc, *rect), PixelFromColor(color));
        return 1;
    });
}

extern "C" BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc) return FALSE;
        if (right < left) std::swap(left, right);
        if (bottom < top) std::swap(top, bottom);
        bool outline = dc->pen && dc->pen->style != PS_NULL;
        int inset = outline ? 1 : 0;
        COLORREF color;
        if (dc->brush && BrushColor(reinterpret_cast<HBRUSH>(dc->brush), &color))
            FillSurfaceRect(*dc, ToSurface(*dc, RECT{left + inset, top + inset, right - inset, bottom - inset}),
                            PixelFromColor(color));
        if (outline && right - left > 0 && bottom - top > 0) {
            DrawLine(*dc, left, top, right - 1, top);
            DrawLine(*dc, right - 1, top, right - 1, bottom - 1);
            DrawLine(*dc, right - 1, bottom - 1, left, bottom - 1);
            DrawLine(*dc, left, bottom - 1, left, top);
        }
        return TRUE;
    });
}

extern "C" BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc) return FALSE;
        if (previous) *previous = dc->position;
        dc->position = POINT{x, y};
        return TRUE;
    });
}

extern "C" BOOL LineTo(HDC handle, int x, int y) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc) return FALSE;
        DrawLine(*dc, dc->position.x, dc->position.y, x, y);
        dc->position = POINT{x, y};
        return TRUE;
    });
}

extern "C" COLORREF GetPixel(HDC handle, int x, int y) {
    return GuardEntry(COLORREF(CLR_INVALID), [&]() -> COLORREF {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc) return CLR_INVALID;
        int sx = AddClamped(x, dc->origin.x), sy = AddClamped(y, dc->origin.y);
        RECT clip = EffectiveClip(*dc);
        if (sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom) return CLR_INVALID;
        return ColorFromPixel(SurfaceRow(dc->surface, sy)[sx]);
    });
}

extern "C" COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    return GuardEntry(COLORREF(-1), [&]() -> COLORREF {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc) return CLR_INVALID;
        int sx = AddClamped(x, dc->origin.x), sy = AddClamped(y, dc->origin.y);
        RECT clip = EffectiveClip(*dc);
        if (sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom) return CLR_INVALID;
        SurfaceRow(dc->surface, sy)[sx] = PixelFromColor(color);
        return color & 0xFFFFFF;
    });
}
