// Shell and platform helpers shared by both programs. The only state is the
// binding of SHGetAppKeyAssoc: either both the library and the function are
// held or neither is.
#include "shellhelpers.h"

#include "appstate.h"

namespace {

typedef BYTE (*AppKeyAssocProc)(LPCWSTR exeName);

HMODULE g_aygshell;
AppKeyAssocProc g_appKeyAssoc;

}  // namespace

int GetSpecialFolderPath(HWND hwndOwner, int csidl, LPWSTR path) {
    LPMALLOC allocator = nullptr;
    HRESULT status = SHGetMalloc(&allocator);
    if (status != S_OK && status != E_NOTIMPL) return 0;
    BOOL haveAllocator = status == S_OK && allocator;

    int result = 0;
    LPITEMIDLIST idList = nullptr;
    if (SHGetSpecialFolderLocation(hwndOwner, csidl, &idList) == 0) {
        result = SHGetPathFromIDList(idList, path) ? 1 : 0;
        // Without the shell's allocator the item list cannot be freed.
        if (haveAllocator) allocator->Free(idList);
    }
    if (haveAllocator) allocator->Release();
    return result;
}

LPWSTR GetFileNamePart(LPWSTR path) {
    LPWSTR end = path + lstrlenW(path);
    while (end > path) {
        if (end[-1] == u'\\' || end[-1] == u':') return end;
        --end;
    }
    return path;
}

LPCWSTR GetFileNamePart(LPCWSTR path) {
    return GetFileNamePart(const_cast<LPWSTR>(path));
}

BOOL ShowHelp(LPCWSTR topic) {
    // CreateProcessW takes a writable command line.
    LPWSTR commandLine = DuplicateString(topic);
    if (!commandLine) return FALSE;
    BOOL started = CreateProcessW(u"peghelp.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  nullptr, nullptr);
    LocalFree(commandLine);
    return started;
}

BOOL BindAppKeyAssoc() {
    HMODULE module = LoadLibraryW(u"aygshell.dll");
    if (!module) return FALSE;
    // FARPROC stands for any function; the export has this one signature.
    AppKeyAssocProc function = (AppKeyAssocProc)(void (*)())GetProcAddressW(module, u"SHGetAppKeyAssoc");
    if (!function) {
        FreeLibrary(module);
        return FALSE;
    }
    // A second binding gives back the first one's reference.
    if (g_aygshell) FreeLibrary(g_aygshell);
    g_aygshell = module;
    g_appKeyAssoc = function;
    return TRUE;
}

BYTE QueryAppKey(LPCWSTR exeName) {
    if (!g_appKeyAssoc) return 0;
    return g_appKeyAssoc(exeName);
}

void UnbindAppKeyAssoc() {
    if (!g_aygshell) return;
    FreeLibrary(g_aygshell);
    g_aygshell = nullptr;
    g_appKeyAssoc = nullptr;
}

int GetPlatformType() {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    if (!GetVersionExW(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_CE) return -1;

    WCHAR type[MAX_PATH];
    type[0] = 0;
    if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, MAX_PATH, type, 0)) return -1;
    type[MAX_PATH - 1] = 0;
    if (lstrcmpW(type, u"PocketPC") == 0) return 2;
    if (lstrcmpW(type, u"Palm PC2") == 0) return 0;
    return -1;
}
