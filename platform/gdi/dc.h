// Device contexts: where drawing goes (a surface, an origin, a clip) and the
// state the drawing calls read (objects, colours, modes, current position).
#pragma once

#include "gdi/objects.h"

struct DeviceContext : GdiObject {
    DeviceContext() : GdiObject(GdiKind::DC) {}
    Surface surface{};
    POINT origin{0, 0};  // surface position of logical (0, 0)
    RECT clip{0, 0, 0, 0};  // surface coordinates
    bool memory = false;
    Bitmap* bitmap = nullptr;
    Brush* brush = nullptr;
    Pen* pen = nullptr;
    Font* font = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0x00FFFFFF;
    int bkMode = OPAQUE;
    POINT position{0, 0};
};

DeviceContext* DCFromHandle(HDC dc);
// The clip rectangle intersected with the surface (surface coordinates).
RECT EffectiveClip(const DeviceContext& dc);
// A logical rectangle moved to surface coordinates.
RECT ToSurface(const DeviceContext& dc, const RECT& logical);
// Fills a rectangle in surface coordinates, clipped.
void FillSurfaceRect(DeviceContext& dc, const RECT& surfaceRect, uint32_t pixel);
