// SHCreateMenuBar: an empty bar along the foot of the screen that lives and
// dies with its owner.
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace {

using MenuBarTest = FileDialogTest;

SHMENUBARINFO BarFor(HWND owner, DWORD flags) {
    SHMENUBARINFO info = {};
    info.cbSize = SHMENUBARINFO_DEVICE_SIZE;
    info.hwndParent = owner;
    info.dwFlags = flags;
    return info;
}

std::u16string ClassOf(HWND hwnd) {
    WCHAR name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

TEST_F(MenuBarTest, AnEmptyBarLiesAlongTheFootOfTheScreenAndGoesWithItsOwner) {
    SHMENUBARINFO info = BarFor(owner_, SHCMBF_EMPTYBAR);
    ASSERT_TRUE(SHCreateMenuBar(&info));
    HWND bar = info.hwndMB;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ClassOf(bar), u"menu_worker");
    EXPECT_EQ(FindWindowW(u"menu_worker", nullptr), bar);
    EXPECT_EQ(GetWindow(bar, GW_OWNER), owner_);
    EXPECT_TRUE(IsWindowVisible(bar));
    RECT rect;
    GetWindowRect(bar, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 320 - 26);
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 320);
    // Above its owner: what shows at the foot of the screen is the bar.
    POINT foot = {120, 310};
    EXPECT_EQ(WindowFromPoint(foot), bar);

    // It stays above its owner when the owner comes to the front again.
    SetWindowPos(owner_, nullptr, 0, 26, 240, 320 - 26, SWP_NOZORDER);
    SetForegroundWindow(owner_);
    EXPECT_EQ(WindowFromPoint(foot), bar);

    ASSERT_TRUE(DestroyWindow(owner_));
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(FindWindowW(u"menu_worker", nullptr), nullptr);
}

// A topmost owner (a maximized sheet is one) keeps its bar in sight: the bar
// is topmost with it instead of lost behind it.
TEST_F(MenuBarTest, ABarOfATopmostOwnerIsTopmostToo) {
    HWND owner = CreateWindowExW(WS_EX_TOPMOST, ClassOf(owner_).c_str(), u"topmost", WS_POPUP | WS_VISIBLE, 0, 26,
                                 240, 320 - 26, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    SHMENUBARINFO info = BarFor(owner, SHCMBF_EMPTYBAR);
    ASSERT_TRUE(SHCreateMenuBar(&info));
    EXPECT_TRUE(GetWindowLongW(info.hwndMB, GWL_EXSTYLE) & WS_EX_TOPMOST);
    POINT foot = {120, 310};
    EXPECT_EQ(WindowFromPoint(foot), info.hwndMB);
    DestroyWindow(owner);
}

TEST_F(MenuBarTest, HiddenBarsAndBothRecordSizes) {
    SHMENUBARINFO info = BarFor(owner_, SHCMBF_EMPTYBAR | SHCMBF_HIDDEN);
    info.cbSize = sizeof(SHMENUBARINFO);
    ASSERT_TRUE(SHCreateMenuBar(&info));
    ASSERT_NE(info.hwndMB, nullptr);
    EXPECT_FALSE(IsWindowVisible(info.hwndMB));
}

TEST_F(MenuBarTest, BarsItCannotMakeFailWithoutAWindow) {
    struct Case {
        const char* what;
        DWORD size;
        bool owner;
        DWORD flags;
    } cases[] = {
        {"a bar from a toolbar resource", SHMENUBARINFO_DEVICE_SIZE, true, 0},
        {"a wrong record size", 20, true, SHCMBF_EMPTYBAR},
        {"no owner", SHMENUBARINFO_DEVICE_SIZE, false, SHCMBF_EMPTYBAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHMENUBARINFO info = BarFor(c.owner ? owner_ : nullptr, c.flags);
        info.cbSize = c.size;
        info.nToolBarId = 100;
        info.hwndMB = HWND(1);
        EXPECT_FALSE(SHCreateMenuBar(&info));
        if (c.size == SHMENUBARINFO_DEVICE_SIZE) {
            EXPECT_EQ(info.hwndMB, nullptr);
        }
        EXPECT_EQ(FindWindowW(u"menu_worker", nullptr), nullptr);
    }
}

TEST_F(MenuBarTest, IsAnExportOfTheBuiltInShellLibrary) {
    HMODULE aygshell = LoadLibraryW(u"aygshell.dll");
    ASSERT_NE(aygshell, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddressW(aygshell, u"SHCreateMenuBar")),
              reinterpret_cast<void*>(&SHCreateMenuBar));
    FreeLibrary(aygshell);
}

}  // namespace
