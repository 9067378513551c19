// The folder scan. Each folder is enumerated twice: the first pass measures
// its entries and their names, the second fills one zero-initialised block
// with the entries and all their strings, so a folder costs one allocation
// and one release. Subfolders and folder shortcuts are scanned depth-first
// after the folder's own entries are sorted, so that their parent pointers
// point at the entries' final places.
#include "menutree.h"
#include "menuscan.h"

#include <stdlib.h>  // qsort, from the device's C runtime

#include "launcher_ids.h"

namespace {

// Deeper than this the scan does not go: the folder is shown empty. Every
// cycle is cut by the chain long before; this only bounds the stack.
const int kMaxScanDepth = 64;

BOOL IsFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsTaken(const WIN32_FIND_DATAW& found) {
    return found.dwFileAttributes != INVALID_FILE_ATTRIBUTES && !(found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
}

// `folder` + "\" + `name` into a MAX_PATH buffer; FALSE when it would not fit.
BOOL JoinPath(LPWSTR out, LPCWSTR folder, LPCWSTR name) {
    int folderLength = lstrlenW(folder);
    int nameLength = lstrlenW(name);
    if (folderLength + 1 + nameLength >= MAX_PATH) return FALSE;
    lstrcpyW(out, folder);
    out[folderLength] = u'\\';
    lstrcpyW(out + folderLength + 1, name);
    return TRUE;
}

// Opens the enumeration of `path`; a folder path too long for its pattern
// cannot be enumerated.
HANDLE OpenFolder(LPCWSTR path, LPWSTR pattern, WIN32_FIND_DATAW* found) {
    if (!JoinPath(pattern, path, u"*.*")) return INVALID_HANDLE_VALUE;
    return FindFirstFileW(pattern, found);
}

BOOL IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

// `path` with "." and ".." applied and single separators, as "\A\B" (the
// root is "\"), into `out` of MAX_PATH + 1 characters; ".." never climbs
// above the root. The files take a path the same way, so two spellings of
// one folder come out alike but for letter case.
void NormaliseFolderPath(LPCWSTR path, LPWSTR out) {
    int length = 0;
    while (*path && length < MAX_PATH) {
        while (IsSeparator(*path)) ++path;
        LPCWSTR name = path;
        while (*path && !IsSeparator(*path)) ++path;
        int nameLength = int(path - name);
        if (nameLength == 0 || (nameLength == 1 && name[0] == u'.')) continue;
        if (nameLength == 2 && name[0] == u'.' && name[1] == u'.') {
            while (length > 0 && out[--length] != u'\\') {
            }
            continue;
        }
        if (length + 1 + nameLength > MAX_PATH) break;  // longer than any path the scan takes
        out[length++] = u'\\';
        for (int i = 0; i < nameLength; ++i) out[length++] = name[i];
    }
    if (length == 0) out[length++] = u'\\';
    out[length] = 0;
}

// A folder on the chain in another spelling ("\A\.", "\a\\", "\A\B\..")
// is the same folder: a shortcut to it would start a cycle too.
BOOL IsOnChain(LPCWSTR path, const ScanChain* chain) {
    WCHAR wanted[MAX_PATH + 1];
    WCHAR folder[MAX_PATH + 1];
    NormaliseFolderPath(path, wanted);
    for (; chain; chain = chain->up) {
        NormaliseFolderPath(chain->path, folder);
        if (lstrcmpiW(wanted, folder) == 0) return TRUE;
    }
    return FALSE;
}

LPWSTR CopyToPool(LPWSTR* cursor, LPCWSTR text) {
    LPWSTR start = *cursor;
    lstrcpyW(start, text);
    *cursor = start + lstrlenW(text) + 1;
    return start;
}

MenuListing* NewEmptyListing() {
    return (MenuListing*)LocalAlloc(LPTR, MenuListingSize(0, 0));
}

// Takes one folder from the pass's budget; FALSE when it is spent (the
// folder is then shown empty).
BOOL TakeFolder(ScanPass& pass) {
    if (pass.left.entries == 0 || pass.left.folders == 0) return FALSE;
    --pass.left.folders;
    return TRUE;
}


MenuListing* ScanFolder(LPCWSTR path, DWORD& counter, MenuEntry* parent, BOOL followShortcuts,
                        const ScanChain* up, ScanPass& pass);

// One folder's listing, filled and sorted, without its subfolders; an empty
// listing when the budget or the depth is spent, null when it holds more
// entries than the budget has left or its block cannot be made. `chain`
// holds the folder itself.
MenuListing* ScanOneFolder(LPCWSTR path, DWORD& counter, MenuEntry* parent, BOOL followShortcuts,
                           const ScanChain* chain, ScanPass& pass) {
    if (chain->depth > kMaxScanDepth || !TakeFolder(pass)) return NewEmptyListing();
    FolderMeasure room = MeasureMenuFolder(path, pass.left.entries);
    if (room.count > pass.left.entries) return nullptr;
    pass.left.entries -= room.count;
    MenuListing* listing = (MenuListing*)LocalAlloc(LPTR, MenuListingSize(room.count, room.poolChars));
    if (!listing) return nullptr;
    DWORD count = FillMenuListing(listing, room, path, counter, parent, followShortcuts, chain, &pass.targets);
    qsort(listing->entries, count, sizeof(MenuEntry), CompareMenuEntries);
    return listing;
}

// The children of the folder entry `entry` of the folder at `path` (whose
// chain is `chain`): the subfolder, or the folder a shortcut leads to, with
// everything below it.
void ScanSubfolder(MenuEntry* entry, LPCWSTR path, DWORD& counter, BOOL followShortcuts, const ScanChain* chain,
                   ScanPass& pass) {
    WCHAR entryPath[MAX_PATH];
    WCHAR target[MAX_PATH];
    JoinPath(entryPath, path, entry->fileName);  // it fitted when the entry was filled
    LPCWSTR childPath = entryPath;
    BOOL childFollows = TRUE;
    if (followShortcuts && ReadShortcutTarget(entryPath, target, MAX_PATH)) {
        childPath = target;
        childFollows = FALSE;
    }
    // The shortcut may have been changed since it was read for its entry.
    if (childPath == target && IsOnChain(target, chain)) {
        entry->children = NewEmptyListing();
    } else {
        entry->children = ScanFolder(childPath, counter, entry, childFollows, chain, pass);
    }
}

MenuListing* ScanFolder(LPCWSTR path, DWORD& counter, MenuEntry* parent, BOOL followShortcuts,
                        const ScanChain* up, ScanPass& pass) {
    ScanChain chain = {path, up, up ? up->depth + 1 : 0};
    MenuListing* listing = ScanOneFolder(path, counter, parent, followShortcuts, &chain, pass);
    if (!listing) return nullptr;
    for (DWORD i = 0; i < listing->count; ++i) {
        MenuEntry* entry = &listing->entries[i];
        if (entry->flags & MEF_FOLDER) ScanSubfolder(entry, path, counter, followShortcuts, &chain, pass);
    }
    return listing;
}

}  // namespace

// The display name (and with SHGFI_SYSICONINDEX the icon) of an entry. A
// file the shell cannot describe keeps its own name and gets the generic
// icon of its type, judged from its name and attributes alone.
void DescribeMenuEntry(LPCWSTR entryPath, const WIN32_FIND_DATAW& found, UINT flags, SHFILEINFO* info) {
    info->szDisplayName[0] = 0;
    info->iIcon = -1;
    if (SHGetFileInfo(entryPath, 0, info, sizeof(SHFILEINFO), flags) && info->szDisplayName[0]) {
        info->szDisplayName[MAX_PATH - 1] = 0;
        return;
    }
    lstrcpynW(info->szDisplayName, found.cFileName, MAX_PATH);
    if (flags & SHGFI_SYSICONINDEX) {
        info->iIcon = -1;
        SHGetFileInfo(found.cFileName, found.dwFileAttributes, info, sizeof(SHFILEINFO),
                      SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    }
}

FolderMeasure MeasureMenuFolder(LPCWSTR path, DWORD most) {
    FolderMeasure room = {0, 0};
    WCHAR entryPath[MAX_PATH];
    WIN32_FIND_DATAW found;
    SHFILEINFO info;
    HANDLE find = OpenFolder(path, entryPath, &found);
    if (find == INVALID_HANDLE_VALUE) return room;
    do {
        if (!IsTaken(found) || !JoinPath(entryPath, path, found.cFileName)) continue;
        DescribeMenuEntry(entryPath, found, SHGFI_DISPLAYNAME, &info);
        ++room.count;
        room.poolChars += lstrlenW(found.cFileName) + lstrlenW(info.szDisplayName) + 2;
    } while (room.count <= most && FindNextFileW(find, &found));
    FindClose(find);
    return room;
}

DWORD FillMenuListing(MenuListing* listing, FolderMeasure room, LPCWSTR path, DWORD& counter, MenuEntry* parent,
                      BOOL followShortcuts, const ScanChain* chain, ScanTargets* known) {
    WCHAR entryPath[MAX_PATH];
    WCHAR target[MAX_PATH];
    WIN32_FIND_DATAW found;
    SHFILEINFO info;
    DWORD filled = 0;
    LPWSTR pool = (LPWSTR)&listing->entries[room.count];
    LPWSTR poolEnd = pool + room.poolChars;
    HANDLE find = OpenFolder(path, entryPath, &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (filled == room.count) break;
            if (!IsTaken(found) || !JoinPath(entryPath, path, found.cFileName)) continue;
            DWORD attributes = found.dwFileAttributes;
            DWORD flags = 0;
            if (followShortcuts && ReadShortcutTarget(entryPath, target, MAX_PATH)) {
                attributes = TargetAttributes(target, known);
                if (IsFolder(attributes) && IsOnChain(target, chain)) attributes = FILE_ATTRIBUTE_NORMAL;
                if (IsFolder(attributes)) flags = MEF_FOLDERSHORTCUT;
            }
            DescribeMenuEntry(entryPath, found, SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_SMALLICON, &info);
            size_t needed = lstrlenW(found.cFileName) + lstrlenW(info.szDisplayName) + 2;
            if (needed > size_t(poolEnd - pool)) continue;

            MenuEntry* entry = &listing->entries[filled++];
            entry->parent = parent;
            entry->iconIndex = info.iIcon;
            entry->fileName = CopyToPool(&pool, found.cFileName);
            entry->displayName = CopyToPool(&pool, info.szDisplayName);
            if (IsFolder(attributes)) {
                entry->flags = flags | MEF_FOLDER;
            } else if (counter <= IDM_LASTITEM) {
                entry->commandId = counter++;
            } else {
                entry->commandId = IDM_NONE;  // WM_COMMAND could not carry it intact
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    listing->count = filled;
    return filled;
}

size_t MenuListingSize(DWORD count, size_t poolChars) {
    return offsetof(MenuListing, entries) + count * sizeof(MenuEntry) + poolChars * sizeof(WCHAR);
}

MenuListing* ScanMenuFolderWithin(LPCWSTR path, DWORD& counter, MenuEntry* parent, BOOL followShortcuts,
                                  ScanBudget budget) {
    // Every scan learns its targets afresh; the record lives as long as the scan.
    ScanPass pass = {};
    pass.left = budget;
    return ScanFolder(path ? path : u"", counter, parent, followShortcuts, nullptr, pass);
}

MenuListing* ScanMenuFolder(LPCWSTR path, DWORD& counter, MenuEntry* parent, BOOL followShortcuts) {
    return ScanMenuFolderWithin(path, counter, parent, followShortcuts, kScanBudget);
}

int CompareMenuEntries(const void* a, const void* b) {
    const MenuEntry* left = (const MenuEntry*)a;
    const MenuEntry* right = (const MenuEntry*)b;
    if ((left->flags & MEF_FOLDER) && !(right->flags & MEF_FOLDER)) return -1;
    if ((right->flags & MEF_FOLDER) && !(left->flags & MEF_FOLDER)) return 1;
    return lstrcmpW(left->displayName, right->displayName);
}

void FreeMenuListing(MenuListing* listing) {
    if (!listing) return;
    for (DWORD i = 0; i < listing->count; ++i) {
        if (listing->entries[i].flags & MEF_FOLDER) FreeMenuListing(listing->entries[i].children);
    }
    LocalFree(listing);
}
