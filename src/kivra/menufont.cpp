// The menu font. menuLogFont is changed in place by every read of the
// platform's settings, so a later font starts from the values last read.
#include "menufont.h"

#include "appstate.h"

const WCHAR PopupFontKey[] = u"SYSTEM\\GWE\\Menu\\PopFnt";

LOGFONTW menuLogFont = {
    -12, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
    DRAFT_QUALITY, 0, {0},
};

HFONT CreateMenuFont() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, PopupFontKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ReadPopupFont(key, &menuLogFont);
        RegCloseKey(key);
    }
    g_app.hMenuFont = CreateFontIndirectW(&menuLogFont);
    return g_app.hMenuFont;
}

namespace {

// Zero first: a value shorter than 4 bytes fills only part of it, and the
// rest must not be what an earlier value left there.
BOOL ReadFontDword(HKEY key, LPCWSTR name, DWORD* value) {
    *value = 0;
    return QueryRegDword(key, nullptr, name, value) == ERROR_SUCCESS;
}

}  // namespace

LONG ReadPopupFont(HKEY key, LOGFONTW* logfont) {
    // Room for 80 characters as stored plus a terminator of our own: a
    // value that carries none still ends within the buffer.
    WCHAR name[81];
    DWORD size = 160;
    LONG status = QueryRegValue(key, nullptr, u"Nm", name, &size);
    if (status == ERROR_SUCCESS) {
        name[size / sizeof(WCHAR)] = 0;
        // A face name longer than the 31 characters of lfFaceName would name
        // some other face once cut: it is treated as a value that does not fit.
        if (lstrlenW(name) < LF_FACESIZE) lstrcpyW(logfont->lfFaceName, name);
    }
    DWORD value;
    if (ReadFontDword(key, u"Ht", &value)) logfont->lfHeight = (LONG)value;
    if (ReadFontDword(key, u"It", &value)) logfont->lfItalic = LOBYTE(value);
    if (ReadFontDword(key, u"Wt", &value)) logfont->lfWeight = (LONG)value;
    if (ReadFontDword(key, u"CS", &value)) logfont->lfCharSet = LOBYTE(value);
    return status;
}

void DeleteMenuFont() {
    if (g_app.hMenuFont) DeleteObject(g_app.hMenuFont);
    g_app.hMenuFont = nullptr;
}
