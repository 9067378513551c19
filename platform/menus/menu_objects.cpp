// Menu objects and their items: creation, items appended or inserted,
// state changes, and destruction together with the submenus.
#include "menus/menu_objects.h"

#include <memory>
#include <unordered_map>

#include "kernel/entry_guard.h"

namespace {

// Handles count up and are never given twice, so that a stale handle kept
// by a program can never name a newer menu.
std::unordered_map<uintptr_t, std::unique_ptr<Menu>>& LiveMenus() {
    static std::unordered_map<uintptr_t, std::unique_ptr<Menu>> menus;
    return menus;
}
uintptr_t nextHandle = 0x10000;

HMENU NewMenu(bool popup) {
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    uintptr_t handle = nextHandle;
    nextHandle += 4;
    LiveMenus()[handle] = std::move(menu);
    return (HMENU)handle;
}

MenuItem MakeItem(UINT flags, UINT_PTR item, LPCWSTR text) {
    MenuItem made;
    made.flags = flags & ~(UINT)MF_BYPOSITION;
    if (flags & MF_POPUP) {
        made.submenu = (HMENU)item;
    } else if (!(flags & MF_SEPARATOR)) {
        made.id = item;
    }
    if (flags & MF_OWNERDRAW) {
        made.data = (ULONG_PTR)text;
    } else if (text && !(flags & MF_SEPARATOR)) {
        made.text = text;
    }
    return made;
}

// Room for one more item. A menu is filled once and then kept as it is, so
// its list grows by a quarter at a time rather than doubling: a folder of 20
// items keeps room for 22, not 32.
void MakeRoomForOne(std::vector<MenuItem>& items) {
    if (items.size() < items.capacity()) return;
    items.reserve(items.size() + items.size() / 4 + 4);
}

bool HoldsSubmenu(const Menu& menu, HMENU submenu) {
    for (const MenuItem& item : menu.items) {
        if (item.submenu == submenu) return true;
    }
    return false;
}

// The longest chain of popups from `handle` down, itself included; 0 when
// `forbidden` is `handle` or lies anywhere below it (or the menus below
// already loop). One walk answers both, since every new submenu asks both.
int LevelsBelow(HMENU handle, HMENU forbidden, std::unordered_map<HMENU, int>& known) {
    if (handle == forbidden) return 0;
    auto it = known.find(handle);
    if (it != known.end()) return it->second;
    known[handle] = 0;  // met again on the way down only through a loop
    int levels = 1;
    if (Menu* menu = FindMenu(handle)) {
        for (const MenuItem& item : menu->items) {
            if (!item.submenu || !FindMenu(item.submenu)) continue;
            const int below = LevelsBelow(item.submenu, forbidden, known);
            if (below == 0) return 0;
            if (1 + below > levels) levels = 1 + below;
        }
    }
    known[handle] = levels;
    return levels;
}

// The longest chain of popups from a top menu down to `handle`, itself
// included.
int LevelsAbove(HMENU handle, std::unordered_map<HMENU, int>& known) {
    auto it = known.find(handle);
    if (it != known.end()) return it->second;
    int levels = 1;
    if (Menu* menu = FindMenu(handle)) {
        for (HMENU parent : menu->parents) {
            Menu* outer = FindMenu(parent);
            if (!outer || !HoldsSubmenu(*outer, handle)) continue;
            int above = 1 + LevelsAbove(parent, known);
            if (above > levels) levels = above;
        }
    }
    known[handle] = levels;
    return levels;
}

// A submenu must be live, must not contain the menu it is put into (no
// cycle), and must not make any cascade deeper than kMaxMenuDepth.
bool ValidItem(HMENU menu, UINT flags, UINT_PTR item) {
    if (!(flags & MF_POPUP)) return true;
    HMENU submenu = (HMENU)item;
    if (!FindMenu(submenu)) return false;
    std::unordered_map<HMENU, int> above, below;
    const int levelsBelow = LevelsBelow(submenu, menu, below);
    return levelsBelow > 0 && LevelsAbove(menu, above) + levelsBelow <= kMaxMenuDepth;
}

// Records the new submenu's parent, once.
void NoteParent(HMENU menu, UINT flags, UINT_PTR item) {
    if (!(flags & MF_POPUP)) return;
    Menu* submenu = FindMenu((HMENU)item);
    if (!submenu) return;
    for (HMENU parent : submenu->parents) {
        if (parent == menu) return;
    }
    submenu->parents.push_back(menu);
}

// The item for MF_BYPOSITION or a command identifier, searched in the
// submenus too.
MenuItem* LocateItem(HMENU handle, UINT item, UINT flags, int depth = 0) {
    Menu* menu = FindMenu(handle);
    if (!menu || depth > kMaxMenuDepth) return nullptr;
    if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
    for (MenuItem& candidate : menu->items) {
        if (!candidate.submenu && !(candidate.flags & MF_SEPARATOR) && candidate.id == item) return &candidate;
        if (candidate.submenu) {
            if (MenuItem* found = LocateItem(candidate.submenu, item, flags, depth + 1)) return found;
        }
    }
    return nullptr;
}

DWORD ChangeState(HMENU menu, UINT item, UINT flags, UINT mask) {
    MenuItem* found = FindMenuItem(menu, item, flags);
    if (!found) return (DWORD)-1;
    DWORD previous = found->flags & mask;
    found->flags = (found->flags & ~mask) | (flags & mask);
    return previous;
}

}  // namespace

Menu* FindMenu(HMENU handle) {
    auto it = LiveMenus().find((uintptr_t)handle);
    return it == LiveMenus().end() ? nullptr : it->second.get();
}

MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags) { return LocateItem(menu, item, flags, 0); }

extern "C" {

HMENU CreatePopupMenu(void) {
    return GuardEntry(HMENU(nullptr), [&]() -> HMENU { return NewMenu(true); });
}
HMENU CreateMenu(void) {
    return GuardEntry(HMENU(nullptr), [&]() -> HMENU { return NewMenu(false); });
}

BOOL IsMenu(HMENU menu) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL { return FindMenu(menu) != nullptr; });
}

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR item, LPCWSTR text) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        Menu* menu = FindMenu(handle);
        if (!menu || !ValidItem(handle, flags, item)) {
            SetLastError(menu ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        MakeRoomForOne(menu->items);
        menu->items.push_back(MakeItem(flags, item, text));
        NoteParent(handle, flags, item);
        return TRUE;
    });
}

BOOL InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        Menu* menu = FindMenu(handle);
        if (!menu || !ValidItem(handle, flags, item)) {
            SetLastError(menu ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        size_t index = menu->items.size();
        if (flags & MF_BYPOSITION) {
            if (position < index) index = position;
        } else {
            for (size_t i = 0; i < menu->items.size(); ++i) {
                const MenuItem& candidate = menu->items[i];
                if (!candidate.submenu && !(candidate.flags & MF_SEPARATOR) && candidate.id == position) {
                    index = i;
                    break;
                }
            }
        }
        MakeRoomForOne(menu->items);
        menu->items.insert(menu->items.begin() + (ptrdiff_t)index, MakeItem(flags, item, text));
        NoteParent(handle, flags, item);
        return TRUE;
    });
}

BOOL DestroyMenu(HMENU handle) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        auto it = LiveMenus().find((uintptr_t)handle);
        if (it == LiveMenus().end()) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        // Out of the table first, so that a cycle cannot recurse for ever.
        std::unique_ptr<Menu> menu = std::move(it->second);
        LiveMenus().erase(it);
        for (const MenuItem& item : menu->items) {
            if (item.submenu && FindMenu(item.submenu)) DestroyMenu(item.submenu);
        }
        return TRUE;
    });
}

int GetMenuItemCount(HMENU handle) {
    return GuardEntry(-1, [&]() -> int {
        Menu* menu = FindMenu(handle);
        return menu ? (int)menu->items.size() : -1;
    });
}

HMENU GetSubMenu(HMENU handle, int position) {
    return GuardEntry(HMENU(nullptr), [&]() -> HMENU {
        Menu* menu = FindMenu(handle);
        if (!menu || position < 0 || (size_t)position >= menu->items.size()) return nullptr;
        HMENU submenu = menu->items[(size_t)position].submenu;
        return FindMenu(submenu) ? submenu : nullptr;
    });
}

UINT GetMenuItemID(HMENU handle, int position) {
    return GuardEntry(UINT(-1), [&]() -> UINT {
        Menu* menu = FindMenu(handle);
        if (!menu || position < 0 || (size_t)position >= menu->items.size()) return (UINT)-1;
        const MenuItem& item = menu->items[(size_t)position];
        return item.submenu ? (UINT)-1 : (UINT)item.id;
    });
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    return GuardEntry(DWORD(-1), [&]() -> DWORD {
        return ChangeState(menu, item, flags, MF_GRAYED | MF_DISABLED);
    });
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    return GuardEntry(DWORD(-1), [&]() -> DWORD {
        return ChangeState(menu, item, flags, MF_CHECKED);
    });
}

}  // extern "C"
