// Menus inside the platform: a table of live menus behind the handles, so
// that a destroyed menu's handle finds nothing and is never reused.
#pragma once

#include <memory>
#include <vector>

#include "device.h"

// An item's text: one pointer, null for the many items that have none (the
// owner-drawn and the separators), where a string object would take four
// words each.
class MenuText {
public:
    MenuText() = default;
    MenuText(MenuText&&) = default;
    MenuText& operator=(MenuText&&) = default;
    MenuText(const MenuText& other) { *this = other.c_str(); }
    MenuText& operator=(const MenuText& other) { return *this = other.c_str(); }
    MenuText& operator=(LPCWSTR text);
    const char16_t* c_str() const { return chars_ ? chars_.get() : u""; }
    size_t size() const;
    bool empty() const { return !chars_ || !chars_[0]; }
    // Copies `count` characters (no terminator), as std::u16string::copy.
    void copy(LPWSTR buffer, size_t count) const;

private:
    std::unique_ptr<char16_t[]> chars_;
};

// The small fields lie together at the end: a resident menu of a thousand
// items keeps every byte of padding a thousand times.
struct MenuItem {
    HMENU submenu = nullptr;
    ULONG_PTR data = 0;  // the item data of an owner-drawn item
    MenuText text;
    UINT id = 0;  // command identifier; none for a submenu item
    UINT flags : 31;  // MF_ bits as given (they never reach the top bit)
    // Sized as measured the first time the item was shown.
    UINT measured : 1;
    int width = 0;
    int height = 0;
    MenuItem() : flags(0), measured(0) {}
};

// The longest cascade of popups that menus may form; a submenu that would
// nest deeper is refused.
enum { kMaxMenuDepth = 100 };

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
    // Menus this one was put into as a submenu (some may have dropped it
    // or died since): how deep a new submenu would nest is found upwards.
    // Nearly every submenu has one, kept without a list of its own.
    HMENU firstParent = nullptr;
    std::vector<HMENU> moreParents;
    // What the walk that checks a new submenu found here, valid while the
    // stamp is that walk's: no table is built for each item appended.
    unsigned belowStamp = 0, aboveStamp = 0;
    int levelsBelow = 0, levelsAbove = 0;
};

// The live menu of a handle, or null.
Menu* FindMenu(HMENU handle);
// The item at a position (MF_BYPOSITION in flags) or with a command
// identifier, searched in the submenus too; null when there is none.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags);
