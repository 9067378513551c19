// Copies between device contexts: BitBlt with the common raster operations,
// nearest-pixel StretchBlt, and the colour-keyed TransparentImage. The
// destination is clipped at every edge to its context's clip and surface,
// the source to its surface.
#include <vector>

#include "gdi/dc.h"
#include "gdi/pixels.h"
#include "kernel/entry_guard.h"

namespace {
bool NeedsSource(DWORD rop) { return rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS; }

inline uint32_t Apply(DWORD rop, uint32_t dst, uint32_t src, uint32_t pattern) {
    switch (rop) {
    case SRCCOPY: return src;
    case SRCPAINT: return dst | src;
    case SRCAND: return dst & src;
    case SRCINVERT: return dst ^ src;
    case PATCOPY: return pattern;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFF;
    default: return src;
    }
}

// A normalised span: start and extent with a positive extent, and whether
// the caller's extent was negative.
struct Span {
    int64_t start, extent;
    bool flipped;
};
Span Normalise(int64_t start, int64_t extent) {
    if (extent < 0) return Span{start + extent, -extent, true};
    return Span{start, extent, false};
}

// The general copy: every destination pixel in the clipped rectangle takes
// the nearest source pixel; `keep` may leave a pixel out.
template <class Keep>
bool Copy(DeviceContext& dst, int x, int y, int w, int h, DeviceContext* src, Surface srcSurface, RECT srcClip,
          int sx, int sy, int sw, int sh, DWORD rop, Keep keep) {
    Span dx = Normalise(int64_t(x) + dst.origin.x, w), dy = Normalise(int64_t(y) + dst.origin.y, h);
    Span ssx = Normalise(sx, sw), ssy = Normalise(sy, sh);
    if (dx.extent == 0 || dy.extent == 0) return true;
    bool mirrorX = dx.flipped != ssx.flipped, mirrorY = dy.flipped != ssy.flipped;
    RECT clip = EffectiveClip(dst);
    auto within = [](int64_t v, LONG lo, LONG hi) { return LONG(v < lo ? lo : (v > hi ? hi : v)); };
    RECT target{within(dx.start, clip.left, clip.right), within(dy.start, clip.top, clip.bottom),
                within(dx.start + dx.extent, clip.left, clip.right), within(dy.start + dy.extent, clip.top, clip.bottom)};
    if (IsEmpty(target)) return true;
    uint32_t pattern = 0;
    COLORREF brushColor;
    if (dst.brush && BrushColor(reinterpret_cast<HBRUSH>(dst.brush), &brushColor)) pattern = PixelFromColor(brushColor);
    else if (rop == PATCOPY) return true;  // a hollow brush paints nothing

    // Copy from a snapshot when both sides share pixels, so overlap is safe.
    std::vector<uint32_t> snapshot;
    Surface from = srcSurface;
    if (src && srcSurface.pixels == dst.surface.pixels) {
        snapshot.resize(size_t(from.width) * from.height);
        for (int row = 0; row < from.height; ++row) {
            const uint32_t* r = SurfaceRow(from, row);
            std::copy(r, r + from.width, snapshot.begin() + ptrdiff_t(row) * from.width);
        }
        from = Surface{snapshot.data(), from.width, from.height, from.width * 4};
    }
    bool sameSize = ssx.extent == dx.extent && ssy.extent == dy.extent;
    for (int ty = target.top; ty < target.bottom; ++ty) {
        int64_t oy = ty - dy.start;
        if (mirrorY) oy = dy.extent - 1 - oy;
        int64_t srcY = ssy.start + (sameSize ? oy : oy * ssy.extent / dy.extent);
        if (src) srcY += src->origin.y;
        if (src && (srcY < srcClip.top || srcY >= srcClip.bottom)) continue;
        uint32_t* out = SurfaceRow(dst.surface, ty);
        const uint32_t* in = src ? SurfaceRow(from, int(srcY)) : nullptr;
        for (int tx = target.left; tx < target.right; ++tx) {
            int64_t ox = tx - dx.start;
            if (mirrorX) ox = dx.extent - 1 - ox;
            uint32_t value = 0;
            if (src) {
                int64_t srcX = ssx.start + (sameSize ? ox : ox * ssx.extent / dx.extent) + src->origin.x;
                if (srcX < srcClip.left || srcX >= srcClip.right) continue;
                value = in[srcX] & 0xFFFFFF;
                if (!keep(value)) continue;
            }
            out[tx] = Apply(rop, out[tx], value, pattern);
        }
    }
    return true;
}

template <class Keep>
BOOL Blit(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh, DWORD rop, Keep keep) {
    DeviceContext* dst = DCFromHandle(dest);
    if (!dst) return FALSE;
    if (!NeedsSource(rop))
        return Copy(*dst, x, y, w, h, nullptr, Surface{}, RECT{}, 0, 0, w, h, rop, keep);
    DeviceContext* src = DCFromHandle(source);
    if (!src) return FALSE;
    // The source is limited by its surface, not by its context's clip: a
    // window that paints only an update area can still be read whole.
    RECT bounds{0, 0, src->surface.width, src->surface.height};
    return Copy(*dst, x, y, w, h, src, src->surface, bounds, sx, sy, sw, sh, rop, keep);
}

bool KeepAll(uint32_t) { return true; }
}  // namespace

extern "C" BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, DWORD rop) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        return Blit(dest, x, y, w, h, source, sx, sy, w, h, rop, KeepAll);
    });
}

extern "C" BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                           DWORD rop) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        return Blit(dest, x, y, w, h, source, sx, sy, sw, sh, rop, KeepAll);
    });
}

extern "C" BOOL TransparentImage(HDC dest, int x, int y, int w, int h, HANDLE source, int sx, int sy, int sw,
                                 int sh, COLORREF transparent) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        uint32_t key = PixelFromColor(transparent);
        auto keep = [key](uint32_t p) { return p != key; };
        if (DCFromHandle(static_cast<HDC>(source)))
            return Blit(dest, x, y, w, h, static_cast<HDC>(source), sx, sy, sw, sh, SRCCOPY, keep);
        // The source may also be a bitmap.
        Bitmap* bitmap = GdiCast<Bitmap>(source, GdiKind::Bitmap);
        DeviceContext* dst = DCFromHandle(dest);
        if (!bitmap || !dst) return FALSE;
        DeviceContext view;  // not registered: a view of the bitmap for the copy
        view.surface = bitmap->AsSurface();
        view.clip = RECT{0, 0, bitmap->width, bitmap->height};
        return Copy(*dst, x, y, w, h, &view, view.surface, view.clip, sx, sy, sw, sh, SRCCOPY, keep);
    });
}

extern "C" BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                               UINT transparent) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        return TransparentImage(dest, x, y, w, h, source, sx, sy, sw, sh, transparent);
    });
}
