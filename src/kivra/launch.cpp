// Command lookup and launch of a chosen menu item. Nothing here allocates:
// the lookup walks the tree and the path is rebuilt by one recursion over
// the entry's parents into the caller's buffer.
#include "launch.h"

#include "appstate.h"
#include "launcher_ids.h"

namespace {

// BuildEntryPath, also telling whether every component found its place.
int BuildPath(LPWSTR buffer, int size, const MenuEntry* entry, LPCWSTR root, BOOL* whole) {
    if (!entry) {
        int length = lstrlenW(root);
        if (length < size - 1) {
            lstrcpyW(buffer, root);
            return length;
        }
        buffer[0] = 0;
        *whole = FALSE;
        return 0;
    }
    int length = BuildPath(buffer, size, entry->parent, root, whole);
    if (entry->parent && (entry->parent->flags & MEF_FOLDERSHORTCUT)) {
        // The path so far names the shortcut file; go on from its target.
        WCHAR target[MAX_PATH];
        if (ReadShortcutTarget(buffer, target, MAX_PATH) && lstrlenW(target) < size) {
            lstrcpyW(buffer, target);
            length = lstrlenW(target);
        } else {
            buffer[0] = 0;
            length = 0;
            *whole = FALSE;
        }
    }
    int total = length + 1 + lstrlenW(entry->fileName);
    if (total >= size - 1) {
        *whole = FALSE;
        return length;
    }
    buffer[length] = u'\\';
    lstrcpyW(buffer + length + 1, entry->fileName);
    return total;
}

}  // namespace

int BuildEntryPath(LPWSTR buffer, int size, const MenuEntry* entry, LPCWSTR root) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    BOOL whole = TRUE;
    return BuildPath(buffer, size, entry, root ? root : u"", &whole);
}

MenuEntry* FindMenuEntry(MenuEntry* entries, DWORD count, DWORD id) {
    if (!entries || id == IDM_NONE) return nullptr;
    for (DWORD i = 0; i < count; ++i) {
        MenuEntry* entry = &entries[i];
        if (entry->flags & MEF_FOLDER) {
            // A folder whose block could not be made has no children to search.
            if (!entry->children) continue;
            MenuEntry* found = FindMenuEntry(entry->children->entries, entry->children->count, id);
            if (found) return found;
        } else if (entry->commandId == id) {
            return entry;
        }
    }
    return nullptr;
}

BOOL LaunchMenuEntry(HWND hwnd, const MenuEntry* entry) {
    WCHAR path[MAX_PATH];
    path[0] = 0;
    BOOL whole = TRUE;
    BuildPath(path, MAX_PATH, entry, g_app.menuFolder ? g_app.menuFolder : u"", &whole);
    if (!whole) return FALSE;

    SHELLEXECUTEINFO request = {};
    request.cbSize = sizeof(request);
    request.fMask = 0;
    request.hwnd = hwnd;
    request.lpVerb = nullptr;
    request.lpFile = path;
    request.lpParameters = nullptr;
    request.lpDirectory = nullptr;
    request.nShow = SW_SHOW;
    return ShellExecuteEx(&request);
}

BOOL LaunchMenuCommand(HWND hwnd, UINT id) {
    if (!g_app.menuTree) return FALSE;
    MenuEntry* entry = FindMenuEntry(g_app.menuTree->entries, g_app.menuTree->count, id);
    if (!entry) return FALSE;
    LaunchMenuEntry(hwnd, entry);
    return TRUE;
}
