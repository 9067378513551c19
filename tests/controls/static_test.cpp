// Static controls: text, icons and taps.
#include <fstream>
#include <iterator>
#include <string>

#include "control_fixture.h"
#include "kernel/modules.h"

TEST_F(ControlTest, StaticShowsItsTextAndNotifiesOnlyWithSsNotify) {
    HWND label = MakeControl(u"STATIC", u"Label", SS_LEFT, 30, 10, 10, 100, 20);
    HWND link = MakeControl(u"static", u"Link", SS_NOTIFY, 31, 10, 40, 100, 20);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(link, nullptr);
    Tap(label, 5, 5);
    Tap(link, 5, 5);
    EXPECT_EQ(CountOf(30, STN_CLICKED), 0);
    EXPECT_EQ(CountOf(31, STN_CLICKED), 1);
    EXPECT_EQ(TextOf(label), u"Label");
    EXPECT_EQ(SendMessageW(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(ControlTest, IconStaticDrawsTheIconAtItsTopLeft) {
    static std::string res;
    std::ifstream file(KIVRA_RES_FILE, std::ios::binary);
    res.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    ASSERT_TRUE(SetProgramResources(res.data(), res.size()));
    // As the dialog manager loads a template's icon: size 0, the 32 x 32 image.
    HICON loaded = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(loaded, nullptr);
    SIZE size = {};
    ASSERT_TRUE(GetIconSize(loaded, &size));
    // What the icon looks like over white, for comparison.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    RECT all = {0, 0, size.cx, size.cy};
    FillRect(memory, &all, GetSysColorBrush(COLOR_WINDOW));
    DrawIconEx(memory, 0, 0, loaded, 0, 0, 0, nullptr, DI_NORMAL);

    HWND icon = MakeControl(u"STATIC", u"", SS_ICON, 32, 10, 10, size.cx + 10, size.cy + 10);
    EXPECT_EQ(SendMessageW(icon, STM_SETICON, WPARAM(loaded), 0), 0);
    EXPECT_EQ(HICON(SendMessageW(icon, STM_GETICON, 0, 0)), loaded);
    int different = 0, drawn = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const COLORREF expected = GetPixel(memory, x, y);
            drawn += expected != GetSysColor(COLOR_WINDOW);
            different += PixelOf(icon, x, y) != expected;
        }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(different, 0);
    EXPECT_EQ(CountPixels(icon, RECT{size.cx, 0, size.cx + 10, size.cy + 10}, GetSysColor(COLOR_WINDOW), true), 0);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // STM_SETIMAGE with an icon is the same; it returns the one before.
    EXPECT_EQ(HICON(SendMessageW(icon, STM_SETIMAGE, IMAGE_ICON, 0)), loaded);
    EXPECT_EQ(CountPixels(icon, RECT{0, 0, size.cx, size.cy}, GetSysColor(COLOR_WINDOW), true), 0);
    DestroyIcon(loaded);
}

TEST_F(ControlTest, BitmapStaticDrawsTheBitmap) {
    uint32_t red[4 * 3];
    for (uint32_t& p : red) p = 0x00FF0000;  // BGRA in memory: red
    HBITMAP bitmap = CreateBitmap(4, 3, 1, 32, red);
    ASSERT_NE(bitmap, nullptr);
    HWND picture = MakeControl(u"STATIC", u"", SS_BITMAP, 33, 10, 10, 20, 20);
    SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap));
    EXPECT_EQ(HBITMAP(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)), bitmap);
    EXPECT_EQ(CountPixels(picture, RECT{0, 0, 4, 3}, RGB(255, 0, 0)), 12);
    EXPECT_EQ(PixelOf(picture, 4, 0), GetSysColor(COLOR_WINDOW));
    DestroyWindow(picture);
    DeleteObject(bitmap);
}

TEST_F(ControlTest, BackgroundIsTheParentsBrush) {
    HWND label = MakeControl(u"STATIC", u"", SS_LEFT, 34, 10, 10, 50, 20);
    HWND box = MakeControl(u"BUTTON", u"", BS_AUTOCHECKBOX, 35, 10, 40, 50, 20);
    EXPECT_EQ(PixelOf(label, 40, 10), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelOf(box, 40, 10), GetSysColor(COLOR_WINDOW));
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    ctlColorBrush = yellow;
    for (HWND w : {label, box}) InvalidateRect(w, nullptr, TRUE);
    EXPECT_EQ(PixelOf(label, 40, 10), RGB(255, 255, 0));
    EXPECT_EQ(PixelOf(box, 40, 10), RGB(255, 255, 0));
    ctlColorBrush = nullptr;
    DestroyWindow(label);
    DestroyWindow(box);
    DeleteObject(yellow);
}

TEST_F(ControlTest, TextChangesAndFontsRepaint) {
    HWND label = MakeControl(u"STATIC", u"", SS_LEFT, 36, 10, 10, 100, 30);
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    const RECT all = {0, 0, 100, 30};
    EXPECT_EQ(CountPixels(label, all, white, true), 0);
    SendMessageW(label, WM_SETTEXT, 0, LPARAM(u"Shown"));
    const int small = CountPixels(label, all, white, true);
    EXPECT_GT(small, 0);
    // The system font by default; a bigger one when given.
    EXPECT_EQ(HGDIOBJ(SendMessageW(label, WM_GETFONT, 0, 0)), GetStockObject(SYSTEM_FONT));
    LOGFONTW lf = {};
    lf.lfHeight = -20;
    HFONT big = CreateFontIndirectW(&lf);
    SendMessageW(label, WM_SETFONT, WPARAM(big), TRUE);
    EXPECT_EQ(HFONT(SendMessageW(label, WM_GETFONT, 0, 0)), big);
    EXPECT_GT(CountPixels(label, all, white, true), small);
    DestroyWindow(label);
    DeleteObject(big);
}

TEST_F(ControlTest, AmpersandsMarkUnlessNoPrefix) {
    // "&&" with marks shows one '&', as "&" does without them.
    HWND marked = MakeControl(u"STATIC", u"a&&b", SS_LEFT, 37, 10, 10, 100, 20);
    HWND plain = MakeControl(u"STATIC", u"a&b", SS_LEFT | SS_NOPREFIX, 38, 10, 40, 100, 20);
    HWND doubled = MakeControl(u"STATIC", u"a&&b", SS_LEFT | SS_NOPREFIX, 39, 10, 70, 100, 20);
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    const RECT all = {0, 0, 100, 20};
    EXPECT_EQ(CountPixels(marked, all, white, true), CountPixels(plain, all, white, true));
    EXPECT_GT(CountPixels(doubled, all, white, true), CountPixels(plain, all, white, true));
}

TEST_F(ControlTest, AlignmentOfStaticAndEditText) {
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    struct Case {
        LPCWSTR className;
        DWORD style;
        int minLeft, maxRight;  // where the ink of a short word may lie in 150 pixels
    } cases[] = {
        {u"STATIC", SS_LEFT, 0, 50},
        {u"STATIC", SS_CENTER, 50, 100},
        {u"STATIC", SS_RIGHT, 100, 150},
        {u"EDIT", ES_LEFT, 0, 50},
        {u"EDIT", ES_CENTER, 50, 100},
        {u"EDIT", ES_RIGHT, 100, 150},
    };
    for (const Case& c : cases) {
        HWND w = MakeControl(c.className, u"word", c.style, 1, 0, 0, 150, 20);
        const RECT ink = InkBox(w, RECT{0, 0, 150, 20}, white);
        EXPECT_GE(ink.left, c.minLeft) << "style " << c.style;
        EXPECT_LE(ink.right, c.maxRight) << "style " << c.style;
        EXPECT_LT(ink.left, ink.right);
        DestroyWindow(w);
    }
}

TEST_F(ControlTest, CentredImageStyleCentresTextInTheHeight) {
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    HWND top = MakeControl(u"STATIC", u"word", SS_LEFT, 1, 0, 0, 100, 60);
    HWND middle = MakeControl(u"STATIC", u"word", SS_LEFT | SS_CENTERIMAGE, 2, 0, 70, 100, 60);
    const RECT high = InkBox(top, RECT{0, 0, 100, 60}, white);
    const RECT centred = InkBox(middle, RECT{0, 0, 100, 60}, white);
    EXPECT_LT(high.top, 8);
    EXPECT_GT(centred.top, 18);
    EXPECT_LT(centred.bottom, 42);
}
