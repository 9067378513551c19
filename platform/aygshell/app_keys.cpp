// SHGetAppKeyAssoc: which hardware button starts a program. The buttons'
// programs are HKEY_LOCAL_MACHINE "Software\Device\Buttons", values "1" to
// "4", each the device path of the program that button N starts.
#include "device/aygshell.h"
#include "device/kernel.h"
#include "device/registry.h"
#include "kernel/builtin_libraries.h"
#include "kernel/entry_guard.h"

namespace {

const WCHAR* FileNameOf(const WCHAR* path) {
    const WCHAR* name = path;
    for (const WCHAR* p = path; *p; ++p) {
        if (*p == u'\\' || *p == u'/' || *p == u':') name = p + 1;
    }
    return name;
}

const bool g_registered =
    RegisterBuiltinExport(u"aygshell.dll", "SHGetAppKeyAssoc", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&SHGetAppKeyAssoc)));

}  // namespace

extern "C" BYTE SHGetAppKeyAssoc(LPCWSTR exeName) {
    return GuardEntry(BYTE(0), [&]() -> BYTE {
        (void)g_registered;
        if (!exeName || !*exeName) return 0;
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Device\\Buttons", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return 0;
        BYTE found = 0;
        for (int button = 1; button <= 4 && !found; ++button) {
            WCHAR name[2] = {WCHAR(u'0' + button), 0};
            WCHAR program[MAX_PATH + 1] = {};
            DWORD type = 0, size = MAX_PATH * sizeof(WCHAR);
            if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(program), &size) != ERROR_SUCCESS ||
                type != REG_SZ)
                continue;
            program[MAX_PATH] = 0;  // a value stored without its terminator still ends here
            if (lstrcmpiW(FileNameOf(program), exeName) == 0) found = BYTE(0xC0 + button);
        }
        RegCloseKey(key);
        return found;
    });
}
