// devctl settings: the settings that the launcher would use on this device,
// read by the launcher's own code (ReadSettings).
#include <stdio.h>

#include <string>

#include "appstate.h"
#include "devctl/command.h"
#include "kernel/device_root.h"
#include "kernel/text.h"
#include "registry/registry_health.h"
#include "settings.h"

namespace {

// The shell's Programs folder, as the programs obtain it.
bool ProgramsFolder(WCHAR* path) {
    LPITEMIDLIST list = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAMS, &list) != S_OK || !list) return false;
    BOOL ok = SHGetPathFromIDListW(list, path);
    LPMALLOC allocator = nullptr;
    if (SHGetMalloc(&allocator) == S_OK && allocator) {
        allocator->Free(list);
        allocator->Release();
    }
    return ok != FALSE;
}

int Settings(int argc, char**) {
    if (argc != 0) {
        fprintf(stderr, "usage: devctl settings\n");
        return kExitUsage;
    }
    // ReadSettings takes an unusable registry for missing values; say so
    // rather than print defaults as if they were the device's settings.
    HKEY user = nullptr;
    LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &user);
    if (status != ERROR_SUCCESS) {
        fprintf(stderr, "devctl: the device registry cannot be used: %s (the file is left as it is)\n",
                RegistryFailureText().c_str());
        return kExitFailure;
    }
    RegCloseKey(user);

    WCHAR programs[MAX_PATH] = {0};
    g_app.defaultMenuFolder = DuplicateStringOr(ProgramsFolder(programs) ? programs : nullptr, EmptyString);
    ReadSettings();
    if (!g_app.menuFolder) g_app.menuFolder = EmptyString;

    printf("device: %s\n", DeviceRoot().c_str());
    printf("menu folder: %s (%s)\n", ToUtf8(g_app.menuFolder).c_str(),
           (g_app.flags & hasCustomFolder) ? "custom" : "default");
    printf("start button: %s\n", (g_app.flags & useStartButton) ? "on" : "off");
    printf("start button bitmap: %s\n",
           g_app.startButtonBitmap ? ToUtf8(g_app.startButtonBitmap).c_str() : "none (the launcher's own)");

    FreeSettings();
    FreeAppString(&g_app.defaultMenuFolder);
    return kExitOk;
}

DevctlCommand g_settings("settings", "settings (the settings the launcher would use)", Settings);

}  // namespace
