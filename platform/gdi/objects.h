// Drawing objects behind the handles: bitmaps, brushes, pens, fonts, icons,
// image lists and device contexts. Every live object is registered, so a
// stray or stale handle is refused instead of trusted.
#pragma once

#include <stdint.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "device/gdi.h"
#include "gdi/surface.h"

enum class GdiKind : uint32_t { Bitmap = 1, Brush, Pen, Font, Icon, ImageList, DC };

struct GdiObject {
    explicit GdiObject(GdiKind kind) : kind(kind) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;          // never deleted
    // Device contexts that hold it selected (stock objects are not counted:
    // every thread's new contexts select them). Changed under the lock of
    // the live objects, so that a deletion and the last deselection agree.
    std::atomic<int> selectCount{0};
    bool deletePending = false;  // DeleteObject came while it was selected
};

struct Bitmap : GdiObject {
    Bitmap() : GdiObject(GdiKind::Bitmap) {}
    int width = 0;
    int height = 0;
    std::vector<uint32_t> storage;  // 0x00RRGGBB
    bool bottomUp = false;          // a DIB section with a positive height
    bool dibSection = false;
    Surface AsSurface();
};

struct Brush : GdiObject {
    Brush() : GdiObject(GdiKind::Brush) {}
    COLORREF color = 0;
    bool hollow = false;
};

struct Pen : GdiObject {
    Pen() : GdiObject(GdiKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct FontFace;
struct Font : GdiObject {
    Font() : GdiObject(GdiKind::Font) {}
    ~Font() override;  // lets its face go
    LOGFONTW logFont{};
    FontFace* face = nullptr;  // shared, owned by the font cache; matched on first use
};

// Straight (not premultiplied) alpha: 0xAARRGGBB.
struct Icon : GdiObject {
    Icon() : GdiObject(GdiKind::Icon) {}
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

struct ImageList : GdiObject {
    ImageList() : GdiObject(GdiKind::ImageList) {}
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    // Held while the images or the colour are read or changed: the shell's
    // list grows from any thread that asks for an icon, while another draws.
    std::mutex lock;
    COLORREF bkColor = CLR_INVALID;  // CLR_NONE
    std::vector<std::vector<uint32_t>> images;  // each cx * cy, 0xAARRGGBB
};

// Makes a new object live and returns it as its handle; when memory runs
// out it deletes the object and throws.
void* RegisterGdiObject(GdiObject* object);
// The live object behind a handle, or null (and of that kind when asked).
GdiObject* FindGdiObject(const void* handle);
template <class T>
T* GdiCast(const void* handle, GdiKind kind) {
    GdiObject* object = FindGdiObject(handle);
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}
// Unregisters and deletes.
void DestroyGdiObject(GdiObject* object);

// Selection bookkeeping: an object deleted while selected dies at release.
void RetainSelected(GdiObject* object);
void ReleaseSelected(GdiObject* object);

// Small integers 1..COLOR_x+1 stand for system colour brushes.
bool IsSysColorBrushValue(const void* handle);
// The fill colour of a brush handle (a real brush or a system colour value);
// false for a hollow or unknown brush.
bool BrushColor(HBRUSH brush, COLORREF* color);

Bitmap* NewBitmap(int width, int height);
