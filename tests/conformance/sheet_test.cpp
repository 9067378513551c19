// Property sheets as a program sees them: a page that refuses OK from
// PSN_APPLY keeps the sheet open, on itself or on the page that was shown.
#include <gtest/gtest.h>

#include <vector>

#include "screen_fixture.h"
#include "template_builder.h"

namespace {

// What each page answers to PSN_APPLY (by its lParam, the page's index), and
// which pages were asked.
LRESULT g_applyAnswer[2] = {PSNRET_NOERROR, PSNRET_NOERROR};
std::vector<int> g_applied;

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongW(page, DWL_USER, reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        return TRUE;
    }
    if (message != WM_NOTIFY) return FALSE;
    const int index = int(GetWindowLongW(page, DWL_USER));
    LRESULT answer = 0;
    if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
        g_applied.push_back(index);
        answer = g_applyAnswer[index];
    }
    SetWindowLongW(page, DWL_MSGRESULT, answer);
    return TRUE;
}

}  // namespace

TEST_F(ScreenConformance, ARefusedApplyKeepsTheSheetOnTheRightPage) {
    TemplateBuilder t(WS_CHILD | DS_SETFONT, 100, 80, u"Page");
    t.Item(0x0081, u"", 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 5, 5, 60, 12);
    const std::vector<uint8_t> bytes = t.Bytes();
    struct Case {
        const char* name;
        int shown;  // the page current when OK is pressed
        LRESULT answers[2];
        bool open;  // after OK
        int current;
        std::vector<int> applied;
    } cases[] = {
        {"both agree", 1, {PSNRET_NOERROR, PSNRET_NOERROR}, false, -1, {0, 1}},
        {"the first refuses", 1, {PSNRET_INVALID, PSNRET_NOERROR}, true, 0, {0}},
        {"the first refuses, no page change", 1, {PSNRET_INVALID_NOCHANGEPAGE, PSNRET_NOERROR}, true, 1, {0}},
        {"the shown one refuses, no page change", 1, {PSNRET_NOERROR, PSNRET_INVALID_NOCHANGEPAGE}, true, 1, {0, 1}},
        {"the other refuses", 0, {PSNRET_NOERROR, PSNRET_INVALID}, true, 1, {0, 1}},
        {"the other refuses, no page change", 0, {PSNRET_NOERROR, PSNRET_INVALID_NOCHANGEPAGE}, true, 0, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HPROPSHEETPAGE pages[2];
        for (int i = 0; i < 2; ++i) {
            PROPSHEETPAGEW page = {};
            page.dwSize = sizeof page;
            page.dwFlags = PSP_DLGINDIRECT;
            page.pResource = reinterpret_cast<const DLGTEMPLATE*>(bytes.data());
            page.pfnDlgProc = PageProc;
            page.lParam = i;
            pages[i] = CreatePropertySheetPageW(&page);
            ASSERT_NE(pages[i], nullptr);
        }
        PROPSHEETHEADERW header = {};
        header.dwSize = sizeof header;
        header.dwFlags = PSH_MODELESS;
        header.hwndParent = parent_;
        header.pszCaption = u"Sheet";
        header.nPages = 2;
        header.phpage = pages;
        HWND sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
        ASSERT_NE(sheet, nullptr);
        // Both pages made, the one to show current.
        HWND made[2] = {};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, WPARAM(i), 0));
            made[i] = HWND(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        }
        ASSERT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, WPARAM(c.shown), 0));
        g_applyAnswer[0] = c.answers[0];
        g_applyAnswer[1] = c.answers[1];
        g_applied.clear();
        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        Drain();
        EXPECT_EQ(IsWindow(sheet) != 0, c.open);
        EXPECT_EQ(g_applied, c.applied);
        if (c.open) {
            EXPECT_EQ(HWND(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)), made[c.current]);
            EXPECT_TRUE(IsWindowVisible(made[c.current]));
            EXPECT_FALSE(IsWindowVisible(made[1 - c.current]));
            g_applyAnswer[0] = g_applyAnswer[1] = PSNRET_NOERROR;
            SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
            EXPECT_FALSE(IsWindow(sheet));
        }
        Drain();
    }
}
