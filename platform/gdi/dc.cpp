// Device contexts: surface contexts for the window system, memory contexts
// over bitmaps, object selection and the colour and mode state.
#include "gdi/dc.h"

#include "device/kernel.h"
#include "gdi/pixels.h"
#include "kernel/entry_guard.h"

namespace {
// The 1 x 1 bitmap a new memory context starts with; shared by all of them.
Bitmap* DefaultBitmap() {
    static Bitmap* bitmap = [] {
        Bitmap* b = NewBitmap(1, 1);
        b->stock = true;
        return b;
    }();
    return bitmap;
}

void AttachBitmap(DeviceContext* dc, Bitmap* bitmap) {
    dc->bitmap = bitmap;
    dc->surface = bitmap->AsSurface();
    dc->clip = RECT{0, 0, bitmap->width, bitmap->height};
}

DeviceContext* NewContext() {
    // First: it may run out of memory (and then deletes the context).
    auto* dc = static_cast<DeviceContext*>(RegisterGdiObject(new DeviceContext));
    dc->brush = static_cast<Brush*>(GetStockObject(WHITE_BRUSH));
    dc->pen = static_cast<Pen*>(GetStockObject(BLACK_PEN));
    dc->font = static_cast<Font*>(GetStockObject(SYSTEM_FONT));
    RetainSelected(dc->brush);
    RetainSelected(dc->pen);
    RetainSelected(dc->font);
    return dc;
}

template <class T>
HGDIOBJ Swap(T*& slot, T* object) {
    T* previous = slot;
    RetainSelected(object);
    slot = object;
    ReleaseSelected(previous);
    // A previous object that died at release is no longer a handle; the
    // caller gets it back only while it lives.
    return FindGdiObject(previous) ? previous : nullptr;
}
}  // namespace

DeviceContext* DCFromHandle(HDC dc) { return GdiCast<DeviceContext>(dc, GdiKind::DC); }

RECT EffectiveClip(const DeviceContext& dc) {
    return Intersect(dc.clip, RECT{0, 0, dc.surface.width, dc.surface.height});
}

RECT ToSurface(const DeviceContext& dc, const RECT& r) {
    return RECT{AddClamped(r.left, dc.origin.x), AddClamped(r.top, dc.origin.y), AddClamped(r.right, dc.origin.x),
                AddClamped(r.bottom, dc.origin.y)};
}

HDC GdiCreateSurfaceDC(const Surface& surface, POINT origin, const RECT& clip) {
    DeviceContext* dc = NewContext();
    dc->surface = surface;
    dc->origin = origin;
    dc->clip = clip;
    return reinterpret_cast<HDC>(dc);
}

bool GdiGetDCSurface(HDC handle, Surface* surface) {
    DeviceContext* dc = DCFromHandle(handle);
    if (!dc || !surface) return false;
    *surface = dc->surface;
    return true;
}

extern "C" HDC CreateCompatibleDC(HDC) {
    return GuardEntry(HDC(nullptr), [&]() -> HDC {
        DeviceContext* dc = NewContext();
        dc->memory = true;
        Bitmap* bitmap = DefaultBitmap();
        RetainSelected(bitmap);
        AttachBitmap(dc, bitmap);
        return reinterpret_cast<HDC>(dc);
    });
}

extern "C" BOOL DeleteDC(HDC handle) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        ReleaseSelected(dc->bitmap);
        ReleaseSelected(dc->brush);
        ReleaseSelected(dc->pen);
        ReleaseSelected(dc->font);
        DestroyGdiObject(dc);
        return TRUE;
    });
}

extern "C" HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    return GuardEntry(HGDIOBJ(nullptr), [&]() -> HGDIOBJ {
        DeviceContext* dc = DCFromHandle(handle);
        GdiObject* o = FindGdiObject(object);
        if (!dc || !o) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        switch (o->kind) {
        case GdiKind::Brush: return Swap(dc->brush, static_cast<Brush*>(o));
        case GdiKind::Pen: return Swap(dc->pen, static_cast<Pen*>(o));
        case GdiKind::Font: return Swap(dc->font, static_cast<Font*>(o));
        case GdiKind::Bitmap: {
            auto* bitmap = static_cast<Bitmap*>(o);
            if (!dc->memory) return nullptr;
            if (bitmap == dc->bitmap) return bitmap;
            // A bitmap is drawn on through one memory context at a time.
            if (bitmap->selectCount > 0 && !bitmap->stock) return nullptr;
            Bitmap* previous = dc->bitmap;
            RetainSelected(bitmap);
            AttachBitmap(dc, bitmap);
            ReleaseSelected(previous);
            return FindGdiObject(previous) ? previous : nullptr;
        }
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
        }
    });
}

extern "C" COLORREF SetTextColor(HDC handle, COLORREF color) {
    return GuardEntry(COLORREF(CLR_INVALID), [&]() -> COLORREF {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc) return CLR_INVALID;
        COLORREF previous = dc->textColor;
        dc->textColor = color & 0xFFFFFF;
        return previous;
    });
}

extern "C" COLORREF GetTextColor(HDC handle) {
    return GuardEntry(COLORREF(CLR_INVALID), [&]() -> COLORREF {
        DeviceContext* dc = DCFromHandle(handle);
        return dc ? dc->textColor : CLR_INVALID;
    });
}

extern "C" COLORREF SetBkColor(HDC handle, COLORREF color) {
    return GuardEntry(COLORREF(CLR_INVALID), [&]() -> COLORREF {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc) return CLR_INVALID;
        COLORREF previous = dc->bkColor;
        dc->bkColor = color & 0xFFFFFF;
        return previous;
    });
}

extern "C" COLORREF GetBkColor(HDC handle) {
    return GuardEntry(COLORREF(CLR_INVALID), [&]() -> COLORREF {
        DeviceContext* dc = DCFromHandle(handle);
        return dc ? dc->bkColor : CLR_INVALID;
    });
}

extern "C" int SetBkMode(HDC handle, int mode) {
    return GuardEntry(0, [&]() -> int {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
        int previous = dc->bkMode;
        dc->bkMode = mode;
        return previous;
    });
}

extern "C" int GetBkMode(HDC handle) {
    return GuardEntry(0, [&]() -> int {
        DeviceContext* dc = DCFromHandle(handle);
        return dc ? dc->bkMode : 0;
    });
}
