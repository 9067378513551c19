// Bitmaps made by programs: compatible bitmaps, CreateBitmap from 32-bit or
// monochrome rows, and 32-bit DIB sections whose memory the caller writes.
#include <string.h>

#include "device/kernel.h"
#include "gdi/dc.h"
#include "gdi/image_load.h"
#include "kernel/entry_guard.h"

HBITMAP BitmapFromImage(int width, int height, const uint32_t* argb) {
    Bitmap* b = NewBitmap(width, height);
    if (!b) return nullptr;
    for (size_t i = 0; i < b->storage.size(); ++i) b->storage[i] = argb[i] & 0xFFFFFF;
    return reinterpret_cast<HBITMAP>(b);
}

extern "C" HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    return GuardEntry(HBITMAP(nullptr), [&]() -> HBITMAP {
        Bitmap* b = NewBitmap(width, height);
        if (!b) SetLastError(ERROR_INVALID_PARAMETER);
        return reinterpret_cast<HBITMAP>(b);
    });
}

extern "C" HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return GuardEntry(HBITMAP(nullptr), [&]() -> HBITMAP {
        if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        Bitmap* b = NewBitmap(width, height);
        if (!b) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (bits) {
            const auto* bytes = static_cast<const uint8_t*>(bits);
            if (bitsPerPixel == 32) {
                memcpy(b->storage.data(), bytes, b->storage.size() * 4);
                for (uint32_t& p : b->storage) p &= 0xFFFFFF;
            } else {
                // Monochrome rows are padded to 16 bits; a set bit is white.
                size_t rowBytes = ((size_t(width) + 15) / 16) * 2;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        bool set = bytes[size_t(y) * rowBytes + x / 8] & (0x80 >> (x % 8));
                        b->storage[size_t(y) * width + x] = set ? 0xFFFFFF : 0;
                    }
            }
        }
        return reinterpret_cast<HBITMAP>(b);
    });
}

extern "C" HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
    return GuardEntry(HBITMAP(nullptr), [&]() -> HBITMAP {
        if (bits) *bits = nullptr;
        if (!info) return nullptr;
        const BITMAPINFOHEADER& h = info->bmiHeader;
        if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 32 || h.biCompression != BI_RGB || h.biPlanes != 1 ||
            h.biHeight == 0 || h.biHeight == INT32_MIN) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        Bitmap* b = NewBitmap(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight);
        if (!b) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        b->dibSection = true;
        b->bottomUp = h.biHeight > 0;
        if (bits) *bits = b->storage.data();
        return reinterpret_cast<HBITMAP>(b);
    });
}
