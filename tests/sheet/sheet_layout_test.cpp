// Where the sheet and its pages lie: the full screen below the taskbar and
// above a menu bar, or the size of the largest page; pages as children in the
// page area; a modeless sheet.
#include "sheet_fixture.h"

namespace {

class SheetLayout : public SheetTest {
protected:
    PageScript general{"General"}, about{"About"};
};

struct Seen {
    RECT sheet = {0, 0, 0, 0};
    RECT page = {0, 0, 0, 0};  // in the sheet's client coordinates
    RECT client = {0, 0, 0, 0};
    LONG_PTR pageStyle = 0;
    HWND pageParent = nullptr;
    HWND sheetWindow = nullptr;
    HWND pageWindow = nullptr;
};

Seen Look() {
    Seen seen;
    HWND sheet = SheetTest::Sheet();
    seen.sheetWindow = sheet;
    GetWindowRect(sheet, &seen.sheet);
    GetClientRect(sheet, &seen.client);
    seen.pageWindow = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    GetWindowRect(seen.pageWindow, &seen.page);
    POINT topLeft = {seen.page.left, seen.page.top}, bottomRight = {seen.page.right, seen.page.bottom};
    ScreenToClient(sheet, &topLeft);
    ScreenToClient(sheet, &bottomRight);
    seen.page = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    seen.pageStyle = GetWindowLongW(seen.pageWindow, GWL_STYLE);
    seen.pageParent = GetParent(seen.pageWindow);
    return seen;
}

TEST_F(SheetLayout, AMaximizedSheetFillsTheScreenBelowTheTaskbar) {
    Seen seen;
    INT_PTR result = RunSheet({MakePage(106, &general), MakePage(104, &about)}, {[&] {
        seen = Look();
        Tap(CloseButton());
    }}, PSH_USECALLBACK | PSH_MAXIMIZE);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen.sheet.left, 0);
    EXPECT_EQ(seen.sheet.top, 26);
    EXPECT_EQ(seen.sheet.right, 240);
    EXPECT_EQ(seen.sheet.bottom, 320);
    // The page: a child dialog without a frame of its own, between the title
    // row and the tabs, as wide as the sheet.
    EXPECT_EQ(seen.pageParent, seen.sheetWindow);
    EXPECT_TRUE(seen.pageStyle & WS_CHILD);
    EXPECT_FALSE(seen.pageStyle & WS_POPUP);
    EXPECT_NE(seen.pageStyle & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(seen.pageStyle & WS_VISIBLE);
    EXPECT_EQ(seen.page.left, 0);
    EXPECT_EQ(seen.page.right, seen.client.right);
    EXPECT_GE(seen.page.top, 20);
    EXPECT_LE(seen.page.bottom, seen.client.bottom - 18);
    EXPECT_FALSE(IsWindow(seen.pageWindow));  // gone with the sheet
}

TEST_F(SheetLayout, AMaximizedSheetEndsAboveTheMenuBarItsProgramMakes) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"menu_worker";
    RegisterClassW(&wc);
    onCallback = [](HWND sheet, UINT message, LPARAM) {
        if (message == PSCB_INITIALIZED) {
            CreateWindowExW(0, u"menu_worker", u"", WS_POPUP | WS_VISIBLE, 0, 294, 240, 26, sheet, nullptr, nullptr,
                            nullptr);
        }
        return message == PSCB_GETVERSION ? COMCTL32_VERSION : 0;
    };
    Seen seen;
    RunSheet({MakePage(106, &general)}, {[&] {
        seen = Look();
        Tap(CloseButton());
    }}, PSH_USECALLBACK | PSH_MAXIMIZE);
    EXPECT_EQ(seen.sheet.top, 26);
    EXPECT_EQ(seen.sheet.bottom, 294);
    EXPECT_EQ(FindWindowW(u"menu_worker", nullptr), nullptr);  // owned by the sheet, gone with it
}

TEST_F(SheetLayout, OtherwiseTheSheetTakesTheSizeOfItsLargestPage) {
    std::vector<uint32_t> small = MemoryTemplate(u"Small", 1, 60, 40);
    std::vector<uint32_t> large = MemoryTemplate(u"Large", 2, 120, 100);
    PageScript smallScript{"Small"}, largeScript{"Large"};
    Seen seen;
    RECT largeUnits = {0, 0, 120, 100};
    RunSheet({MakePage(0, &smallScript, 0, reinterpret_cast<const DLGTEMPLATE*>(small.data())),
              MakePage(0, &largeScript, 0, reinterpret_cast<const DLGTEMPLATE*>(large.data()))},
             {[&] {
                 seen = Look();
                 MapDialogRect(seen.pageWindow, &largeUnits);
                 Tap(OkButton());
             }});
    EXPECT_EQ(seen.client.right, largeUnits.right);
    EXPECT_EQ(seen.page.bottom - seen.page.top, largeUnits.bottom);
    // Within the screen, below the taskbar.
    EXPECT_GE(seen.sheet.top, 26);
    EXPECT_LE(seen.sheet.bottom, 320);
    EXPECT_GE(seen.sheet.left, 0);
    EXPECT_LE(seen.sheet.right, 240);
}

TEST_F(SheetLayout, AModelessSheetReturnsItsWindowAndEndsWithOk) {
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_MODELESS;
    header.hwndParent = parent_;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = MAKEINTRESOURCEW(122);
    HPROPSHEETPAGE page = MakePage(106, &general);
    header.nPages = 1;
    header.phpage = &page;
    HWND sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet, Sheet());
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_TRUE(IsWindowEnabled(parent_));  // a modeless sheet leaves its parent alone
    SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(Events(), "General:INIT General:SETACTIVE General:KILLACTIVE General:APPLY");
    EXPECT_FALSE(DestroyPropertySheetPage(page));  // destroyed with the sheet
}

}  // namespace
