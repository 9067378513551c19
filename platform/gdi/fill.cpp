// Brushes and pens, filled rectangles, lines and single pixels.
#include <stdlib.h>

#include <utility>

#include "device/kernel.h"
#include "gdi/dc.h"
#include "gdi/pixels.h"

void FillSurfaceRect(DeviceContext& dc, const RECT& surfaceRect, uint32_t pixel) {
    RECT r = Intersect(surfaceRect, EffectiveClip(dc));
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = SurfaceRow(dc.surface, y);
        for (int x = r.left; x < r.right; ++x) row[x] = pixel;
    }
}

namespace {
void PlotSurface(DeviceContext& dc, int x, int y, uint32_t pixel) {
    RECT clip = EffectiveClip(dc);
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) SurfaceRow(dc.surface, y)[x] = pixel;
}

// Bresenham from (x0, y0) to (x1, y1), logical coordinates, end point left out.
void DrawLine(DeviceContext& dc, int x0, int y0, int x1, int y1) {
    Pen* pen = dc.pen;
    if (!pen || pen->style == PS_NULL) return;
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
                    PlotSurface(dc, x0 + dc.origin.x + ox - width / 2, y0 + dc.origin.y + oy - width / 2, pixel);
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
    auto* b = new Brush;
    b->color = color & 0xFFFFFF;
    RegisterGdiObject(b);
    return reinterpret_cast<HBRUSH>(b);
}

extern "C" HPEN CreatePen(int style, int width, COLORREF color) {
    auto* p = new Pen;
    p->style = style == PS_DASH || style == PS_NULL ? style : PS_SOLID;
    p->width = width < 1 ? 1 : width;
    p->color = color & 0xFFFFFF;
    RegisterGdiObject(p);
    return reinterpret_cast<HPEN>(p);
}

extern "C" int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = DCFromHandle(handle);
    COLORREF color;
    if (!dc || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!BrushColor(brush, &color)) return FindGdiObject(brush) ? 1 : 0;  // a hollow brush paints nothing
    FillSurfaceRect(*dc, ToSurface(*dc, *rect), PixelFromColor(color));
    return 1;
}

extern "C" BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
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
}

extern "C" BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
    DeviceContext* dc = DCFromHandle(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

extern "C" BOOL LineTo(HDC handle, int x, int y) {
    DeviceContext* dc = DCFromHandle(handle);
    if (!dc) return FALSE;
    DrawLine(*dc, dc->position.x, dc->position.y, x, y);
    dc->position = POINT{x, y};
    return TRUE;
}

extern "C" COLORREF GetPixel(HDC handle, int x, int y) {
    DeviceContext* dc = DCFromHandle(handle);
    if (!dc) return CLR_INVALID;
    int sx = x + dc->origin.x, sy = y + dc->origin.y;
    RECT clip = EffectiveClip(*dc);
    if (sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom) return CLR_INVALID;
    return ColorFromPixel(SurfaceRow(dc->surface, sy)[sx]);
}

extern "C" COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    DeviceContext* dc = DCFromHandle(handle);
    if (!dc) return CLR_INVALID;
    int sx = x + dc->origin.x, sy = y + dc->origin.y;
    RECT clip = EffectiveClip(*dc);
    if (sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom) return CLR_INVALID;
    SurfaceRow(dc->surface, sy)[sx] = PixelFromColor(color);
    return color & 0xFFFFFF;
}
