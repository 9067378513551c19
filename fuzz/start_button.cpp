// The start button's picture chosen from files and registry values that
// others place: the WIS Bar values (any type, any bytes), the external
// bitmap's path, and the BMP files they name, whose headers the launcher
// reads itself before the platform decodes them. An input is a list of
// records: what it sets (a byte), a value type (a byte), a length (two
// bytes, little-endian) and that many bytes.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "appstate.h"
#include "device.h"
#include "fuzz_device.h"
#include "startbutton.h"

namespace {

// Larger pictures are refused by the platform's decoder.
constexpr uint64_t kMostPixels = 2048 * 2048;

enum Target { kDisplayItems, kLogoImage, kImageFile, kExternalBitmap, kFileA, kFileB, kTargetCount };
const DWORD kTypes[] = {REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ, REG_NONE};

void WriteWisBarValue(LPCWSTR name, DWORD type, const uint8_t* bytes, size_t size) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, WisBarKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, type, bytes, DWORD(size));
    RegCloseKey(key);
}

// Whatever the bytes say as UTF-16, cut at the first NUL.
LPWSTR TextFrom(const uint8_t* bytes, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        char16_t c = char16_t(bytes[i] | bytes[i + 1] << 8);
        if (!c) break;
        text += c;
    }
    return DuplicateString(text.c_str());
}

void Apply(Target target, DWORD type, const uint8_t* bytes, size_t size) {
    static const std::string folder = FuzzDevice() + "/fs/p";
    switch (target) {
    case kDisplayItems: WriteWisBarValue(u"DisplayItems", type, bytes, size); break;
    case kLogoImage: WriteWisBarValue(u"LogoImage", type, bytes, size); break;
    case kImageFile: WriteWisBarValue(u"ImageFile", type, bytes, size); break;
    case kExternalBitmap:
        FreeAppString(&g_app.startButtonBitmap);
        g_app.startButtonBitmap = TextFrom(bytes, size);
        break;
    default:
        mkdir(folder.c_str(), 0755);
        std::ofstream(folder + (target == kFileA ? "/a.bmp" : "/b.bmp"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
        break;
    }
}

// A size the button can take: a picture the decoder made, or the default.
void CheckButtonSize() {
    const int64_t cx = g_app.cxStartButton, cy = g_app.cyStartButton;
    if (cx <= 0 || cy <= 0 || uint64_t(cx) * uint64_t(cy) > kMostPixels) abort();
}

void CheckPicture(HBITMAP bitmap) {
    if (!bitmap) return;
    BITMAP size;
    if (!GetObjectW(bitmap, sizeof size, &size) || size.bmWidth <= 0 || size.bmHeight <= 0 ||
        uint64_t(size.bmWidth) * uint64_t(size.bmHeight) > kMostPixels)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegDeleteKeyW(HKEY_CURRENT_USER, WisBarKey);
    FreeAppString(&g_app.startButtonBitmap);
    static const std::string folder = FuzzDevice() + "/fs/p";
    remove((folder + "/a.bmp").c_str());
    remove((folder + "/b.bmp").c_str());
    for (size_t at = 0; at + 4 <= size;) {
        const Target target = Target(data[at] % kTargetCount);
        const DWORD type = kTypes[data[at + 1] % (sizeof kTypes / sizeof kTypes[0])];
        size_t length = data[at + 2] | size_t(data[at + 3]) << 8;
        at += 4;
        if (length > size - at) length = size - at;
        Apply(target, type, data + at, length);
        at += length;
    }
    // The warning box of a hidden WIS Bar logo needs a screen and someone to
    // close it; the values are read the same way with the logo shown.
    DWORD displayItems;
    if (QueryRegDword(HKEY_CURRENT_USER, WisBarKey, u"DisplayItems", &displayItems) == ERROR_SUCCESS &&
        !(displayItems & 2))
        SetRegDword(HKEY_CURRENT_USER, WisBarKey, u"DisplayItems", displayItems | 2);

    for (LPCWSTR path : {u"\\p\\a.bmp", u"\\p\\b.bmp"}) {
        INT width, height;
        HBITMAP bitmap = LoadBmpFile(path, &width, &height);
        CheckPicture(bitmap);
        if (bitmap) DeleteObject(bitmap);
    }
    for (DWORD flags : {0u, DWORD(wisBarPresent)}) {
        g_app.flags = flags;
        HBITMAP bitmap = ChooseStartButtonBitmap();
        CheckPicture(bitmap);
        CheckPicture(g_app.hbmWisBackground);
        if (bitmap) CheckButtonSize();
        if (bitmap) DeleteObject(bitmap);
        FreeStartButtonBitmaps();
    }
    g_app.flags = 0;
    return 0;
}
