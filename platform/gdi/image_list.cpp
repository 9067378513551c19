// Image lists: equally sized images with alpha, drawn blended over the
// background. Bitmaps added with a mask or a colour key become alpha images.
#include "device/commctrl.h"
#include "device/kernel.h"
#include "gdi/argb.h"
#include "gdi/pixels.h"
#include "kernel/entry_guard.h"

namespace {
ImageList* ListFromHandle(HIMAGELIST handle) { return GdiCast<ImageList>(handle, GdiKind::ImageList); }

// Cuts a bitmap into images; keep(x, y, pixel) says which pixels are opaque.
template <class Keep>
int AddCut(ImageList* list, Bitmap* image, Keep keep) {
    if (!list || !image || image->width < list->cx || image->height < list->cy) return -1;
    std::lock_guard<std::mutex> hold(list->lock);
    int first = int(list->images.size());
    Surface s = image->AsSurface();
    for (int left = 0; left + list->cx <= image->width; left += list->cx) {
        std::vector<uint32_t> argb(size_t(list->cx) * list->cy);
        for (int y = 0; y < list->cy; ++y) {
            const uint32_t* row = SurfaceRow(s, y);
            for (int x = 0; x < list->cx; ++x) {
                uint32_t p = row[left + x] & 0xFFFFFF;
                argb[size_t(y) * list->cx + x] = keep(left + x, y, p) ? (p | 0xFF000000u) : 0;
            }
        }
        list->images.push_back(std::move(argb));
    }
    return first;
}
}  // namespace

extern "C" HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int) {
    return GuardEntry(HIMAGELIST(nullptr), [&]() -> HIMAGELIST {
        if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto* list = new ImageList;
        list->cx = cx;
        list->cy = cy;
        list->flags = flags;
        if (initial > 0 && initial < 4096) list->images.reserve(size_t(initial));
        RegisterGdiObject(list);
        return reinterpret_cast<HIMAGELIST>(list);
    });
}

extern "C" BOOL ImageList_Destroy(HIMAGELIST handle) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        ImageList* list = ListFromHandle(handle);
        if (!list || list->stock) return FALSE;
        DestroyGdiObject(list);
        return TRUE;
    });
}

extern "C" int ImageList_GetImageCount(HIMAGELIST handle) {
    return GuardEntry(0, [&]() -> int {
        ImageList* list = ListFromHandle(handle);
        if (!list) return 0;
        std::lock_guard<std::mutex> hold(list->lock);
        return int(list->images.size());
    });
}

extern "C" BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        ImageList* list = ListFromHandle(handle);
        if (!list || !cx || !cy) return FALSE;
        *cx = list->cx;
        *cy = list->cy;
        return TRUE;
    });
}

extern "C" int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
    return GuardEntry(-1, [&]() -> int {
        ImageList* list = ListFromHandle(handle);
        Bitmap* bitmap = GdiCast<Bitmap>(image, GdiKind::Bitmap);
        Bitmap* maskBitmap = GdiCast<Bitmap>(mask, GdiKind::Bitmap);
        if (!maskBitmap) return AddCut(list, bitmap, [](int, int, uint32_t) { return true; });
        Surface m = maskBitmap->AsSurface();
        return AddCut(list, bitmap, [&](int x, int y, uint32_t) {
            if (x >= m.width || y >= m.height) return true;
            return (SurfaceRow(m, y)[x] & 0xFFFFFF) == 0;  // black mask: opaque
        });
    });
}

extern "C" int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColor) {
    return GuardEntry(-1, [&]() -> int {
        uint32_t key = PixelFromColor(maskColor);
        return AddCut(ListFromHandle(handle), GdiCast<Bitmap>(image, GdiKind::Bitmap),
                      [key](int, int, uint32_t p) { return p != key; });
    });
}

extern "C" int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON iconHandle) {
    return GuardEntry(-1, [&]() -> int {
        ImageList* list = ListFromHandle(handle);
        Icon* icon = GdiCast<Icon>(iconHandle, GdiKind::Icon);
        if (!list || !icon) return -1;
        std::lock_guard<std::mutex> hold(list->lock);
        if (index < -1 || index >= int(list->images.size())) return -1;
        std::vector<uint32_t> argb = icon->width == list->cx && icon->height == list->cy
                                         ? icon->argb
                                         : ScaleArgb(icon->argb.data(), icon->width, icon->height, list->cx, list->cy);
        if (index == -1) {
            list->images.push_back(std::move(argb));
            return int(list->images.size()) - 1;
        }
        list->images[size_t(index)] = std::move(argb);
        return index;
    });
}

extern "C" COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
    return GuardEntry(COLORREF(CLR_INVALID), [&]() -> COLORREF {
        ImageList* list = ListFromHandle(handle);
        if (!list) return CLR_NONE;
        std::lock_guard<std::mutex> hold(list->lock);
        COLORREF previous = list->bkColor;
        list->bkColor = color;
        return previous;
    });
}

extern "C" COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
    return GuardEntry(COLORREF(CLR_INVALID), [&]() -> COLORREF {
        ImageList* list = ListFromHandle(handle);
        if (!list) return CLR_NONE;
        std::lock_guard<std::mutex> hold(list->lock);
        return list->bkColor;
    });
}

extern "C" BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, int, int,
                                 COLORREF background, COLORREF, UINT style) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        ImageList* list = ListFromHandle(handle);
        DeviceContext* dc = DCFromHandle(dcHandle);
        if (!list || !dc) return FALSE;
        std::lock_guard<std::mutex> hold(list->lock);
        if (index < 0 || index >= int(list->images.size())) return FALSE;
        const std::vector<uint32_t>& image = list->images[size_t(index)];
        if (background == CLR_DEFAULT) background = list->bkColor;
        if (!(style & ILD_TRANSPARENT) && background != CLR_NONE)
            FillSurfaceRect(*dc, ToSurface(*dc, RECT{x, y, x + list->cx, y + list->cy}), PixelFromColor(background));
        BlendArgb(*dc, x, y, image.data(), list->cx, list->cy);
        return TRUE;
    });
}

extern "C" BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        return ImageList_DrawEx(handle, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
    });
}
