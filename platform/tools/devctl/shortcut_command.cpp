// devctl shortcut create PATH TARGET | read PATH: device shortcut files.
#include <stdio.h>
#include <string.h>

#include "devctl/command.h"
#include "device.h"
#include "kernel/text.h"

namespace {

int RunShortcut(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[0], "create") == 0) {
        std::u16string path = FromUtf8(argv[1]), target = FromUtf8(argv[2]);
        if (!SHCreateShortcut(path.data(), target.data())) {
            fprintf(stderr, "devctl: cannot create shortcut %s (error %u)\n", argv[1], unsigned(GetLastError()));
            return kExitFailure;
        }
        return kExitOk;
    }
    if (argc == 2 && strcmp(argv[0], "read") == 0) {
        std::u16string path = FromUtf8(argv[1]);
        WCHAR target[2 * MAX_PATH];
        if (!SHGetShortcutTarget(path.c_str(), target, int(sizeof target / sizeof target[0]))) {
            DWORD error = GetLastError();
            fprintf(stderr, "devctl: cannot read shortcut %s (error %u)\n", argv[1], unsigned(error));
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kExitNotFound : kExitFailure;
        }
        printf("%s\n", ToUtf8(target).c_str());
        return kExitOk;
    }
    return DevctlUsage();
}

DevctlCommand g_shortcut("shortcut", "shortcut create PATH TARGET | shortcut read PATH", RunShortcut);

}  // namespace
