// The persisted settings under SettingsKey and their reader. A value that is
// absent or cannot be read takes its default; nothing is reported.
#include "appstate.h"

const WCHAR SettingsKey[] = u"Software\\Ostravin\\Orbilo";

namespace {

// 520 bytes: 259 characters and the terminator.
constexpr DWORD kStringBufferChars = 260;

// Reads a string value into the buffer and makes sure it is terminated: the
// text ends at its first terminator, or after the last stored character when
// the value carries none. A value that leaves no room for the terminator
// (260 characters without one) does not fit, like a longer one.
LONG ReadSettingString(LPCWSTR valueName, WCHAR* buffer) {
    DWORD size = kStringBufferChars * sizeof(WCHAR);
    LONG status = QueryRegValue(HKEY_CURRENT_USER, SettingsKey, valueName, buffer, &size);
    if (status != ERROR_SUCCESS) return status;
    DWORD stored = size / sizeof(WCHAR);
    for (DWORD i = 0; i < stored; ++i) {
        if (buffer[i] == 0) return ERROR_SUCCESS;
    }
    if (stored >= kStringBufferChars) return ERROR_MORE_DATA;
    buffer[stored] = 0;
    return ERROR_SUCCESS;
}

}  // namespace

void ReadSettings() {
    WCHAR buffer[kStringBufferChars];
    g_app.flags &= ~DWORD(hasCustomFolder | useStartButton);

    if (ReadSettingString(u"Menu Folder", buffer) == ERROR_SUCCESS) {
        g_app.flags |= hasCustomFolder;
    } else {
        lstrcpynW(buffer, g_app.defaultMenuFolder ? g_app.defaultMenuFolder : EmptyString, kStringBufferChars);
    }
    g_app.menuFolder = DuplicateString(buffer);
    if (!g_app.menuFolder) g_app.flags &= ~DWORD(hasCustomFolder);

    // Zero first: a value shorter than 4 bytes fills only part of it.
    DWORD startButton = 0;
    if (QueryRegDword(HKEY_CURRENT_USER, SettingsKey, u"Start Button", &startButton) != ERROR_SUCCESS ||
        startButton != 0) {
        g_app.flags |= useStartButton;
    }

    if (ReadSettingString(u"Start Button Bitmap", buffer) != ERROR_SUCCESS) return;
    if (buffer[0] == 0) return;
    g_app.startButtonBitmap = DuplicateString(buffer);
}

void FreeSettings() {
    FreeAppString(&g_app.menuFolder);
    FreeAppString(&g_app.startButtonBitmap);
}
