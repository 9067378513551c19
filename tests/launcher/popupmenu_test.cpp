// The popup menu built from the menu tree: owner-drawn entries that carry
// their MenuEntry, folders as submenus, the empty-folder label, and the
// fixed "Orbilo" submenu with the launcher's own commands.
#include <gtest/gtest.h>

#include <string>

#include "allocation_failures.h"
#include "kivra_res.h"
#include "launcher_fixture.h"
#include "launcher_ids.h"
#include "menutree.h"
#include "popupmenu.h"

namespace {

// An item as any program reads it back from its menu.
struct Item {
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU submenu = nullptr;
    ULONG_PTR data = 0;
    std::u16string text;

    Item(HMENU menu, UINT position) {
        WCHAR buffer[256] = {0};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        info.dwTypeData = buffer;
        info.cch = 256;
        EXPECT_TRUE(GetMenuItemInfoW(menu, position, TRUE, &info)) << position;
        type = info.fType;
        state = info.fState;
        id = info.wID;
        submenu = info.hSubMenu;
        data = info.dwItemData;
        text = buffer;
    }
};

const MenuEntry* EntryOf(const Item& item) { return (const MenuEntry*)item.data; }

void ExpectFixedSubmenu(HMENU fixed) {
    struct Expected {
        UINT type;
        UINT id;
        const char16_t* label;
    } expected[] = {
        {MFT_STRING, IDM_REFRESH, u"Refresh"}, {MFT_STRING, IDM_SETTINGS, u"Settings..."},
        {MFT_STRING, IDM_HELP, u"Help"},       {MFT_SEPARATOR, 0, u""},
        {MFT_STRING, IDM_EXIT, u"Exit"},
    };
    ASSERT_EQ(GetMenuItemCount(fixed), 5);
    for (UINT i = 0; i < 5; ++i) {
        Item item(fixed, i);
        EXPECT_EQ(item.type, expected[i].type) << i;
        EXPECT_EQ(item.state, 0u) << i;
        EXPECT_EQ(item.submenu, nullptr) << i;
        EXPECT_EQ(item.id, expected[i].id) << i;
        EXPECT_EQ(item.text, expected[i].label) << i;
    }
}

}  // namespace

TEST_F(LauncherTest, TheTreeBecomesOwnerDrawnItemsFoldersFirstThenTheFixedSubmenu) {
    WriteHostFile("Menu/b.txt", "b");
    WriteHostFile("Menu/a.txt", "a");
    WriteHostFile("Menu/s/one.txt", "1");
    MakeHostDir("Menu/e");
    g_app.menuFolder = DuplicateString(u"\\Menu");
    HMENU menu = BuildMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(g_app.menuTree, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 6);  // e, s, a, b, separator, Orbilo

    const char16_t* names[] = {u"e", u"s", u"a.txt", u"b.txt"};
    for (UINT i = 0; i < 4; ++i) {
        Item item(menu, i);
        EXPECT_EQ(item.type, (UINT)MFT_OWNERDRAW) << i;
        ASSERT_NE(EntryOf(item), nullptr);
        EXPECT_EQ(EntryOf(item), &g_app.menuTree->entries[i]);  // the item data points into the tree
        EXPECT_EQ(std::u16string(EntryOf(item)->fileName), names[i]);
        EXPECT_EQ(item.submenu != nullptr, i < 2) << i;
        if (i >= 2) {
            EXPECT_EQ(item.id, EntryOf(item)->commandId);
        }
    }
    // The empty folder opens on the greyed label only.
    HMENU empty = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(empty), 1);
    EXPECT_EQ(Item(empty, 0).type, (UINT)MFT_STRING);
    EXPECT_EQ(Item(empty, 0).state, (UINT)MF_GRAYED);
    EXPECT_EQ(Item(empty, 0).id, 0u);
    EXPECT_EQ(Item(empty, 0).text, u"(Empty)");
    HMENU s = GetSubMenu(menu, 1);
    ASSERT_EQ(GetMenuItemCount(s), 1);
    // A new device knows text documents: the name shows without ".txt".
    EXPECT_EQ(std::u16string(EntryOf(Item(s, 0))->displayName), u"one");

    EXPECT_EQ(Item(menu, 4).type, (UINT)MFT_SEPARATOR);
    EXPECT_EQ(Item(menu, 5).type, (UINT)MFT_STRING);
    EXPECT_NE(Item(menu, 5).submenu, nullptr);
    EXPECT_EQ(Item(menu, 5).text, u"Orbilo");
    ExpectFixedSubmenu(GetSubMenu(menu, 5));

    // FreeMenu destroys the menu with its submenus, then the tree.
    HMENU fixed = GetSubMenu(menu, 5);
    g_app.hMenu = menu;
    FreeMenu();
    EXPECT_EQ(g_app.hMenu, nullptr);
    EXPECT_EQ(g_app.menuTree, nullptr);
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(fixed));
    EXPECT_FALSE(IsMenu(s));
}

TEST_F(LauncherTest, AnEmptyOrMissingFolderGivesTheGreyedLabelSeparatorAndOrbilo) {
    MakeHostDir("Empty");
    const char16_t* folders[] = {u"\\Empty", u"\\Missing"};
    for (const char16_t* folder : folders) {
        FreeAppString(&g_app.menuFolder);
        g_app.menuFolder = DuplicateString(folder);
        g_app.hMenu = BuildMenu();
        ASSERT_NE(g_app.hMenu, nullptr);
        ASSERT_EQ(GetMenuItemCount(g_app.hMenu), 3);
        EXPECT_EQ(Item(g_app.hMenu, 0).text, u"(Empty)");
        EXPECT_EQ(Item(g_app.hMenu, 0).type, (UINT)MFT_STRING);
        EXPECT_EQ(Item(g_app.hMenu, 0).state, (UINT)MF_GRAYED);
        EXPECT_EQ(Item(g_app.hMenu, 1).type, (UINT)MFT_SEPARATOR);
        ExpectFixedSubmenu(GetSubMenu(g_app.hMenu, 2));
        FreeMenu();
    }
}

TEST_F(LauncherTest, NoTreeAtAllStillGivesAMenuWithTheFixedCommands) {
    // As after a failed allocation of the root listing: nothing is read from it.
    g_app.menuTree = nullptr;
    HMENU menu = BuildMenuFromTree();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(Item(menu, 0).text, u"(Empty)");
    DestroyMenu(menu);
}

TEST_F(LauncherTest, RebuildingFromTheSameTreeKeepsTheIdentifiersAndDoesNotRescan) {
    WriteHostFile("Menu/x.txt", "x");
    WriteHostFile("Menu/y.txt", "y");
    g_app.menuFolder = DuplicateString(u"\\Menu");
    HMENU first = BuildMenu();
    MenuListing* tree = g_app.menuTree;
    WriteHostFile("Menu/new.txt", "n");  // not seen until a rescan
    HMENU second = BuildMenuFromTree();
    EXPECT_EQ(g_app.menuTree, tree);
    ASSERT_EQ(GetMenuItemCount(second), GetMenuItemCount(first));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(GetMenuItemID(second, i), GetMenuItemID(first, i));
    EXPECT_EQ(GetMenuItemID(first, 0) + GetMenuItemID(first, 1), 2u * IDM_FIRSTITEM + 1);
    DestroyMenu(first);
    DestroyMenu(second);
}

