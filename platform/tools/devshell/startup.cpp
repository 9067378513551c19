// The StartUp folder: each shortcut in it is opened once when the shell starts.
#include <stdio.h>

#include "device.h"
#include "devshell/shell.h"

void RunStartUpFolder() {
    const WCHAR folder[] = u"\\Windows\\StartUp\\";
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(u"\\Windows\\StartUp\\*.lnk", &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        WCHAR path[MAX_PATH];
        if (lstrlenW(folder) + lstrlenW(found.cFileName) >= MAX_PATH) continue;
        lstrcpyW(path, folder);
        lstrcatW(path, found.cFileName);
        SHELLEXECUTEINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.lpFile = path;
        info.nShow = SW_SHOWNORMAL;
        if (!ShellExecuteEx(&info)) fprintf(stderr, "devshell: cannot open a StartUp shortcut (error %u)\n",
                                            unsigned(GetLastError()));
    } while (FindNextFileW(find, &found));
    FindClose(find);
}
