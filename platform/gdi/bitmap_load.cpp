// Bitmaps from BMP files on the device and from bitmap resources.
#include "device/files.h"
#include "device/kernel.h"
#include "gdi/bmp_decode.h"
#include "gdi/image_load.h"
#include "kernel/entry_guard.h"

namespace {
constexpr DWORD kMaxFile = 64u << 20;

HBITMAP ScaledBitmap(const DecodedImage& image, int cx, int cy) {
    if (cx <= 0) cx = image.width;
    if (cy <= 0) cy = image.height;
    if (cx == image.width && cy == image.height) return BitmapFromImage(image.width, image.height, image.argb.data());
    std::vector<uint32_t> scaled(size_t(cx) * cy);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            scaled[size_t(y) * cx + x] =
                image.argb[size_t(int64_t(y) * image.height / cy) * image.width + size_t(int64_t(x) * image.width / cx)];
    return BitmapFromImage(cx, cy, scaled.data());
}
}  // namespace

bool ResourceBytes(HINSTANCE module, LPCWSTR name, LPCWSTR type, const uint8_t** bytes, size_t* size) {
    HRSRC resource = FindResourceW(module, name, type);
    if (!resource) return false;
    HGLOBAL data = LoadResource(module, resource);
    const void* locked = data ? LockResource(data) : nullptr;
    if (!locked) return false;
    *bytes = static_cast<const uint8_t*>(locked);
    *size = SizeofResource(module, resource);
    return true;
}

bool ReadDeviceFile(LPCWSTR path, std::vector<uint8_t>* content) {
    if (!path) return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    bool ok = size != 0xFFFFFFFF && high == 0 && size <= kMaxFile;
    if (ok) {
        content->resize(size);
        DWORD read = 0;
        ok = size == 0 || (ReadFile(file, content->data(), size, &read, nullptr) && read == size);
    }
    CloseHandle(file);
    return ok;
}

extern "C" HBITMAP SHLoadDIBitmap(LPCWSTR fileName) {
    return GuardEntry(HBITMAP(nullptr), [&]() -> HBITMAP {
        std::vector<uint8_t> content;
        DecodedImage image;
        if (!ReadDeviceFile(fileName, &content) || !DecodeBmpFile(content.data(), content.size(), &image))
            return nullptr;
        return BitmapFromImage(image.width, image.height, image.argb.data());
    });
}

extern "C" HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) {
    return GuardEntry(HBITMAP(nullptr), [&]() -> HBITMAP {
        const uint8_t* bytes;
        size_t size;
        DecodedImage image;
        if (!ResourceBytes(module, name, RT_BITMAP, &bytes, &size) || !DecodeDib(bytes, size, &image)) return nullptr;
        return BitmapFromImage(image.width, image.height, image.argb.data());
    });
}

HBITMAP LoadBitmapImage(HINSTANCE module, LPCWSTR name, int cx, int cy, UINT flags) {
    DecodedImage image;
    if (flags & LR_LOADFROMFILE) {
        std::vector<uint8_t> content;
        if (!ReadDeviceFile(name, &content) || !DecodeBmpFile(content.data(), content.size(), &image)) return nullptr;
    } else {
        const uint8_t* bytes;
        size_t size;
        if (!ResourceBytes(module, name, RT_BITMAP, &bytes, &size) || !DecodeDib(bytes, size, &image)) return nullptr;
    }
    return ScaledBitmap(image, cx, cy);
}
