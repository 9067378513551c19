// The launcher's settings and its menu font read from registry values that
// anything on the device may have written: any type, any length, any bytes.
// An input is a list of values: which one (a byte), its type (a byte), its
// length (a byte) and its bytes.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "appstate.h"
#include "device.h"
#include "fuzz_device.h"
#include "menufont.h"
#include "settings.h"

namespace {
struct Value {
    HKEY root;
    const WCHAR* key;
    const WCHAR* name;
};
const Value kValues[] = {
    {HKEY_CURRENT_USER, SettingsKey, u"Menu Folder"},
    {HKEY_CURRENT_USER, SettingsKey, u"Start Button"},
    {HKEY_CURRENT_USER, SettingsKey, u"Start Button Bitmap"},
    {HKEY_LOCAL_MACHINE, PopupFontKey, u"Nm"},
    {HKEY_LOCAL_MACHINE, PopupFontKey, u"Ht"},
    {HKEY_LOCAL_MACHINE, PopupFontKey, u"It"},
    {HKEY_LOCAL_MACHINE, PopupFontKey, u"Wt"},
    {HKEY_LOCAL_MACHINE, PopupFontKey, u"CS"},
};
constexpr size_t kValueCount = sizeof kValues / sizeof kValues[0];
const DWORD kTypes[] = {REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ, REG_NONE};

void WriteValue(const Value& v, DWORD type, const uint8_t* bytes, size_t size) {
    HKEY key;
    if (RegCreateKeyExW(v.root, v.key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, v.name, 0, type, bytes, DWORD(size));
    RegCloseKey(key);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const LOGFONTW initialFont = menuLogFont;
    RegDeleteKeyW(HKEY_CURRENT_USER, SettingsKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, PopupFontKey);
    for (size_t at = 0; at + 3 <= size;) {
        const Value& v = kValues[data[at] % kValueCount];
        const DWORD type = kTypes[data[at + 1] % (sizeof kTypes / sizeof kTypes[0])];
        size_t length = data[at + 2];
        at += 3;
        if (length > size - at) length = size - at;
        WriteValue(v, type, data + at, length);
        at += length;
    }
    static WCHAR programs[] = u"\\Windows\\Start Menu\\Programs";
    g_app.defaultMenuFolder = programs;
    ReadSettings();
    FreeSettings();
    g_app.defaultMenuFolder = nullptr;

    menuLogFont = initialFont;
    HFONT font = CreateMenuFont();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent;
    GetTextExtentPoint32W(dc, u"Programs", 8, &extent);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteMenuFont();
    return 0;
}
