// Keyboard navigation: the tab order over shown, enabled tab stops, arrows
// within a group, Enter and Escape, and controls that keep keys for
// themselves.
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace {

enum { kEdit = 10, kPlain = 11, kDisabled = 12, kHidden = 13, kCheck = 14, kRadio1 = 15, kRadio2 = 16, kRadio3 = 17,
       kPush = 18 };

class Navigation : public DialogTest {
protected:
    HWND MakeDialog() {
        const DWORD child = WS_CHILD | WS_VISIBLE;
        TemplateBuilder t(WS_POPUP | WS_VISIBLE | DS_SETFONT, 130, 120, u"Tabs");
        t.Item(0x0081, u"", kEdit, child | WS_TABSTOP | WS_BORDER | WS_GROUP, 5, 5, 60, 12)
            .Item(0x0082, u"label", kPlain, child, 70, 5, 40, 8)
            .Item(0x0080, u"Off", kDisabled, child | WS_TABSTOP | WS_DISABLED, 5, 20, 40, 14)
            .Item(0x0080, u"Hidden", kHidden, (child & ~WS_VISIBLE) | WS_TABSTOP, 50, 20, 40, 14)
            .Item(0x0080, u"Check", kCheck, child | WS_TABSTOP | BS_AUTOCHECKBOX, 5, 40, 60, 10)
            .Item(0x0080, u"One", kRadio1, child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 55, 50, 10)
            .Item(0x0080, u"Two", kRadio2, child | BS_AUTORADIOBUTTON, 5, 67, 50, 10)
            .Item(0x0080, u"Three", kRadio3, child | BS_AUTORADIOBUTTON, 5, 79, 50, 10)
            .Item(0x0080, u"Push", kPush, child | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 5, 95, 40, 14);
        bytes_ = t.Bytes();
        answer = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; };
        return CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), nullptr,
                                          RecordingDlgProc, 0);
    }
    // Presses a key at the focus through IsDialogMessageW, as a modeless
    // dialog's loop does; whether it took the key.
    static bool Press(HWND dialog, WPARAM key) {
        MSG msg = {GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
        return IsDialogMessageW(dialog, &msg) != 0;
    }
    static int Commands(UINT id) {
        int n = 0;
        for (const DialogCall& c : Calls()) n += c.message == WM_COMMAND && LOWORD(c.wParam) == id;
        return n;
    }
    std::vector<uint8_t> bytes_;
};

TEST_F(Navigation, TabGoesRoundTheShownEnabledTabStops) {
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    auto item = [&](int id) { return GetDlgItem(dialog, id); };
    EXPECT_EQ(GetFocus(), item(kEdit));
    const int order[] = {kCheck, kRadio1, kPush, kEdit, kCheck};
    for (int id : order) {
        EXPECT_TRUE(Press(dialog, VK_TAB));
        EXPECT_EQ(GetFocus(), item(id)) << "to " << id;
    }
    // Tabbing onto the edit box selected its text.
    SetDlgItemTextW(dialog, kEdit, u"abc");
    SendMessageW(item(kEdit), EM_SETSEL, 1, 1);
    EXPECT_EQ(GetFocus(), item(kCheck));
    SendMessageW(dialog, WM_NEXTDLGCTL, TRUE, FALSE);  // the previous one
    EXPECT_EQ(GetFocus(), item(kEdit));
    DWORD start = 9, end = 9;
    SendMessageW(item(kEdit), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    // Backwards, wrapping at the start.
    EXPECT_EQ(GetNextDlgTabItem(dialog, item(kEdit), TRUE), item(kPush));
    EXPECT_EQ(GetNextDlgTabItem(dialog, item(kRadio1), TRUE), item(kCheck));
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), item(kEdit));
    // A control that is enabled again takes its place.
    EnableWindow(item(kDisabled), TRUE);
    EXPECT_EQ(GetNextDlgTabItem(dialog, item(kEdit), FALSE), item(kDisabled));
    ShowWindow(item(kHidden), SW_SHOW);
    EXPECT_EQ(GetNextDlgTabItem(dialog, item(kDisabled), FALSE), item(kHidden));
}

TEST_F(Navigation, ArrowsMoveWithinTheGroupAndPickTheRadio) {
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    auto item = [&](int id) { return GetDlgItem(dialog, id); };
    SendMessageW(dialog, WM_NEXTDLGCTL, WPARAM(item(kRadio1)), TRUE);
    EXPECT_EQ(GetFocus(), item(kRadio1));
    EXPECT_TRUE(Press(dialog, VK_DOWN));
    EXPECT_EQ(GetFocus(), item(kRadio2));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio2), UINT(BST_CHECKED));
    EXPECT_TRUE(Press(dialog, VK_DOWN));
    EXPECT_TRUE(Press(dialog, VK_DOWN));  // wraps to the group's first
    EXPECT_EQ(GetFocus(), item(kRadio1));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio1), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio2), UINT(BST_UNCHECKED));
    EXPECT_TRUE(Press(dialog, VK_UP));
    EXPECT_EQ(GetFocus(), item(kRadio3));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, item(kRadio3), FALSE), item(kRadio1));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, item(kPush), FALSE), item(kPush));  // a group of one
}

TEST_F(Navigation, EnterAndEscapeGiveCommands) {
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    // No default button: Enter is IDOK; on a push button it is that button.
    EXPECT_TRUE(Press(dialog, VK_RETURN));
    EXPECT_EQ(Commands(IDOK), 1);
    SendMessageW(dialog, WM_NEXTDLGCTL, WPARAM(GetDlgItem(dialog, kPush)), TRUE);
    EXPECT_TRUE(Press(dialog, VK_RETURN));
    EXPECT_EQ(Commands(kPush), 1);
    SendMessageW(dialog, DM_SETDEFID, kCheck, 0);
    SendMessageW(dialog, WM_NEXTDLGCTL, WPARAM(GetDlgItem(dialog, kEdit)), TRUE);
    EXPECT_TRUE(Press(dialog, VK_RETURN));
    EXPECT_EQ(Commands(kCheck), 1);
    EXPECT_TRUE(Press(dialog, VK_ESCAPE));
    EXPECT_EQ(Commands(IDCANCEL), 1);
    // A disabled default button gives nothing.
    SendMessageW(dialog, DM_SETDEFID, kDisabled, 0);
    EXPECT_TRUE(Press(dialog, VK_RETURN));
    EXPECT_EQ(Commands(kDisabled), 0);
    // Other keys and messages of the dialog go to their window.
    EXPECT_TRUE(Press(dialog, 'A'));
    Drain();
    HWND other = CreateWindowExW(0, u"Dialog", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    MSG elsewhere = {other, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_FALSE(IsDialogMessageW(dialog, &elsewhere));
}

LRESULT CALLBACK GreedyEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK TabEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_WANTTAB | DLGC_WANTARROWS;
    if (message == WM_KEYDOWN) SetWindowLongW(hwnd, GWL_USERDATA, LONG_PTR(wParam));
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(Navigation, AControlThatAsksForKeysGetsThem) {
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, kEdit);
    SetWindowLongW(edit, GWL_WNDPROC, LONG_PTR(&TabEdit));
    EXPECT_TRUE(Press(dialog, VK_TAB));
    EXPECT_EQ(GetFocus(), edit);  // kept: the control took the Tab
    EXPECT_EQ(GetWindowLongW(edit, GWL_USERDATA), VK_TAB);
    EXPECT_TRUE(Press(dialog, VK_DOWN));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(Press(dialog, VK_ESCAPE));  // not asked for: the dialog's
    EXPECT_EQ(Commands(IDCANCEL), 1);
    SetWindowLongW(edit, GWL_WNDPROC, LONG_PTR(&GreedyEdit));
    EXPECT_TRUE(Press(dialog, VK_ESCAPE));
    EXPECT_TRUE(Press(dialog, VK_RETURN));
    EXPECT_EQ(Commands(IDCANCEL), 1);
    EXPECT_EQ(Commands(IDOK), 0);
}

// A page made as a child dialog inside a frame: its controls take part in
// the frame's tab order in the page's place.
TEST_F(Navigation, APagesControlsJoinItsFramesTabOrder) {
    TemplateBuilder frame(WS_POPUP | WS_VISIBLE | DS_SETFONT, 135, 170, u"Frame");
    frame.Item(0x0080, u"OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 150, 40, 14);
    std::vector<uint8_t> frameBytes = frame.Bytes();
    HWND outer = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(frameBytes.data()), nullptr,
                                            RecordingDlgProc, 0);
    ASSERT_NE(outer, nullptr);
    std::vector<uint8_t> pageBytes = PageTemplate(106);
    HWND page = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(pageBytes.data()), outer,
                                           RecordingDlgProc, 0);
    ASSERT_NE(page, nullptr);
    HWND ok = GetDlgItem(outer, IDOK);
    EXPECT_EQ(GetNextDlgTabItem(outer, ok, FALSE), GetDlgItem(page, 107));
    EXPECT_EQ(GetNextDlgTabItem(outer, GetDlgItem(page, 107), FALSE), GetDlgItem(page, 109));  // 108, 130 disabled
    EXPECT_EQ(GetNextDlgTabItem(outer, GetDlgItem(page, 109), FALSE), ok);
    EXPECT_EQ(GetNextDlgTabItem(outer, ok, TRUE), GetDlgItem(page, 109));
    EXPECT_EQ(GetDlgItem(outer, 107), nullptr);  // only the page's own children are its items
}

}  // namespace
