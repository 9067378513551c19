// Builds the popup menu from the menu tree. Tree entries are owner-drawn and
// carry their MenuEntry as item data, so the tree must outlive the menu;
// the empty-folder label and the fixed commands are plain string items.
#include "popupmenu.h"

#include "appstate.h"
#include "kivra_res.h"
#include "menutree.h"

namespace {

// A label of the resource module. A resource library that lacks it gets
// the English text rather than an item without a label.
void LoadLabel(UINT id, LPCWSTR english, WCHAR* buffer, int size) {
    if (LoadStringW(g_app.hResources, id, buffer, size) > 0) return;
    lstrcpynW(buffer, english, size);
}

void AppendFixedCommand(HMENU menu, UINT labelId, LPCWSTR english, UINT command) {
    WCHAR label[20];
    LoadLabel(labelId, english, label, 20);
    AppendMenuW(menu, MF_STRING, command, label);
}

void AppendFixedCommands(HMENU menu) {
    AppendFixedCommand(menu, IDS_REFRESH, u"Refresh", IDM_REFRESH);
    AppendFixedCommand(menu, IDS_SETTINGS, u"Settings...", IDM_SETTINGS);
    AppendFixedCommand(menu, IDS_HELP, u"Help", IDM_HELP);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendFixedCommand(menu, IDS_EXIT, u"Exit", IDM_EXIT);
}

}  // namespace

MenuListing* ScanMenu() {
    DWORD counter = IDM_FIRSTITEM;
    return ScanMenuFolder(g_app.menuFolder, counter, nullptr, TRUE);
}

HMENU BuildMenu() {
    if (!g_app.menuTree) g_app.menuTree = ScanMenu();
    return BuildMenuFromTree();
}

HMENU BuildMenuFromTree() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    HMENU fixed = CreatePopupMenu();
    AppendMenuListing(menu, g_app.menuTree);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    if (fixed && AppendMenuW(menu, MF_STRING | MF_POPUP, (UINT_PTR)fixed, u"Orbilo")) {
        AppendFixedCommands(fixed);
    } else {
        // Without the submenu the launcher's own commands stand in the menu
        // itself, so that Exit and Settings stay reachable.
        if (fixed) DestroyMenu(fixed);
        AppendFixedCommands(menu);
    }
    return menu;
}

void AppendMenuListing(HMENU menu, const MenuListing* listing) {
    // A folder whose listing could not be allocated shows as empty.
    if (!listing || listing->count == 0) {
        WCHAR label[16];
        if (LoadStringW(g_app.hResources, IDS_EMPTY, label, 16) == 0) lstrcpyW(label, u"(Empty)");
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, label);
        return;
    }
    for (DWORD i = 0; i < listing->count; ++i) AppendMenuEntry(menu, &listing->entries[i]);
}

void AppendMenuEntry(HMENU menu, const MenuEntry* entry) {
    LPCWSTR data = (LPCWSTR)entry;
    if (!(entry->flags & MEF_FOLDER)) {
        AppendMenuW(menu, MF_OWNERDRAW, entry->commandId, data);
        return;
    }
    HMENU popup = CreatePopupMenu();
    if (popup) {
        AppendMenuListing(popup, entry->children);
        if (AppendMenuW(menu, MF_OWNERDRAW | MF_POPUP, (UINT_PTR)popup, data)) return;
        DestroyMenu(popup);
    }
    // The folder stays visible, greyed, when its submenu cannot be made.
    AppendMenuW(menu, MF_OWNERDRAW | MF_GRAYED, 0, data);
}

void FreeMenu() {
    if (g_app.hMenu) DestroyMenu(g_app.hMenu);
    g_app.hMenu = nullptr;
    FreeMenuListing(g_app.menuTree);
    g_app.menuTree = nullptr;
}
