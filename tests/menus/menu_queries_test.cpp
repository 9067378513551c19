// Reading items back through the public queries: type, state, identifier,
// submenu, data and text, by position and by command, and the buffer rules
// of the text.
#include <gtest/gtest.h>

#include <string>

#include "device.h"
#include "device_fixture.h"

using MenuQueriesTest = DeviceTest;

namespace {

MENUITEMINFOW AllOf(LPWSTR buffer = nullptr, UINT size = 0) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_TYPE;
    info.dwTypeData = buffer;
    info.cch = size;
    return info;
}

}  // namespace

TEST_F(MenuQueriesTest, EachKindOfItemReadsBackAsItWasMade) {
    static const WCHAR kData[] = u"data";
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_GRAYED | MF_CHECKED, 10, u"ten"));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_OWNERDRAW, 11, kData));
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_POPUP, (UINT_PTR)sub, u"sub"));
    ASSERT_TRUE(AppendMenuW(sub, MF_STRING, 20, u"twenty"));
    struct Case {
        UINT type;
        UINT state;
        UINT id;
        HMENU submenu;
        ULONG_PTR data;
        const char16_t* text;
    } cases[] = {
        {MFT_STRING, MF_GRAYED | MF_CHECKED, 10, nullptr, 0, u"ten"},
        {MFT_SEPARATOR, 0, 0, nullptr, 0, u""},
        {MFT_OWNERDRAW, 0, 11, nullptr, (ULONG_PTR)kData, u""},
        {MFT_STRING, 0, 0, sub, 0, u"sub"},
    };
    for (UINT i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        WCHAR text[16] = {u'x', 0};
        MENUITEMINFOW info = AllOf(text, 16);
        ASSERT_TRUE(GetMenuItemInfoW(menu, i, TRUE, &info)) << i;
        EXPECT_EQ(info.fType, c.type) << i;
        EXPECT_EQ(info.fState, c.state) << i;
        EXPECT_EQ(info.wID, c.id) << i;
        EXPECT_EQ(info.hSubMenu, c.submenu) << i;
        EXPECT_EQ(info.dwItemData, c.data) << i;
        EXPECT_EQ(info.cch, std::u16string(c.text).size()) << i;
        if (c.type == MFT_STRING) {
            EXPECT_EQ(std::u16string(text), c.text) << i;
        }
        WCHAR byString[16] = {0};
        EXPECT_EQ(GetMenuStringW(menu, i, byString, 16, MF_BYPOSITION), (int)std::u16string(c.text).size()) << i;
        EXPECT_EQ(std::u16string(byString), c.text) << i;
    }
    // By command the submenus are searched too; only the asked members change.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    info.fType = 0x1234;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 20, FALSE, &info));
    EXPECT_EQ(info.wID, 20u);
    EXPECT_EQ(info.fType, 0x1234u);
    WCHAR text[16] = {0};
    EXPECT_EQ(GetMenuStringW(menu, 20, text, 16, MF_BYCOMMAND), 6);
    EXPECT_EQ(std::u16string(text), u"twenty");
    DestroyMenu(menu);
}

TEST_F(MenuQueriesTest, ATextThatDoesNotFitIsCutAndTerminatedAndNoBufferGivesTheLength) {
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 1, u"Settings..."));
    struct Case {
        bool buffer;
        UINT size;
        UINT cch;
        const char16_t* text;
    } cases[] = {
        {true, 64, 11, u"Settings..."}, {true, 12, 11, u"Settings..."}, {true, 11, 10, u"Settings.."},
        {true, 1, 0, u""},              {true, 0, 11, u"untouched"},    {false, 64, 11, nullptr},
    };
    for (const Case& c : cases) {
        WCHAR text[64] = u"untouched";
        MENUITEMINFOW info = AllOf(c.buffer ? text : nullptr, c.size);
        ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &info)) << c.size;
        EXPECT_EQ(info.cch, c.cch) << c.size;
        if (c.text) {
            EXPECT_EQ(std::u16string(text), c.text) << c.size;
        }

        WCHAR other[64] = u"untouched";
        EXPECT_EQ(GetMenuStringW(menu, 1, c.buffer ? other : nullptr, (int)c.size, MF_BYCOMMAND), (int)c.cch)
            << c.size;
        if (c.text) {
            EXPECT_EQ(std::u16string(other), c.text) << c.size;
        }
    }
    DestroyMenu(menu);
}

TEST_F(MenuQueriesTest, AMissingItemAWrongSizeOrADeadMenuFail) {
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 1, u"one"));
    MENUITEMINFOW info = AllOf();
    EXPECT_FALSE(GetMenuItemInfoW(menu, 1, TRUE, &info));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MENU_ITEM_NOT_FOUND);
    EXPECT_FALSE(GetMenuItemInfoW(menu, 2, FALSE, &info));
    info.cbSize = sizeof info - 4;
    EXPECT_FALSE(GetMenuItemInfoW(menu, 0, TRUE, &info));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(GetMenuItemInfoW(menu, 0, TRUE, nullptr));
    WCHAR text[8] = u"keep";
    EXPECT_EQ(GetMenuStringW(menu, 5, text, 8, MF_BYPOSITION), 0);
    EXPECT_EQ(std::u16string(text), u"keep");
    DestroyMenu(menu);
    info = AllOf();
    EXPECT_FALSE(GetMenuItemInfoW(menu, 0, TRUE, &info));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_MENU_HANDLE);
    EXPECT_EQ(GetMenuStringW(menu, 0, text, 8, MF_BYPOSITION), 0);
}
