// The start button: WIS Bar detection, the choice and loading of its
// picture, its place on the taskbar, and a tap asking for the menu.
#include <gtest/gtest.h>

#include <string>

#include "launcher_fixture.h"
#include "launcher_ids.h"
#include "startbutton.h"

namespace {

HWND MakeChild(HWND parent, LPCWSTR className) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 26, parent, nullptr, nullptr,
                           nullptr);
}

HWND MakeStartButton() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = StartButtonWndProc;
    wc.lpszClassName = u"Orbilo Start Button";
    RegisterClassW(&wc);
    g_app.hwndStartButton = CreateWindowExW(WS_EX_TOPMOST, u"Orbilo Start Button", u"Orbilo", WS_CHILD, 0, 0, 10,
                                            10, g_app.hwndTaskbar, nullptr, nullptr, nullptr);
    return g_app.hwndStartButton;
}

RECT RectInTaskbar(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT origin = {0, 0};
    ClientToScreen(g_app.hwndTaskbar, &origin);
    return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

void WriteWisBarSettings(DWORD displayItems, LPCWSTR logo, LPCWSTR image) {
    SetRegDword(HKEY_CURRENT_USER, WisBarKey, u"DisplayItems", displayItems);
    if (logo) SetRegString(HKEY_CURRENT_USER, WisBarKey, u"LogoImage", logo);
    if (image) SetRegString(HKEY_CURRENT_USER, WisBarKey, u"ImageFile", image);
}

}  // namespace

// Class names of one process match without regard to case, so the names
// that differ only in case are tried in a test of their own.
TEST_F(LauncherTest, ClassNamesThatOnlyResembleWisBarsDoNotCount) {
    EXPECT_FALSE(FindWisBar());  // no taskbar
    HWND taskbar = MakeTaskbar();
    EXPECT_FALSE(FindWisBar());
    const char16_t* names[] = {u"WisBarClassic", u"wisbarclass", u"WisBarClas"};
    for (const char16_t* name : names) {
        HWND child = MakeChild(taskbar, name);
        ASSERT_NE(child, nullptr);
        EXPECT_FALSE(FindWisBar());
        DestroyWindow(child);
    }
}

TEST_F(LauncherTest, WisBarIsADirectChildOfTheTaskbarWithExactlyThatClass) {
    HWND taskbar = MakeTaskbar();
    MakeChild(taskbar, u"Other");
    HWND wisBar = MakeChild(taskbar, u"WisBarClass");
    EXPECT_TRUE(FindWisBar());
    DestroyWindow(wisBar);
    EXPECT_FALSE(FindWisBar());
    // A grandchild does not count.
    HWND holder = MakeChild(taskbar, u"Holder");
    MakeChild(holder, u"WisBarClass");
    EXPECT_FALSE(FindWisBar());
}

TEST_F(LauncherTest, LoadBmpFileRefusesWhatIsNoCompleteBitmapHeader) {
    std::string good = MakeBmp(20, 21, 0xFF0000);
    WriteHostFile("b/good.bmp", good);
    WriteHostFile("b/topdown.bmp", MakeBmp(5, -6, 0x00FF00));
    WriteHostFile("b/short.bmp", good.substr(0, 30));  // "BM" but shorter than both headers
    WriteHostFile("b/nobm.bmp", "XM" + good.substr(2));
    WriteHostFile("b/damaged.bmp", good.substr(0, 54) + "rest");
    struct Case {
        LPCWSTR path;
        bool loads;
        INT width, height;  // -1: left untouched
    } cases[] = {
        {u"\\b\\good.bmp", true, 20, 21},     {u"\\b\\topdown.bmp", true, 5, -6},
        {u"\\b\\short.bmp", false, -1, -1},   {u"\\b\\nobm.bmp", false, -1, -1},
        {u"\\b\\missing.bmp", false, -1, -1}, {u"\\b\\damaged.bmp", false, 20, 21},  // sizes as stored
    };
    for (const Case& c : cases) {
        INT width = -1, height = -1;
        HBITMAP bitmap = LoadBmpFile(c.path, &width, &height);
        EXPECT_EQ(bitmap != nullptr, c.loads);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        if (bitmap) DeleteObject(bitmap);
    }
    HBITMAP bitmap = LoadBmpFile(u"\\b\\good.bmp", nullptr, nullptr);
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
}

TEST_F(LauncherTest, TheDefaultPictureIs25By26OnAPocketPCAnd23Elsewhere) {
    HBITMAP bitmap = ChooseStartButtonBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(g_app.cxStartButton, 25);
    EXPECT_EQ(g_app.cyStartButton, 26);
    BITMAP info;
    GetObjectW(bitmap, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 25);
    EXPECT_EQ(info.bmHeight, 26);
    DeleteObject(bitmap);
    SetRegString(HKEY_LOCAL_MACHINE, u"System\\Platform", u"Type", u"Palm PC2");
    bitmap = ChooseStartButtonBitmap();
    EXPECT_EQ(g_app.cxStartButton, 23);
    DeleteObject(bitmap);
}

TEST_F(LauncherTest, TheWisBarLogoWinsAndABrokenLogoFallsBackToTheDefaultPicture) {
    WriteHostFile("p/logo.bmp", MakeBmp(30, 20, 0x0000FF));
    WriteHostFile("p/external.bmp", MakeBmp(40, 24, 0xFF00FF));
    WriteHostFile("p/broken.bmp", "not a bitmap");
    g_app.startButtonBitmap = DuplicateString(u"\\p\\external.bmp");
    struct Case {
        bool wisBar;
        LPCWSTR logo;
        INT width;
    } cases[] = {
        {false, u"\\p\\logo.bmp", 40},   // without WIS Bar its values are not read
        {true, u"\\p\\logo.bmp", 30},    // the logo, even with an external bitmap
        {true, u"\\p\\broken.bmp", 25},  // a logo that fails gives the default, not the external one
    };
    for (const Case& c : cases) {
        WriteWisBarSettings(2, c.logo, nullptr);
        g_app.flags = c.wisBar ? (DWORD)wisBarPresent : 0u;
        HBITMAP bitmap = ChooseStartButtonBitmap();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(g_app.cxStartButton, c.width);
        EXPECT_EQ(g_app.hbmWisBackground, nullptr);
        DeleteObject(bitmap);
    }
}

TEST_F(LauncherTest, ALogoPathOfAFullBufferWithoutTerminatorIsNotCutToAnotherFile) {
    // A logo whose path has 259 characters, and a stored value of those and
    // one more, without a terminator: cut to fit, it would name that logo.
    std::string dirs = "p/" + std::string(100, 'a') + "/" + std::string(100, 'b') + "/";
    std::string name = std::string(259 - 1 - dirs.size() - 4, 'c') + ".bmp";
    WriteHostFile(dirs + name, MakeBmp(30, 20, 0x0000FF));
    std::u16string cut;
    for (char c : "\\" + dirs + name) cut += char16_t(c == '/' ? '\\' : c);
    ASSERT_EQ(cut.size(), 259u);
    std::u16string stored = cut + u"x";
    SetRegDword(HKEY_CURRENT_USER, WisBarKey, u"DisplayItems", 2);
    SetRegValue(HKEY_CURRENT_USER, WisBarKey, u"LogoImage", stored.data(), 520, REG_SZ);
    g_app.flags = wisBarPresent;
    HBITMAP bitmap = ChooseStartButtonBitmap();
    EXPECT_EQ(g_app.cxStartButton, 25);  // the default picture, not the 30-wide logo
    DeleteObject(bitmap);
    SetRegString(HKEY_CURRENT_USER, WisBarKey, u"LogoImage", cut.c_str());
    bitmap = ChooseStartButtonBitmap();
    EXPECT_EQ(g_app.cxStartButton, 30);  // the same logo named whole
    DeleteObject(bitmap);
}

TEST_F(LauncherTest, AHiddenWisBarLogoBringsTheWarningAndTheBackgroundIsLoaded) {
    WriteHostFile("p/bg.bmp", MakeBmp(240, 26, 0x00FF00));
    WriteWisBarSettings(1, nullptr, u"\\p\\bg.bmp");
    g_app.flags = wisBarPresent;
    std::u16string warning;
    Soon([&] { warning = ReadAndCloseBox(u"Orbilo"); });
    HBITMAP bitmap = ChooseStartButtonBitmap();
    EXPECT_EQ(warning,
              u"WIS Bar Logo should be displayed to raise Orbilo.  Orbilo will use its own Logo instead.");
    EXPECT_NE(bitmap, nullptr);
    EXPECT_EQ(g_app.cxStartButton, 25);
    EXPECT_NE(g_app.hbmWisBackground, nullptr);
    DeleteObject(bitmap);
    FreeStartButtonBitmaps();
    EXPECT_EQ(g_app.hbmWisBackground, nullptr);
}

TEST_F(LauncherTest, TheButtonSitsAtTheLeftAndIsCentredInTheBarOnlyWithWisBar) {
    MakeTaskbar();
    ASSERT_NE(MakeStartButton(), nullptr);
    struct Case {
        int height;
        bool wisBar;
        int y;
        bool topDown = false;  // stored with its height negated: the button is as high as the picture
        // The short older header keeps other fields where the longer one
        // has its sizes: the button is still as big as the picture.
        bool coreHeader = false;
    } cases[] = {{20, false, 0}, {20, true, 3}, {21, true, 2}, {26, true, 0}, {30, true, 0}, {30, false, 0},
                 {20, false, 0, true}, {20, true, 3, true}, {26, true, 0, true}, {20, false, 0, false, true},
                 {20, true, 3, false, true}};
    for (const Case& c : cases) {
        std::string name = (c.topDown ? "t" : c.coreHeader ? "c" : "h") + std::to_string(c.height) + ".bmp";
        std::string picture = MakeBmp(18, c.topDown ? -c.height : c.height, 0x808080);
        WriteHostFile("p/" + name, c.coreHeader ? WithCoreHeader(picture) : picture);
        FreeAppString(&g_app.startButtonBitmap);
        std::u16string path = u"\\p\\" + std::u16string(name.begin(), name.end());
        g_app.startButtonBitmap = DuplicateString(path.c_str());
        g_app.flags = c.wisBar ? (DWORD)wisBarPresent : 0u;  // no "DisplayItems": no logo, no warning
        FreeStartButtonBitmaps();
        PlaceStartButton();
        EXPECT_EQ(g_app.yStartButton, c.y) << c.height;
        RECT r = RectInTaskbar(g_app.hwndStartButton);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, c.y);
        EXPECT_EQ(r.right - r.left, 18);
        EXPECT_EQ(r.bottom - r.top, c.height);
        EXPECT_TRUE(IsWindowVisible(g_app.hwndStartButton));
    }
    ParkStartButton();
    RECT parked = RectInTaskbar(g_app.hwndStartButton);
    EXPECT_EQ(parked.left, -30);
    EXPECT_EQ(parked.top, -30);
    EXPECT_EQ(parked.right - parked.left, 10);
    FreeStartButtonBitmaps();
}

TEST_F(LauncherTest, ATapOnTheButtonPostsShowMenuAndCloseDestroysIt) {
    MakeTaskbar();
    HWND button = MakeStartButton();
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, g_app.hwndMain, WMU_SHOWMENU, WMU_SHOWMENU, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(msg.lParam, 0);
    SendMessageW(button, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(button));
    EXPECT_EQ(g_app.hwndStartButton, nullptr);
}

TEST_F(LauncherTest, OverAWisBarBackgroundTheBottomLeftColourOfThePictureIsTransparent) {
    MakeTaskbar();
    HWND button = MakeStartButton();
    WriteHostFile("p/bg.bmp", MakeBmp(240, 26, 0x00FF00));         // green background
    WriteHostFile("p/pic.bmp", MakeBmp(10, 20, 0xFF0000, 0x0000FF));  // red, bottom-left blue
    g_app.flags = wisBarPresent;
    g_app.startButtonBitmap = DuplicateString(u"\\p\\pic.bmp");
    WriteWisBarSettings(1 | 2, nullptr, u"\\p\\bg.bmp");  // logo "shown" but none named
    PlaceStartButton();
    ASSERT_NE(g_app.hbmWisBackground, nullptr);
    UpdateWindow(button);
    HDC dc = GetDC(button);
    EXPECT_EQ(GetPixel(dc, 0, 19), RGB(0, 255, 0));  // the transparent corner shows the background
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
    ReleaseDC(button, dc);
    FreeStartButtonBitmaps();
}
