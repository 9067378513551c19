// The registry of live drawing objects, stock objects and object deletion.
// An object deleted while a device context holds it selected lives on until
// it is deselected: the context never draws with freed memory.
#include "gdi/objects.h"

#include <memory>
#include <mutex>
#include <string.h>
#include <unordered_set>

#include "device/commctrl.h"
#include "device/kernel.h"
#include "gdi/dc.h"
#include "kernel/entry_guard.h"

namespace {
std::mutex& LiveLock() {
    static std::mutex lock;
    return lock;
}
std::unordered_set<const void*>& Live() {
    static auto& live = *new std::unordered_set<const void*>;  // lives to the very exit
    return live;
}

GdiObject* MakeStock(int index) {
    auto solid = [](COLORREF color) {
        auto* b = new Brush;
        b->color = color;
        return static_cast<GdiObject*>(b);
    };
    GdiObject* object = nullptr;
    switch (index) {
    case WHITE_BRUSH: object = solid(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: object = solid(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: object = solid(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: object = solid(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: object = solid(RGB(0, 0, 0)); break;
    case NULL_BRUSH: {
        auto* b = new Brush;
        b->hollow = true;
        object = b;
        break;
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: {
        auto* p = new Pen;
        p->color = index == WHITE_PEN ? RGB(255, 255, 255) : 0;
        p->style = index == NULL_PEN ? PS_NULL : PS_SOLID;
        object = p;
        break;
    }
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
        LOGFONTW lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;  // the device's system font is a plain 12-pixel face
        lf.lfCharSet = DEFAULT_CHARSET;
        auto* f = new Font;
        f->logFont = lf;
        object = f;
        break;
    }
    default: return nullptr;
    }
    object->stock = true;
    RegisterGdiObject(object);
    return object;
}
}  // namespace

void* RegisterGdiObject(GdiObject* object) {
    std::lock_guard<std::mutex> hold(LiveLock());
    try {
        Live().insert(object);
    } catch (...) {
        delete object;  // memory ran out: the object is the caller's no longer
        throw;
    }
    return object;
}

GdiObject* FindGdiObject(const void* handle) {
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> hold(LiveLock());
    return Live().count(handle) ? static_cast<GdiObject*>(const_cast<void*>(handle)) : nullptr;
}

void DestroyGdiObject(GdiObject* object) {
    {
        std::lock_guard<std::mutex> hold(LiveLock());
        Live().erase(object);
    }
    delete object;
}

void RetainSelected(GdiObject* object) {
    if (!object || object->stock) return;
    std::lock_guard<std::mutex> hold(LiveLock());
    ++object->selectCount;
}

void ReleaseSelected(GdiObject* object) {
    if (!object || object->stock) return;
    {
        std::lock_guard<std::mutex> hold(LiveLock());
        if (--object->selectCount != 0 || !object->deletePending) return;
        Live().erase(object);
    }
    delete object;
}

bool IsSysColorBrushValue(const void* handle) {
    auto value = reinterpret_cast<uintptr_t>(handle);
    return value >= 1 && value <= COLOR_STATICTEXT + 1;
}

bool BrushColor(HBRUSH brush, COLORREF* color) {
    if (IsSysColorBrushValue(brush)) {
        *color = GetSysColor(int(reinterpret_cast<uintptr_t>(brush) - 1));
        return true;
    }
    Brush* b = GdiCast<Brush>(brush, GdiKind::Brush);
    if (!b || b->hollow) return false;
    *color = b->color;
    return true;
}

Surface Bitmap::AsSurface() {
    Surface s{storage.data(), width, height, width * 4};
    if (bottomUp && height > 0) {
        s.pixels = storage.data() + size_t(height - 1) * width;
        s.stride = -width * 4;
    }
    return s;
}

Bitmap* NewBitmap(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    auto b = std::make_unique<Bitmap>();
    b->width = width;
    b->height = height;
    b->storage.assign(size_t(width) * height, 0);
    return static_cast<Bitmap*>(RegisterGdiObject(b.release()));
}

extern "C" HGDIOBJ GetStockObject(int index) {
    return GuardEntry(HGDIOBJ(nullptr), [&]() -> HGDIOBJ {
        static std::mutex lock;
        static GdiObject* stock[DEFAULT_GUI_FONT + 1] = {};
        if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
        std::lock_guard<std::mutex> hold(lock);
        if (!stock[index]) stock[index] = MakeStock(index);
        return stock[index];
    });
}

extern "C" BOOL DeleteObject(HGDIOBJ handle) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        GdiObject* object = FindGdiObject(handle);
        if (!object || object->kind == GdiKind::DC || object->kind == GdiKind::ImageList) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (object->stock) return TRUE;
        {
            std::lock_guard<std::mutex> hold(LiveLock());
            if (object->selectCount > 0) {
                object->deletePending = true;
                return TRUE;
            }
            Live().erase(object);
        }
        delete object;
        return TRUE;
    });
}

extern "C" DWORD GetObjectType(HGDIOBJ handle) {
    return GuardEntry(DWORD(0), [&]() -> DWORD {
        GdiObject* object = FindGdiObject(handle);
        if (!object) return 0;
        switch (object->kind) {
        case GdiKind::Bitmap: return OBJ_BITMAP;
        case GdiKind::Brush: return OBJ_BRUSH;
        case GdiKind::Pen: return OBJ_PEN;
        case GdiKind::Font: return OBJ_FONT;
        case GdiKind::DC: return static_cast<DeviceContext*>(object)->memory ? OBJ_MEMDC : OBJ_DC;
        default: return 0;
        }
    });
}

extern "C" int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    return GuardEntry(0, [&]() -> int {
        GdiObject* object = FindGdiObject(handle);
        if (!object) return 0;
        if (object->kind == GdiKind::Bitmap) {
            auto* b = static_cast<Bitmap*>(object);
            if (!buffer) return sizeof(BITMAP);
            if (size < int(sizeof(BITMAP))) return 0;
            BITMAP bm{};
            bm.bmWidth = b->width;
            bm.bmHeight = b->height;
            bm.bmWidthBytes = b->width * 4;
            bm.bmPlanes = 1;
            bm.bmBitsPixel = 32;
            bm.bmBits = b->dibSection ? b->storage.data() : nullptr;
            memcpy(buffer, &bm, sizeof bm);
            return sizeof bm;
        }
        if (object->kind == GdiKind::Font) {
            if (!buffer) return sizeof(LOGFONTW);
            int n = size < int(sizeof(LOGFONTW)) ? size : int(sizeof(LOGFONTW));
            if (n <= 0) return 0;
            memcpy(buffer, &static_cast<Font*>(object)->logFont, size_t(n));
            return n;
        }
        if (object->kind == GdiKind::Brush) {
            // LOGBRUSH: style, colour, hatch.
            struct { UINT style; COLORREF color; ULONG_PTR hatch; } lb{};
            auto* b = static_cast<Brush*>(object);
            lb.style = b->hollow ? 1 : 0;
            lb.color = b->color;
            if (!buffer) return sizeof lb;
            if (size < int(sizeof lb)) return 0;
            memcpy(buffer, &lb, sizeof lb);
            return sizeof lb;
        }
        return 0;
    });
}
