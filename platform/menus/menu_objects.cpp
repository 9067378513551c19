// Menu objects and their items: creation, items appended or inserted,
// state changes, and destruction together with the submenus.
#include "menus/menu_objects.h"

#include <memory>
#include <unordered_map>

#include "kernel/entry_guard.h"

namespace {

// Handles count up and are never given twice, so that a stale handle kept
// by a program can never name a newer menu. The table's nodes hold the
// menus themselves, so a menu stays where it is while others come and go.
std::unordered_map<uintptr_t, Menu>& LiveMenus() {
    static std::unordered_map<uintptr_t, Menu> menus;
    return menus;
}
uintptr_t nextHandle = 0x10000;

HMENU NewMenu(bool popup) {
    uintptr_t handle = nextHandle;
    nextHandle += 4;
    LiveMenus()[handle].popup = popup;
    return (HMENU)handle;
}

MenuItem MakeItem(UINT flags, UINT_PTR item, LPCWSTR text) {
    MenuItem made;
    made.flags = flags & ~(UINT)MF_BYPOSITION;
    if (flags & MF_POPUP) {
        made.submenu = (HMENU)item;
    } else if (!(flags & MF_SEPARATOR)) {
        made.id = (UINT)item;
    }
    if (flags & MF_OWNERDRAW) {
        made.data = (ULONG_PTR)text;
    } else if (text && !(flags & MF_SEPARATOR)) {
        made.text = text;
    }
    return made;
}

// Room for one more item. A menu is filled once and then kept as it is, so
// its list grows by a quarter and eight at a time rather than doubling, and
// a submenu gives back the room it kept when it is put into its parent.
void MakeRoomForOne(std::vector<MenuItem>& items) {
    if (items.size() < items.capacity()) return;
    items.reserve(items.size() + items.size() / 4 + 8);
}

bool HoldsSubmenu(const Menu& menu, HMENU submenu) {
    for (const MenuItem& item : menu.items) {
        if (item.submenu == submenu) return true;
    }
    return false;
}

// One stamp per check: a menu's marks from an older check count as unseen.
unsigned g_walk = 0;

// The longest chain of popups from `handle` down, itself included; 0 when
// `forbidden` is `handle` or lies anywhere below it (or the menus below
// already loop). One walk answers both, since every new submenu asks both.
int LevelsBelow(HMENU handle, HMENU forbidden) {
    if (handle == forbidden) return 0;
    Menu* menu = FindMenu(handle);
    if (!menu) return 1;
    if (menu->belowStamp == g_walk) return menu->levelsBelow;
    menu->belowStamp = g_walk;
    menu->levelsBelow = 0;  // met again on the way down only through a loop
    int levels = 1;
    for (const MenuItem& item : menu->items) {
        if (!item.submenu || !FindMenu(item.submenu)) continue;
        const int below = LevelsBelow(item.submenu, forbidden);
        if (below == 0) return 0;
        if (1 + below > levels) levels = 1 + below;
    }
    menu->levelsBelow = levels;
    return levels;
}

// The longest chain of popups from a top menu down to `handle`, itself
// included.
int LevelsAbove(HMENU handle) {
    Menu* menu = FindMenu(handle);
    if (!menu) return 1;
    if (menu->aboveStamp == g_walk) return menu->levelsAbove;
    menu->aboveStamp = g_walk;
    menu->levelsAbove = 1;
    int levels = 1;
    auto climb = [&](HMENU parent) {
        Menu* outer = FindMenu(parent);
        if (!outer || !HoldsSubmenu(*outer, handle)) return;
        int above = 1 + LevelsAbove(parent);
        if (above > levels) levels = above;
    };
    if (menu->firstParent) climb(menu->firstParent);
    for (HMENU parent : menu->moreParents) climb(parent);
    menu->levelsAbove = levels;
    return levels;
}

// A submenu must be live, must not contain the menu it is put into (no
// cycle), and must not make any cascade deeper than kMaxMenuDepth.
bool ValidItem(HMENU menu, UINT flags, UINT_PTR item) {
    if (!(flags & MF_POPUP)) return true;
    HMENU submenu = (HMENU)item;
    if (!FindMenu(submenu)) return false;
    if (++g_walk == 0) {
        // After four billion checks the stamps start again: none may look fresh.
        for (auto& live : LiveMenus()) live.second.belowStamp = live.second.aboveStamp = 0;
        g_walk = 1;
    }
    const int levelsBelow = LevelsBelow(submenu, menu);
    return levelsBelow > 0 && LevelsAbove(menu) + levelsBelow <= kMaxMenuDepth;
}

// Records the new submenu's parent, once. A menu is mostly filled before it
// is put into another, so its list gives back the room it kept for more.
void NoteParent(HMENU menu, UINT flags, UINT_PTR item) {
    if (!(flags & MF_POPUP)) return;
    Menu* submenu = FindMenu((HMENU)item);
    if (!submenu) return;
    if (submenu->items.capacity() > submenu->items.size()) {
        // Only a saving: the item is in already, whatever memory says.
        try {
            submenu->items.shrink_to_fit();
        } catch (const std::bad_alloc&) {
        }
    }
    if (submenu->firstParent == menu) return;
    for (HMENU parent : submenu->moreParents) {
        if (parent == menu) return;
    }
    if (!submenu->firstParent) {
        submenu->firstParent = menu;
    } else {
        submenu->moreParents.push_back(menu);
    }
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

MenuText& MenuText::operator=(LPCWSTR text) {
    // Made before the old text goes: `text` may be that text.
    std::unique_ptr<char16_t[]> made;
    if (text && text[0]) {
        size_t length = 0;
        while (text[length]) ++length;
        made.reset(new char16_t[length + 1]);
        for (size_t i = 0; i <= length; ++i) made[i] = text[i];
    }
    chars_ = std::move(made);
    return *this;
}

size_t MenuText::size() const {
    size_t length = 0;
    if (chars_) {
        while (chars_[length]) ++length;
    }
    return length;
}

void MenuText::copy(LPWSTR buffer, size_t count) const {
    const char16_t* chars = c_str();
    for (size_t i = 0; i < count; ++i) buffer[i] = chars[i];
}

Menu* FindMenu(HMENU handle) {
    auto it = LiveMenus().find((uintptr_t)handle);
    return it == LiveMenus().end() ? nullptr : &it->second;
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
        Menu menu = std::move(it->second);
        LiveMenus().erase(it);
        for (const MenuItem& item : menu.items) {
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
