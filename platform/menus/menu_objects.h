// Menus inside the platform: a table of live menus behind the handles, so
// that a destroyed menu's handle finds nothing and is never reused.
#pragma once

#include <string>
#include <vector>

#include "device.h"

// The small fields lie together at the end: a resident menu of a thousand
// items keeps every byte of padding a thousand times.
struct MenuItem {
    UINT_PTR id = 0;    // command identifier; none for a submenu item
    HMENU submenu = nullptr;
    ULONG_PTR data = 0;  // the item data of an owner-drawn item
    std::u16string text;
    UINT flags = 0;  // MF_ bits as given
    // Size as measured the first time the item was shown.
    int width = 0;
    int height = 0;
    bool measured = false;
};

// The longest cascade of popups that menus may form; a submenu that would
// nest deeper is refused.
enum { kMaxMenuDepth = 100 };

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
    // Menus this one was put into as a submenu (some may have dropped it
    // or died since): how deep a new submenu would nest is found upwards.
    std::vector<HMENU> parents;
};

// The live menu of a handle, or null.
Menu* FindMenu(HMENU handle);
// The item at a position (MF_BYPOSITION in flags) or with a command
// identifier, searched in the submenus too; null when there is none.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags);
