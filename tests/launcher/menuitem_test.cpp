// Measuring and drawing of the owner-drawn items with the real menu font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher_fixture.h"
#include "menufont.h"
#include "menuitem.h"
#include "menutree.h"

namespace {

SIZE MeasureText(LPCWSTR text) {
    HDC dc = GetDC(g_app.hwndMain);
    HGDIOBJ previous = SelectObject(dc, g_app.hMenuFont);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, previous);
    ReleaseDC(g_app.hwndMain, dc);
    return size;
}

MenuEntry MakeEntry(LPWSTR name, DWORD flags) {
    MenuEntry entry = {};
    entry.flags = flags;
    entry.displayName = name;
    entry.fileName = name;
    entry.iconIndex = 0;
    return entry;
}

}  // namespace

TEST_F(LauncherTest, ItemSizeIsIconPlusTextPlusMarginsAndFoldersHaveRoomForTheArrow) {
    CreateMenuFont();
    WCHAR name[] = u"Notes";
    SIZE text = MeasureText(name);
    ASSERT_GT(text.cx, 0);
    struct Case {
        DWORD flags;
        int cxIcon, cyIcon;
        UINT width, height;
    } cases[] = {
        {0, 16, 16, UINT(16 + text.cx + 6), UINT((text.cy > 16 ? text.cy : 16) + 2)},
        {MEF_FOLDER, 16, 16, UINT(16 + text.cx + 6 + 8), UINT((text.cy > 16 ? text.cy : 16) + 2)},
        {0, 16, 40, UINT(16 + text.cx + 6), 42u},  // a tall icon decides the height
    };
    for (const Case& c : cases) {
        g_app.cxIcon = c.cxIcon;
        g_app.cyIcon = c.cyIcon;
        MenuEntry entry = MakeEntry(name, c.flags);
        MEASUREITEMSTRUCT measure = {ODT_MENU, 0, 1, 0, 0, (ULONG_PTR)&entry};
        EXPECT_TRUE(MeasureMenuItem(g_app.hwndMain, &measure));
        EXPECT_EQ(measure.itemWidth, c.width);
        EXPECT_EQ(measure.itemHeight, c.height);
    }
    DeleteMenuFont();
}

TEST_F(LauncherTest, DrawingFillsWithTheContextsColourAndPutsTheTextRightOfTheIcon) {
    CreateMenuFont();
    WCHAR name[] = u"Notes";
    MenuEntry entry = MakeEntry(name, 0);
    HDC screen = GetDC(g_app.hwndMain);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 20);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const COLORREF background = RGB(10, 36, 106), textColor = RGB(255, 255, 255);  // a selected item
    SetBkColor(dc, background);
    SetTextColor(dc, textColor);
    SetBkMode(dc, TRANSPARENT);
    DRAWITEMSTRUCT draw = {ODT_MENU, 0, 1, ODA_DRAWENTIRE, ODS_SELECTED, nullptr, dc, {0, 0, 120, 20}, (ULONG_PTR)&entry};
    EXPECT_TRUE(DrawMenuItem(&draw));
    EXPECT_EQ(GetPixel(dc, 0, 0), background);
    EXPECT_EQ(GetPixel(dc, 119, 19), background);
    EXPECT_EQ(GetPixel(dc, 1, 10), background);  // left of the icon at x = 3
    int textPixels = 0, textLeft = 120;
    for (int x = 0; x < 120; ++x) {
        for (int y = 0; y < 20; ++y) {
            // The text, anti-aliased, in near-white right of the icon.
            COLORREF c = GetPixel(dc, x, y);
            bool bright = GetRValue(c) > 0xB0 && GetGValue(c) > 0xB0 && GetBValue(c) > 0xB0;
            if (x >= 3 + g_app.cxIcon && bright) {
                ++textPixels;
                if (x < textLeft) textLeft = x;
            }
        }
    }
    EXPECT_GT(textPixels, 10);
    EXPECT_GE(textLeft, g_app.cxIcon + 6);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(g_app.hwndMain, screen);
    DeleteMenuFont();
}

TEST_F(LauncherTest, TheIconIsDrawnThreeRightOfAndOneBelowTheItemsCorner) {
    // An image list of one opaque red 16 x 16 image stands in for the
    // system's, so that every pixel of the icon shows.
    HDC screen = GetDC(g_app.hwndMain);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP red = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ previous = SelectObject(dc, red);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    RECT all = {0, 0, 16, 16};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, previous);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    ASSERT_EQ(ImageList_Add(list, red, nullptr), 0);
    HIMAGELIST system = g_app.hSysImageList;
    g_app.hSysImageList = list;
    g_app.cxIcon = g_app.cyIcon = 16;

    CreateMenuFont();
    WCHAR name[] = u"";  // no text: only the icon differs from the fill
    MenuEntry entry = MakeEntry(name, 0);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 20);
    previous = SelectObject(dc, bitmap);
    SetBkColor(dc, RGB(0, 0, 255));
    DRAWITEMSTRUCT draw = {ODT_MENU, 0, 1, ODA_DRAWENTIRE, 0, nullptr, dc, {0, 0, 40, 20}, (ULONG_PTR)&entry};
    EXPECT_TRUE(DrawMenuItem(&draw));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            bool icon = x >= 3 && x < 19 && y >= 1 && y < 17;
            EXPECT_EQ(GetPixel(dc, x, y), icon ? RGB(255, 0, 0) : RGB(0, 0, 255)) << x << "," << y;
        }
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteObject(red);
    DeleteDC(dc);
    ReleaseDC(g_app.hwndMain, screen);
    DeleteMenuFont();
    g_app.hSysImageList = system;
    ImageList_Destroy(list);
}

namespace {

// The pixels of a 160 x 20 item, drawn either by the launcher or straight
// with DrawTextW and the given format where the launcher puts its text.
std::vector<COLORREF> RenderItem(LPWSTR name, int width, bool byLauncher, UINT format) {
    HDC screen = GetDC(g_app.hwndMain);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 20);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT all = {0, 0, 160, 20};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    MenuEntry entry = MakeEntry(name, 0);
    if (byLauncher) {
        DRAWITEMSTRUCT draw = {ODT_MENU, 0, 1, ODA_DRAWENTIRE, 0, nullptr, dc, {0, 0, width, 20}, (ULONG_PTR)&entry};
        DrawMenuItem(&draw);
    } else {
        ImageList_Draw(g_app.hSysImageList, 0, dc, 3, 1, ILD_TRANSPARENT);
        HGDIOBJ previousFont = SelectObject(dc, g_app.hMenuFont);
        RECT text = {g_app.cxIcon + 6, 1, width, 19};
        DrawTextW(dc, name, -1, &text, DT_SINGLELINE | DT_VCENTER | format);
        SelectObject(dc, previousFont);
    }
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 160; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(g_app.hwndMain, screen);
    return pixels;
}

}  // namespace

TEST_F(LauncherTest, NamesShowAsWrittenAndTooLongOnesEndInAnEllipsis) {
    CreateMenuFont();
    struct Case {
        const char16_t* name;
        int width;
        UINT expected;  // DrawTextW format that shows what the item must
        UINT wrong;     // and one that shows what it must not
    } cases[] = {
        {u"Tom & Jerry", 160, DT_NOPREFIX, 0},  // not "Tom Jerry" with J underlined
        {u"&Notes", 160, DT_NOPREFIX, 0},
        {u"R&&D plans", 160, DT_NOPREFIX, 0},
        {u"A name far too long for the narrow menu of a handheld", 120, DT_NOPREFIX | DT_END_ELLIPSIS, DT_NOPREFIX},
        {u"Salt & pepper and a long tail after it", 100, DT_NOPREFIX | DT_END_ELLIPSIS, DT_END_ELLIPSIS},
    };
    for (const Case& c : cases) {
        std::u16string copy(c.name);
        SCOPED_TRACE(std::string(copy.begin(), copy.end()));
        std::vector<COLORREF> item = RenderItem(copy.data(), c.width, true, 0);
        std::vector<COLORREF> expected = RenderItem(copy.data(), c.width, false, c.expected);
        std::vector<COLORREF> wrong = RenderItem(copy.data(), c.width, false, c.wrong);
        ASSERT_NE(expected, wrong);  // the case tells the two apart
        EXPECT_EQ(item, expected);
    }
    DeleteMenuFont();
}
