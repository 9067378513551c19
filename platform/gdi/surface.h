// What the window system needs of the drawing module: device contexts over
// 32-bit pixel surfaces that the window system owns. Pixels are 0x00RRGGBB,
// rows top-down, stride in bytes.
#pragma once

#include "device/types.h"

struct Surface {
    uint32_t* pixels;
    int width;
    int height;
    int stride;
};

// A device context that draws into the surface. The origin is where logical
// (0, 0) lies on the surface; drawing is clipped to the clip rectangle (surface
// coordinates) and to the surface. Released with DeleteDC or ReleaseDC.
HDC GdiCreateSurfaceDC(const Surface& surface, POINT origin, const RECT& clip);
// The surface a device context draws into (for the window system's copies).
bool GdiGetDCSurface(HDC dc, Surface* surface);
