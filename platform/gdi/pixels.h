// Pixel helpers shared by the drawing files: rows, colour conversion,
// rectangle arithmetic and blending.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include "device/types.h"
#include "gdi/surface.h"

// Sets `count` pixels to one value through the C library's fill of 32-bit
// units, which stores many at a time (a plain loop stores one at a time).
inline void FillPixels(uint32_t* pixels, size_t count, uint32_t pixel) {
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "a wide character is as wide as a pixel");
    wmemset(reinterpret_cast<wchar_t*>(pixels), wchar_t(pixel), count);
}

inline uint32_t* SurfaceRow(const Surface& s, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(s.pixels) + ptrdiff_t(y) * s.stride);
}
// COLORREF 0x00BBGGRR <-> pixel 0x00RRGGBB.
inline uint32_t PixelFromColor(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorFromPixel(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
// a + b held within +-2^30, so that coordinates near the integer limits
// cannot overflow when moved by an origin.
inline int AddClamped(int64_t a, int64_t b) {
    int64_t v = a + b;
    return int(v < -(int64_t(1) << 30) ? -(int64_t(1) << 30) : (v > (int64_t(1) << 30) ? (int64_t(1) << 30) : v));
}
inline RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}
inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// dst + (src - dst) * alpha / 255 for each channel.
inline uint32_t Blend(uint32_t dst, uint32_t src, uint32_t alpha) {
    if (alpha >= 255) return src & 0xFFFFFF;
    if (alpha == 0) return dst;
    uint32_t inv = 255 - alpha;
    uint32_t rb = ((src & 0xFF00FF) * alpha + (dst & 0xFF00FF) * inv + 0x800080) ;
    uint32_t g = ((src & 0x00FF00) * alpha + (dst & 0x00FF00) * inv + 0x008000);
    // Divide each lane by 255 (x + (x >> 8)) >> 8 is exact enough for 8-bit lanes.
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    g = ((g + ((g >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
    return rb | g;
}
