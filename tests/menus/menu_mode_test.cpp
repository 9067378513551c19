// TrackPopupMenuEx through the public API alone: the owner hears when the
// menu waits for input and can end it from there, an empty menu is refused
// with an error, and menus cannot be joined into a cycle or nested without
// end.
#include <gtest/gtest.h>

#include <vector>

#include "menu_fixture.h"

namespace {

// What the owner does when the menu goes idle.
enum IdleAction { kCancelOwner, kCancelMenu, kEndMenu, kNothing };

struct IdleRecord {
    IdleAction action = kNothing;
    int idles = 0;
    WPARAM kind = 0xFFFF;
    HWND menuWindow = nullptr;
    bool menuWindowShown = false;
    WCHAR menuClass[16] = {};
};
IdleRecord idle;

void RecordIdle(HWND owner, WPARAM wParam, LPARAM lParam) {
    ++idle.idles;
    idle.kind = wParam;
    idle.menuWindow = (HWND)lParam;
    idle.menuWindowShown = IsWindowVisible(idle.menuWindow) != FALSE;
    GetClassNameW(idle.menuWindow, idle.menuClass, 16);
    if (idle.action == kCancelOwner) SendMessageW(owner, WM_CANCELMODE, 0, 0);
    if (idle.action == kCancelMenu) SendMessageW(idle.menuWindow, WM_CANCELMODE, 0, 0);
    if (idle.action == kEndMenu) EndMenu();
}

class MenuModeTest : public PopupMenuTest {
protected:
    void SetUp() override {
        PopupMenuTest::SetUp();
        idle = IdleRecord{};
        onIdle = RecordIdle;
    }
};

HMENU OneItemMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 7, u"Item");
    return menu;
}

}  // namespace

TEST_F(MenuModeTest, AnIdleMenuTellsItsOwnerWhichCanEndItThreeWays) {
    struct Case {
        IdleAction action;
        const char* how;
    };
    const Case cases[] = {
        {kCancelOwner, "WM_CANCELMODE to the owner"},
        {kCancelMenu, "WM_CANCELMODE to the menu window"},
        {kEndMenu, "EndMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        HMENU menu = OneItemMenu();
        idle = IdleRecord{};
        idle.action = c.action;
        // A chosen item would return 7: a 0 means the menu was cancelled.
        EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr), 0);
        EXPECT_GE(idle.idles, 1);
        EXPECT_EQ(idle.kind, (WPARAM)MSGF_MENU);
        EXPECT_TRUE(idle.menuWindowShown);
        EXPECT_EQ(std::u16string(idle.menuClass), u"Menu");
        EXPECT_FALSE(IsWindow(idle.menuWindow));  // the popup is gone
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyMenu(menu);
    }
}

TEST_F(MenuModeTest, CancelModeToAnotherWindowLeavesTheMenuUp) {
    HWND other = CreateWindowExW(0, u"MenuOwner", u"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HMENU menu = OneItemMenu();
    bool fired = false;
    // The other window cancels its own modes only; the menu stays until the
    // timer ends it.
    Soon(
        [&fired] {
            fired = true;
            EndMenu();
        },
        150);
    PostMessageW(other, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr), 0);
    EXPECT_TRUE(fired);
    EXPECT_GE(idle.idles, 1);
    DestroyMenu(menu);
    DestroyWindow(other);
}

TEST_F(MenuModeTest, AnEmptyMenuIsRefusedWithAnError) {
    HMENU empty = CreatePopupMenu();
    for (UINT flags : {0u, (UINT)TPM_RETURNCMD}) {
        SetLastError(0xDEAD);
        EXPECT_EQ(TrackPopupMenuEx(empty, flags, 0, 26, owner_, nullptr), 0);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_MENU_HANDLE);
    }
    EXPECT_EQ(idle.idles, 0);  // no menu went up
    DestroyMenu(empty);
}

TEST_F(MenuModeTest, SubmenusCannotFormACycle) {
    HMENU a = CreatePopupMenu(), b = CreatePopupMenu(), c = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(a, MF_POPUP, (UINT_PTR)b, u"b"));
    ASSERT_TRUE(InsertMenuW(b, 0, MF_BYPOSITION | MF_POPUP, (UINT_PTR)c, u"c"));
    SetLastError(0);
    EXPECT_FALSE(AppendMenuW(c, MF_POPUP, (UINT_PTR)a, u"back to a"));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(InsertMenuW(c, 0, MF_BYPOSITION | MF_POPUP, (UINT_PTR)b, u"back to b"));
    EXPECT_FALSE(AppendMenuW(c, MF_POPUP, (UINT_PTR)c, u"itself"));
    EXPECT_EQ(GetMenuItemCount(c), 0);
    // One menu under two parents is no cycle.
    HMENU d = CreatePopupMenu();
    EXPECT_TRUE(AppendMenuW(a, MF_POPUP, (UINT_PTR)d, u"d"));
    EXPECT_TRUE(AppendMenuW(c, MF_POPUP, (UINT_PTR)d, u"d again"));
    DestroyMenu(a);
}

namespace {

// A chain of popups, each in the one before, grown at the bottom until
// `levels` or a refusal; its top, with its bottom and length.
HMENU ChainDownwards(int levels, HMENU* bottom, int* length) {
    HMENU top = CreatePopupMenu();
    *bottom = top;
    *length = 1;
    while (*length < levels) {
        HMENU next = CreatePopupMenu();
        if (!AppendMenuW(*bottom, MF_POPUP, (UINT_PTR)next, u"next")) {
            DestroyMenu(next);
            break;
        }
        *bottom = next;
        ++*length;
    }
    return top;
}

}  // namespace

// Appending at the bottom of a chain and putting a chain on top of another
// meet the same limit, well above the cascades that programs build.
TEST_F(MenuModeTest, NestingStopsAtASaneDepthHoweverTheChainIsBuilt) {
    const int kTries = 1000;
    HMENU deepest = nullptr;
    int downwards = 0;
    HMENU top = ChainDownwards(kTries, &deepest, &downwards);
    EXPECT_GT(downwards, 66);  // a folder tree as deep as the launcher scans
    EXPECT_LT(downwards, kTries);
    // Upwards: each new popup takes the chain so far.
    HMENU chain = CreatePopupMenu();
    int upwards = 1;
    while (upwards < kTries) {
        HMENU outer = CreatePopupMenu();
        if (!AppendMenuW(outer, MF_POPUP, (UINT_PTR)chain, u"inner")) {
            DestroyMenu(outer);
            break;
        }
        chain = outer;
        ++upwards;
    }
    EXPECT_EQ(upwards, downwards);
    // Two half chains joined in the middle are held to it as well.
    HMENU halfBottom = nullptr, otherBottom = nullptr;
    int halfLength = 0, otherLength = 0;
    HMENU half = ChainDownwards(downwards / 2 + 1, &halfBottom, &halfLength);
    HMENU other = ChainDownwards(downwards / 2 + 1, &otherBottom, &otherLength);
    ASSERT_EQ(halfLength, downwards / 2 + 1);
    ASSERT_EQ(otherLength, downwards / 2 + 1);
    EXPECT_FALSE(AppendMenuW(halfBottom, MF_POPUP, (UINT_PTR)other, u"joined"));
    DestroyMenu(top);
    DestroyMenu(chain);
    DestroyMenu(half);
    DestroyMenu(other);
}
