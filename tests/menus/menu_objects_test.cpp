// Menu objects: items, submenus, state changes, and handles that die with
// their menu.
#include <gtest/gtest.h>

#include <string>

#include "device.h"
#include "device_fixture.h"

using MenuObjectsTest = DeviceTest;

TEST_F(MenuObjectsTest, ItemsKeepTheirOrderKindAndIdentifier) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(menu && sub);
    EXPECT_TRUE(AppendMenuW(menu, MF_STRING, 10, u"ten"));
    EXPECT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenuW(menu, MF_STRING | MF_POPUP, (UINT_PTR)sub, u"sub"));
    EXPECT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 5, u"five"));
    EXPECT_TRUE(InsertMenuW(menu, 10, MF_BYCOMMAND | MF_STRING, 7, u"seven"));  // before the item with id 10
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(GetMenuItemID(menu, 0), 5u);
    EXPECT_EQ(GetMenuItemID(menu, 1), 7u);
    EXPECT_EQ(GetMenuItemID(menu, 2), 10u);
    EXPECT_EQ(GetMenuItemID(menu, 4), (UINT)-1);  // a submenu item has none
    EXPECT_EQ(GetSubMenu(menu, 4), sub);
    EXPECT_EQ(GetSubMenu(menu, 2), nullptr);
    EXPECT_EQ(GetSubMenu(menu, 9), nullptr);
    EXPECT_TRUE(DestroyMenu(menu));
}

// A submenu gives back its spare room when it is put into a menu; one that
// is filled or given a new submenu afterwards keeps every item and text.
TEST_F(MenuObjectsTest, ASubmenuFilledAfterItWasPutIntoItsParentKeepsEveryItem) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    HMENU other = CreatePopupMenu();
    ASSERT_TRUE(menu && sub && other);
    EXPECT_TRUE(AppendMenuW(sub, MF_STRING, 1, u"first"));
    EXPECT_TRUE(AppendMenuW(menu, MF_POPUP, (UINT_PTR)sub, u"sub"));
    for (UINT id = 2; id <= 40; ++id) EXPECT_TRUE(AppendMenuW(sub, MF_STRING, id, id % 2 ? u"odd" : u""));
    EXPECT_TRUE(InsertMenuW(sub, 0, MF_BYPOSITION | MF_POPUP, (UINT_PTR)other, u"other"));
    EXPECT_TRUE(AppendMenuW(menu, MF_POPUP, (UINT_PTR)other, u"again"));  // a second parent
    ASSERT_EQ(GetMenuItemCount(sub), 41);
    EXPECT_EQ(GetSubMenu(sub, 0), other);
    WCHAR text[8];
    EXPECT_EQ(GetMenuStringW(sub, 1, text, 8, MF_BYCOMMAND), 5);
    EXPECT_EQ(std::u16string(text), u"first");
    for (UINT id = 2; id <= 40; ++id) {
        EXPECT_EQ(GetMenuItemID(sub, int(id)), id);
        EXPECT_EQ(GetMenuStringW(sub, id, text, 8, MF_BYCOMMAND), id % 2 ? 3 : 0);
    }
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(other));
}

TEST_F(MenuObjectsTest, DestroyingAMenuDestroysItsSubmenusAndKillsTheHandles) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    HMENU subsub = CreatePopupMenu();
    AppendMenuW(sub, MF_POPUP, (UINT_PTR)subsub, u"deeper");
    AppendMenuW(menu, MF_POPUP, (UINT_PTR)sub, u"sub");
    ASSERT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(IsMenu(subsub));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 1, u"x"));
    // A new menu never takes the handle of a destroyed one.
    HMENU next = CreatePopupMenu();
    EXPECT_NE(next, menu);
    EXPECT_NE(next, sub);
    DestroyMenu(next);
}

TEST_F(MenuObjectsTest, ASubmenuThatWouldContainItsParentIsRefused) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, (UINT_PTR)sub, u"sub"));
    EXPECT_FALSE(AppendMenuW(sub, MF_POPUP, (UINT_PTR)menu, u"loop"));
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, (UINT_PTR)menu, u"self"));
    HMENU dead = CreatePopupMenu();
    DestroyMenu(dead);
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, (UINT_PTR)dead, u"dead"));
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    DestroyMenu(menu);
}

TEST_F(MenuObjectsTest, EnableAndCheckReturnThePreviousState) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"one");
    AppendMenuW(sub, MF_STRING | MF_GRAYED, 2, u"two");
    AppendMenuW(menu, MF_POPUP, (UINT_PTR)sub, u"sub");
    EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYCOMMAND | MF_GRAYED), (DWORD)MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYCOMMAND | MF_ENABLED), (DWORD)MF_GRAYED);
    // By command the submenus are searched too.
    EXPECT_EQ(EnableMenuItem(menu, 2, MF_BYCOMMAND | MF_ENABLED), (DWORD)MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(menu, 0, MF_BYPOSITION | MF_CHECKED), (DWORD)MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 0, MF_BYPOSITION | MF_UNCHECKED), (DWORD)MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND), (DWORD)-1);
    EXPECT_EQ(EnableMenuItem(menu, 7, MF_BYPOSITION), (DWORD)-1);
    DestroyMenu(menu);
}
