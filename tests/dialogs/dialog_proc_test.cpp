// DefDlgProcW: what the dialog procedure answers, and the default handling
// where it answers FALSE.
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace {

class DialogProc : public DialogTest {
protected:
    HWND MakeDialog(DWORD extraStyle = 0) {
        TemplateBuilder t(WS_POPUP | WS_VISIBLE | DS_SETFONT | extraStyle, 120, 60, u"Proc");
        t.Item(0x0081, u"", 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 5, 5, 60, 12)
            .Item(0x0080, u"OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 5, 30, 40, 14)
            .Item(0x0080, u"Apply", 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 50, 30, 40, 14)
            .Item(0x0080, u"Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 90, 30, 28, 14);
        bytes_ = t.Bytes();
        return CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), nullptr,
                                          RecordingDlgProc, 0);
    }
    std::vector<uint8_t> bytes_;
};

TEST_F(DialogProc, TheAnswerOfANotificationIsDwlMsgResult) {
    answer = [](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == 77) {
            SetWindowLongW(dialog, DWL_MSGRESULT, 1234);
            return TRUE;
        }
        if (message == WM_NOTIFY) SetWindowLongW(dialog, DWL_MSGRESULT, 99);  // set, but not handled
        if (message == WM_CTLCOLORSTATIC) return INT_PTR(GetStockObject(BLACK_BRUSH));
        return FALSE;
    };
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    NMHDR handled = {dialog, 0, 77};
    EXPECT_EQ(SendMessageW(dialog, WM_NOTIFY, 0, LPARAM(&handled)), 1234);
    NMHDR other = {dialog, 0, 78};
    EXPECT_EQ(SendMessageW(dialog, WM_NOTIFY, 0, LPARAM(&other)), 0);
    // The colour messages answer with the procedure's own return value.
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, WPARAM(dc), 0), LRESULT(GetStockObject(BLACK_BRUSH)));
    EXPECT_NE(SendMessageW(dialog, WM_CTLCOLORBTN, WPARAM(dc), 0), 0);  // default: the dialog's white
    DeleteDC(dc);
    EXPECT_EQ(GetWindowLongW(dialog, DWL_DLGPROC), LONG_PTR(&RecordingDlgProc));
    SetWindowLongW(dialog, DWL_USER, 42);
    EXPECT_EQ(GetWindowLongW(dialog, DWL_USER), 42);
}

TEST_F(DialogProc, CloseBecomesCancel) {
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    Drain();
    EXPECT_TRUE(IsWindow(dialog));  // the program decides what Cancel does
    bool sawCancel = false;
    for (const DialogCall& c : Calls())
        if (c.message == WM_COMMAND && LOWORD(c.wParam) == IDCANCEL && HWND(c.lParam) == GetDlgItem(dialog, IDCANCEL))
            sawCancel = true;
    EXPECT_TRUE(sawCancel);
}

TEST_F(DialogProc, TheDefaultButtonIsTheTemplatesUntilSetOtherwise) {
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(12, DC_HASDEFID));
    EXPECT_TRUE(SendMessageW(dialog, DM_SETDEFID, IDOK, 0));
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    // The buttons show which one is the default.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, 12), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(DialogProc, TheBackgroundIsWhiteAndATopLevelCaptionHasItsBar) {
    HWND dialog = MakeDialog(WS_CAPTION);
    ASSERT_NE(dialog, nullptr);
    UpdateWindow(dialog);
    HDC dc = GetDC(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(GetPixel(dc, client.right / 2, client.bottom - 3), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetPixel(dc, client.right - 3, 4), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(GetPixel(dc, 0, client.bottom / 2), GetSysColor(COLOR_WINDOWFRAME));
    ReleaseDC(dialog, dc);
}

TEST_F(DialogProc, EndDialogHidesAModelessDialog) {
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(EndDialog(dialog, 5));
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
    HWND plain = CreateWindowExW(0, u"Dialog", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(EndDialog(plain, 1));  // not made by the dialog manager
}

TEST_F(DialogProc, ItemFunctionsReachTheControls) {
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(SetDlgItemTextW(dialog, 10, u"\\My Documents"));
    WCHAR text[64];
    EXPECT_EQ(GetDlgItemTextW(dialog, 10, text, 64), 13u);
    EXPECT_EQ(std::u16string(text), u"\\My Documents");
    EXPECT_EQ(GetDlgItemTextW(dialog, 10, text, 4), 3u);  // cut to the buffer
    EXPECT_EQ(std::u16string(text), u"\\My");
    EXPECT_EQ(GetDlgItemTextW(dialog, 555, text, 64), 0u);
    EXPECT_EQ(text[0], 0);
    EXPECT_FALSE(SetDlgItemTextW(dialog, 555, u"x"));
    EXPECT_EQ(GetDlgItem(dialog, 555), nullptr);
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, 12)), 12);
    EXPECT_EQ(SendDlgItemMessageW(dialog, 10, WM_GETTEXTLENGTH, 0, 0), 13);
    EXPECT_EQ(SendDlgItemMessageW(dialog, 555, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(CheckDlgButton(dialog, 555, BST_CHECKED));
}

TEST_F(DialogProc, CheckBoxesOfAPageCheckAndUncheck) {
    HWND parent = CreateWindowExW(0, u"Dialog", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                                  nullptr, nullptr);
    std::vector<uint8_t> page = PageTemplate(106);
    HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(page.data()), parent,
                                             RecordingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 107), UINT(BST_UNCHECKED));
    EXPECT_TRUE(CheckDlgButton(dialog, 107, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 107), UINT(BST_CHECKED));
    CheckDlgButton(dialog, 107, BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 107), UINT(BST_UNCHECKED));
}

}  // namespace
