// Icons from icon group resources (RT_GROUP_ICON naming RT_ICON images),
// drawn blended over the background. An icon image is a DIB of twice its
// height (colours, then a 1-bit AND mask) or a PNG.
#include <string.h>

#include "device/kernel.h"
#include "gdi/argb.h"
#include "gdi/pixels.h"
#include "gdi/bmp_decode.h"
#include "gdi/image_load.h"
#include "gdi/png_decode.h"
#include "kernel/byte_reader.h"
#include "kernel/entry_guard.h"

namespace {
struct GroupEntry {
    int width, height, bitCount;
    WORD id;
};

std::vector<GroupEntry> ReadGroup(const uint8_t* bytes, size_t size) {
    std::vector<GroupEntry> entries;
    ByteReader r{bytes, size};
    if (!r.Has(0, 6) || r.U16(2) != 1) return entries;
    int count = r.U16(4);
    for (int i = 0; i < count; ++i) {
        size_t at = 6 + size_t(i) * 14;
        if (!r.Has(at, 14)) break;
        int w = bytes[at] ? bytes[at] : 256, h = bytes[at + 1] ? bytes[at + 1] : 256;
        entries.push_back(GroupEntry{w, h, r.U16(at + 6), r.U16(at + 12)});
    }
    return entries;
}

// The exact size with the most colours; else the smallest larger one; else the largest.
const GroupEntry* Choose(const std::vector<GroupEntry>& entries, int cx, int cy) {
    const GroupEntry* best = nullptr;
    for (const GroupEntry& e : entries)
        if (e.width == cx && e.height == cy && (!best || e.bitCount > best->bitCount)) best = &e;
    if (best) return best;
    for (const GroupEntry& e : entries)
        if (e.width >= cx && e.height >= cy && (!best || e.width < best->width || (e.width == best->width && e.bitCount > best->bitCount)))
            best = &e;
    if (best) return best;
    for (const GroupEntry& e : entries)
        if (!best || e.width > best->width) best = &e;
    return best;
}

// One icon image: colours with the AND mask (or the image's own alpha).
bool DecodeIconImage(const uint8_t* bytes, size_t size, DecodedImage* out) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && memcmp(bytes, png, 8) == 0) {
        out->hasAlpha = true;
        return DecodePngMemory(bytes, size, &out->argb, &out->width, &out->height);
    }
    ByteReader r{bytes, size};
    if (!r.Has(0, 40) || r.U32(0) < 40) return false;
    int32_t fullHeight = int32_t(r.U32(8));
    if (fullHeight <= 0 || fullHeight % 2) return false;
    // The colour part alone: the same header with half the height.
    std::vector<uint8_t> dib(bytes, bytes + size);
    int32_t height = fullHeight / 2;
    memcpy(&dib[8], &height, 4);
    memset(&dib[20], 0, 4);  // biSizeImage
    size_t header, pixels;
    if (!DibLayout(dib.data(), dib.size(), &header, &pixels) || !DecodeDib(dib.data(), dib.size(), out)) return false;
    if (out->hasAlpha) return true;
    size_t maskRow = ((size_t(out->width) + 31) / 32) * 4;
    size_t maskAt = header + pixels;
    bool hasMask = r.Has(maskAt, maskRow * size_t(out->height));
    for (int y = 0; y < out->height; ++y) {
        const uint8_t* row = hasMask ? bytes + maskAt + size_t(out->height - 1 - y) * maskRow : nullptr;
        for (int x = 0; x < out->width; ++x) {
            bool transparent = row && (row[x / 8] & (0x80 >> (x % 8)));
            uint32_t& p = out->argb[size_t(y) * out->width + x];
            p = transparent ? 0 : (p | 0xFF000000u);
        }
    }
    return true;
}

HICON IconFromImage(int width, int height, std::vector<uint32_t> argb) {
    auto* icon = new Icon;
    icon->width = width;
    icon->height = height;
    icon->argb = std::move(argb);
    RegisterGdiObject(icon);
    return reinterpret_cast<HICON>(icon);
}

HICON LoadIconImage(HINSTANCE module, LPCWSTR name, int cx, int cy, UINT flags) {
    const uint8_t* bytes;
    size_t size;
    if (!ResourceBytes(module, name, RT_GROUP_ICON, &bytes, &size)) return nullptr;
    std::vector<GroupEntry> entries = ReadGroup(bytes, size);
    if (entries.empty()) return nullptr;
    if (cx <= 0 || cy <= 0) {
        int size0 = flags & LR_DEFAULTSIZE ? 32 : entries[0].width;
        if (cx <= 0) cx = size0;
        if (cy <= 0) cy = flags & LR_DEFAULTSIZE ? 32 : entries[0].height;
    }
    const GroupEntry* entry = Choose(entries, cx, cy);
    DecodedImage image;
    if (!entry || !ResourceBytes(module, MAKEINTRESOURCEW(entry->id), RT_ICON, &bytes, &size) ||
        !DecodeIconImage(bytes, size, &image))
        return nullptr;
    if (image.width != cx || image.height != cy)
        return IconFromImage(cx, cy, ScaleArgb(image.argb.data(), image.width, image.height, cx, cy));
    return IconFromImage(cx, cy, std::move(image.argb));
}
}  // namespace

extern "C" HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    return GuardEntry(HANDLE(nullptr), [&]() -> HANDLE {
        if (!name) return nullptr;
        if (type == IMAGE_BITMAP) return LoadBitmapImage(module, name, cx, cy, flags);
        if (type == IMAGE_ICON && !(flags & LR_LOADFROMFILE)) return LoadIconImage(module, name, cx, cy, flags);
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    });
}

extern "C" HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
    return GuardEntry(HICON(nullptr), [&]() -> HICON {
        return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, 32, 32, 0));
    });
}

extern "C" BOOL DestroyIcon(HICON handle) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        Icon* icon = GdiCast<Icon>(handle, GdiKind::Icon);
        if (!icon) return FALSE;
        DestroyGdiObject(icon);
        return TRUE;
    });
}

extern "C" BOOL GetIconSize(HICON handle, SIZE* size) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        Icon* icon = GdiCast<Icon>(handle, GdiKind::Icon);
        if (!icon || !size) return FALSE;
        *size = SIZE{icon->width, icon->height};
        return TRUE;
    });
}

extern "C" BOOL DrawIconEx(HDC dcHandle, int x, int y, HICON handle, int cx, int cy, UINT, HBRUSH flicker,
                           UINT flags) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DeviceContext* dc = DCFromHandle(dcHandle);
        Icon* icon = GdiCast<Icon>(handle, GdiKind::Icon);
        if (!dc || !icon) return FALSE;
        if (cx <= 0) cx = icon->width;
        if (cy <= 0) cy = icon->height;
        if (cx > 4096 || cy > 4096) return FALSE;
        COLORREF color;
        if (flicker && BrushColor(flicker, &color))
            FillSurfaceRect(*dc, ToSurface(*dc, RECT{x, y, x + cx, y + cy}), PixelFromColor(color));
        std::vector<uint32_t> scaled;
        const uint32_t* argb = icon->argb.data();
        if (cx != icon->width || cy != icon->height) {
            scaled = ScaleArgb(argb, icon->width, icon->height, cx, cy);
            argb = scaled.data();
        }
        if ((flags & DI_NORMAL) == DI_IMAGE) {
            // The colours alone, without transparency.
            std::vector<uint32_t> opaque(argb, argb + size_t(cx) * cy);
            for (uint32_t& p : opaque) p |= 0xFF000000u;
            BlendArgb(*dc, x, y, opaque.data(), cx, cy);
            return TRUE;
        }
        BlendArgb(*dc, x, y, argb, cx, cy);
        return TRUE;
    });
}

extern "C" BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
