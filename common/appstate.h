// The application record of each process, the owned-string rule and the
// registry helpers through which both programs keep their settings.
#pragma once

#include "device.h"

struct MenuListing;

// Bits of AppState::flags.
enum : DWORD {
    hasCustomFolder = 0x01,
    menuTracking = 0x02,
    hotkeyRegistered = 0x04,
    useStartButton = 0x10,
    wisBarPresent = 0x20,
};

struct AppState {
    HINSTANCE hInstance;
    HINSTANCE hResources;
    HWND hwndMain;
    HWND hwndTaskbar;
    HWND hwndStartButton;
    HMENU hMenu;
    HFONT hMenuFont;
    HIMAGELIST hSysImageList;
    INT cxIcon;
    INT cyIcon;
    MenuListing* menuTree;
    DWORD flags;
    BYTE hotkeyVk;
    HBITMAP hbmStartButton;
    HBITMAP hbmWisBackground;
    INT cxStartButton;
    INT cyStartButton;
    INT yStartButton;
    LPWSTR title;
    LPWSTR defaultMenuFolder;
    LPWSTR menuFolder;
    LPWSTR startButtonBitmap;
};

// The one record of this process, all zero at start.
extern AppState g_app;

// One static empty string per process; never written, never freed.
extern WCHAR EmptyString[1];

LPWSTR DuplicateString(LPCWSTR text);
LPWSTR DuplicateStringOr(LPCWSTR text, LPWSTR fallback);
void FreeAppString(LPWSTR* field);

LONG QueryRegValue(HKEY root, LPCWSTR subKey, LPCWSTR valueName, void* data, DWORD* dataSize);
LONG QueryRegDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD* value);
// A string value read into a buffer of `chars` characters, always terminated:
// the text ends at its first terminator, or after the last stored character
// when the value carries none. A value that leaves no room for the terminator
// does not fit (ERROR_MORE_DATA), like a longer one.
LONG QueryRegString(HKEY root, LPCWSTR subKey, LPCWSTR valueName, WCHAR* buffer, DWORD chars);
LONG SetRegValue(HKEY root, LPCWSTR subKey, LPCWSTR valueName, const void* data, DWORD dataSize, DWORD type);
LONG SetRegString(HKEY root, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text);
LONG SetRegDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD value);
LONG DeleteRegValue(HKEY root, LPCWSTR subKey, LPCWSTR valueName);
