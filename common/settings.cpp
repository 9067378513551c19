// The persisted settings under SettingsKey and their reader. A value that is
// absent or cannot be read takes its default; nothing is reported.
#include "appstate.h"
#include "settings.h"

const WCHAR SettingsKey[] = u"Software\\Ostravin\\Orbilo";

namespace {

// 520 bytes: 259 characters and the terminator.
constexpr DWORD kStringBufferChars = 260;

// Every string setting is read into 520 bytes.
LONG ReadSettingString(LPCWSTR valueName, WCHAR* buffer) {
    return QueryRegString(HKEY_CURRENT_USER, SettingsKey, valueName, buffer, kStringBufferChars);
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
