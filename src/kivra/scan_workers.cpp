// The scan with the top folder's subfolders shared out to worker threads.
// The top folder is listed first; then each thread, the caller's among them,
// takes the next subfolder entry and scans it with everything below it, as
// the scan on one thread would. Each takes identifiers from its own count,
// from IDM_FIRSTITEM, and once all are done the subfolders' identifiers are
// moved to follow one another in the top folder's order, which gives each
// item the identifier the scan on one thread would.
#include "menuscan.h"

namespace {

// Most of a scan's time is the processor's (system calls, names, icons), so
// it shares out well. Each further thread gains less (the kernel's file
// table and path lookups are shared) and leaves its stack and heap
// fragments with a launcher that stays resident.
const DWORD kMostScanThreads = 8;

struct SharedScan {
    LPCWSTR path;
    BOOL followShortcuts;
    const ScanChain* chain;
    MenuListing* listing;
    LONG volatile next;  // the next entry of the listing to take
    SharedScanBudget budget;
};

DWORD RunScanWorker(LPVOID parameter) {
    SharedScan* scan = (SharedScan*)parameter;
    ScanPass pass = {};
    pass.shared = &scan->budget;
    for (;;) {
        LONG i = InterlockedIncrement(&scan->next) - 1;
        if (i >= LONG(scan->listing->count)) break;
        MenuEntry* entry = &scan->listing->entries[i];
        if (!(entry->flags & MEF_FOLDER)) continue;
        DWORD ownCount = IDM_FIRSTITEM;
        ScanSubfolder(entry, scan->path, ownCount, scan->followShortcuts, scan->chain, pass);
    }
    return 0;
}

DWORD CountFolders(const MenuListing* listing) {
    DWORD folders = 0;
    for (DWORD i = 0; i < listing->count; ++i) folders += (listing->entries[i].flags & MEF_FOLDER) ? 1 : 0;
    return folders;
}

// The threads a scan may use: one per processor, up to the most worth it.
DWORD ScanThreads() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return system.dwNumberOfProcessors < kMostScanThreads ? system.dwNumberOfProcessors : kMostScanThreads;
}

// Moves the identifiers below `listing`, counted by a worker from
// IDM_FIRSTITEM, to count from `first`; returns how many it had. Those the
// scan on one thread could not have given become IDM_NONE.
DWORD MoveIdentifiers(MenuListing* listing, DWORD first) {
    if (!listing) return 0;
    DWORD moved = 0;
    for (DWORD i = 0; i < listing->count; ++i) {
        MenuEntry* entry = &listing->entries[i];
        if (entry->flags & MEF_FOLDER) {
            moved += MoveIdentifiers(entry->children, first);
        } else if (entry->commandId != IDM_NONE) {
            DWORD offset = entry->commandId - IDM_FIRSTITEM;
            entry->commandId = first <= IDM_LASTITEM && offset <= IDM_LASTITEM - first ? first + offset : IDM_NONE;
            ++moved;
        }
    }
    return moved;
}

// `counter` after `given` more items, as the scan on one thread counts.
DWORD CounterAfter(DWORD counter, DWORD given) {
    DWORD room = counter <= IDM_LASTITEM ? IDM_LASTITEM + 1 - counter : 0;
    return counter + (given < room ? given : room);
}

}  // namespace

BOOL ScanWithWorkers(LPCWSTR path, DWORD& counter, MenuEntry* parent, BOOL followShortcuts, ScanBudget budget,
                     MenuListing** tree) {
    DWORD most = ScanThreads();
    if (most < 2) return FALSE;
    ScanChain chain = {path, nullptr, 0};
    SharedScan scan = {path, followShortcuts, &chain, nullptr, 0, {LONG(budget.folders), LONG(budget.entries), 0}};
    ScanPass pass = {};
    pass.shared = &scan.budget;
    DWORD topCounter = counter;
    scan.listing = ScanOneFolder(path, topCounter, parent, followShortcuts, &chain, pass);
    if (!scan.listing) {
        *tree = nullptr;
        return TRUE;
    }
    DWORD folders = CountFolders(scan.listing);
    DWORD threads = folders < most ? folders : most;
    HANDLE workers[kMostScanThreads];
    DWORD started = 0;
    for (DWORD i = 1; i < threads; ++i) {
        workers[started] = CreateThread(nullptr, 0, RunScanWorker, &scan, 0, nullptr);
        if (workers[started]) ++started;  // without it the others take its share
    }
    RunScanWorker(&scan);
    for (DWORD i = 0; i < started; ++i) {
        WaitForSingleObject(workers[i], INFINITE);
        CloseHandle(workers[i]);
    }
    if (scan.budget.spent) {
        FreeMenuListing(scan.listing);
        return FALSE;
    }
    for (DWORD i = 0; i < scan.listing->count; ++i) {
        MenuEntry* entry = &scan.listing->entries[i];
        if (entry->flags & MEF_FOLDER) topCounter = CounterAfter(topCounter, MoveIdentifiers(entry->children, topCounter));
    }
    counter = topCounter;
    *tree = scan.listing;
    return TRUE;
}
