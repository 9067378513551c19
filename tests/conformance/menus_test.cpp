// Menus as documented: handles, items by position and by command, state
// changes that return the state before, and tracking refused for a bad
// menu or owner.
#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace {

HMENU Stray() { return reinterpret_cast<HMENU>(intptr_t(0x7777)); }

}  // namespace

using MenuConformance = ScreenConformance;

TEST_F(MenuConformance, HandlesAreLiveUntilDestroyed) {
    HMENU menu = CreatePopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(IsMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(menu));
    struct Case {
        const char* what;
        BOOL (*call)(HMENU);
    } cases[] = {
        {"destroy again", [](HMENU m) { return DestroyMenu(m); }},
        {"append", [](HMENU m) { return AppendMenuW(m, MF_STRING, 1, u"x"); }},
        {"insert", [](HMENU m) { return InsertMenuW(m, 0, MF_BYPOSITION | MF_STRING, 1, u"x"); }},
    };
    for (HMENU gone : {menu, Stray()})
        for (const Case& c : cases) {
            auto [ok, error] = Seeded([&] { return c.call(gone); });
            EXPECT_FALSE(ok) << c.what;
            EXPECT_EQ(error, DWORD(ERROR_INVALID_MENU_HANDLE)) << c.what;
        }
    EXPECT_EQ(GetMenuItemCount(Stray()), -1);
    EXPECT_EQ(GetSubMenu(Stray(), 0), nullptr);
    EXPECT_EQ(GetMenuItemID(Stray(), 0), UINT(-1));
}

TEST_F(MenuConformance, ItemsByPositionAndByCommand) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 100, u"First"));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, UINT_PTR(sub), u"More"));
    ASSERT_TRUE(AppendMenuW(sub, MF_STRING, 200, u"Inner"));
    ASSERT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 50, u"Zero"));    // before the first
    ASSERT_TRUE(InsertMenuW(menu, 100, MF_BYCOMMAND | MF_STRING, 75, u"Half"));   // before item 100
    ASSERT_TRUE(InsertMenuW(menu, UINT(-1), MF_BYPOSITION | MF_STRING, 300, u"Last"));  // -1 appends
    const UINT ids[] = {50, 75, 100, 0, UINT(-1), 300};  // a separator has 0, a submenu -1
    ASSERT_EQ(GetMenuItemCount(menu), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GetMenuItemID(menu, i), ids[i]) << i;
    EXPECT_EQ(GetMenuItemID(menu, 6), UINT(-1));
    EXPECT_EQ(GetMenuItemID(menu, -1), UINT(-1));
    EXPECT_EQ(GetSubMenu(menu, 4), sub);
    EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
    // A menu cannot hold itself.
    EXPECT_FALSE(AppendMenuW(sub, MF_POPUP, UINT_PTR(menu), u"Loop"));
    // The submenu goes with the menu.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub));
}

TEST_F(MenuConformance, StateChangesReturnTheStateBefore) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"One");
    AppendMenuW(menu, MF_POPUP, UINT_PTR(sub), u"Sub");
    AppendMenuW(sub, MF_STRING, 2, u"Two");
    struct Case {
        DWORD (*call)(HMENU, UINT, UINT);
        UINT item;
        UINT flags;
        DWORD before;
    } cases[] = {
        {EnableMenuItem, 1, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
        {EnableMenuItem, 1, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED},
        {EnableMenuItem, 0, MF_BYPOSITION | MF_DISABLED, MF_ENABLED},
        {EnableMenuItem, 0, MF_BYPOSITION | MF_ENABLED, MF_DISABLED},
        {EnableMenuItem, 2, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},  // found in the submenu
        {CheckMenuItem, 1, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED},
        {CheckMenuItem, 1, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED},
        {CheckMenuItem, 2, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED},
        {EnableMenuItem, 99, MF_BYCOMMAND | MF_GRAYED, DWORD(-1)},  // no such item
        {CheckMenuItem, 9, MF_BYPOSITION | MF_CHECKED, DWORD(-1)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(menu, c.item, c.flags), c.before) << c.item << " " << c.flags;
    DestroyMenu(menu);
}

TEST_F(MenuConformance, TrackingIsRefusedForABadMenuOrOwner) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"One");
    struct Case {
        HMENU menu;
        HWND owner;
        DWORD error;
    } cases[] = {
        {Stray(), parent_, ERROR_INVALID_MENU_HANDLE},
        {menu, reinterpret_cast<HWND>(intptr_t(0x7ff1)), ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case& c : cases) {
        auto [result, error] = Seeded([&] { return TrackPopupMenuEx(c.menu, TPM_RETURNCMD, 10, 10, c.owner, nullptr); });
        EXPECT_EQ(result, FALSE);
        EXPECT_EQ(error, c.error);
    }
    // Ended at once from inside its loop: no command, and nothing posted.
    SetTimer(parent_, 1, 20, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
        KillTimer(hwnd, id);
        EndMenu();
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 10, parent_, nullptr), 0);
    Drain();
    EXPECT_TRUE(Commands().empty());
    DestroyMenu(menu);
}
