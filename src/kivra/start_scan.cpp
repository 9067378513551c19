#include "start_scan.h"

#include "launcher_ids.h"
#include "menutree.h"

struct StartScan {
    HANDLE thread;
    MenuListing* tree;
    WCHAR folder[1];  // the folder's path, as long as it is
};

namespace {

DWORD RunStartScan(LPVOID parameter) {
    StartScan* scan = (StartScan*)parameter;
    DWORD counter = IDM_FIRSTITEM;
    scan->tree = ScanMenuFolder(scan->folder, counter, nullptr, TRUE);
    return 0;
}

}  // namespace

StartScan* BeginStartScan(LPCWSTR folder) {
    if (!folder) folder = u"";
    int length = lstrlenW(folder);
    StartScan* scan = (StartScan*)LocalAlloc(LPTR, sizeof(StartScan) + length * sizeof(WCHAR));
    if (!scan) return nullptr;
    lstrcpyW(scan->folder, folder);
    scan->thread = CreateThread(nullptr, 0, RunStartScan, scan, 0, nullptr);
    if (!scan->thread) {
        LocalFree(scan);
        return nullptr;
    }
    return scan;
}

MenuListing* FinishStartScan(StartScan* scan) {
    if (!scan) return nullptr;
    WaitForSingleObject(scan->thread, INFINITE);
    CloseHandle(scan->thread);
    MenuListing* tree = scan->tree;
    LocalFree(scan);
    return tree;
}
