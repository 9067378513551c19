// Dialogs as documented: the tab and group orders, what IsDialogMessageW
// takes and does, and DefDlgProcW's answers through DWL_MSGRESULT.
#include <gtest/gtest.h>

#include <vector>

#include "screen_fixture.h"
#include "template_builder.h"

namespace {

enum { kEdit = 10, kLabel = 11, kOff = 12, kHidden = 13, kCheck = 14, kOne = 15, kTwo = 16, kThree = 17, kPush = 18,
       kOffRadio = 19 };

std::vector<UINT> g_commands;  // ids of the BN_CLICKED commands the dialog procedure got
INT_PTR g_userAnswer = FALSE;  // what it answers to WM_USER + 100
LONG_PTR g_userResult = 0;     // the DWL_MSGRESULT it sets first

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) g_commands.push_back(LOWORD(wParam));
        return TRUE;
    case WM_USER + 100:
        SetWindowLongW(dialog, DWL_MSGRESULT, g_userResult);
        return g_userAnswer;
    }
    return FALSE;
}

class DialogConformance : public ScreenConformance {
protected:
    void SetUp() override {
        ScreenConformance::SetUp();
        g_commands.clear();
        const DWORD child = WS_CHILD | WS_VISIBLE;
        TemplateBuilder t(WS_POPUP | WS_VISIBLE | DS_SETFONT, 130, 130, u"Order");
        t.Item(0x0081, u"", kEdit, child | WS_TABSTOP | WS_BORDER | WS_GROUP, 5, 5, 60, 12)
            .Item(0x0082, u"label", kLabel, child, 70, 5, 40, 8)
            .Item(0x0080, u"Off", kOff, child | WS_TABSTOP | WS_DISABLED, 5, 20, 40, 14)
            .Item(0x0080, u"Hidden", kHidden, (child & ~WS_VISIBLE) | WS_TABSTOP, 50, 20, 40, 14)
            .Item(0x0080, u"Check", kCheck, child | WS_TABSTOP | BS_AUTOCHECKBOX, 5, 40, 60, 10)
            .Item(0x0080, u"One", kOne, child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 55, 50, 10)
            .Item(0x0080, u"Two", kTwo, child | BS_AUTORADIOBUTTON, 5, 67, 50, 10)
            .Item(0x0080, u"Gone", kOffRadio, child | WS_DISABLED | BS_AUTORADIOBUTTON, 60, 67, 50, 10)
            .Item(0x0080, u"Three", kThree, child | BS_AUTORADIOBUTTON, 5, 79, 50, 10)
            .Item(0x0080, u"Push", kPush, child | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 5, 95, 40, 14);
        bytes_ = t.Bytes();
        dialog_ = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), parent_,
                                             DialogProc, 0);
        ASSERT_NE(dialog_, nullptr);
        Drain();
    }
    HWND Item(int id) const { return id ? GetDlgItem(dialog_, id) : nullptr; }
    // A key pressed at the focus, through IsDialogMessageW; whether it took it.
    bool Press(WPARAM key) {
        MSG msg = {GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
        return IsDialogMessageW(dialog_, &msg) != 0;
    }

    std::vector<uint8_t> bytes_;
    HWND dialog_ = nullptr;
};

}  // namespace

TEST_F(DialogConformance, TabItemsAreTheShownEnabledTabStopsInOrder) {
    struct Case {
        int from;  // 0: none, the search starts at an end
        BOOL previous;
        int next;
    } cases[] = {
        {kEdit, FALSE, kCheck}, {kCheck, FALSE, kOne}, {kOne, FALSE, kPush}, {kPush, FALSE, kEdit},
        {kEdit, TRUE, kPush},   {kPush, TRUE, kOne},   {kCheck, TRUE, kEdit},
        {0, FALSE, kEdit},      {0, TRUE, kPush},
        {kLabel, FALSE, kCheck},  // from a control that is no tab stop
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNextDlgTabItem(dialog_, Item(c.from), c.previous), Item(c.next))
            << c.from << (c.previous ? " back" : " on");
}

TEST_F(DialogConformance, GroupItemsGoRoundTheGroupSkippingDisabledOnes) {
    struct Case {
        int from;
        BOOL previous;
        int next;
    } cases[] = {
        {kOne, FALSE, kTwo}, {kTwo, FALSE, kThree}, {kThree, FALSE, kOne},
        {kOne, TRUE, kThree}, {kThree, TRUE, kTwo},
        {kPush, FALSE, kPush},  // alone in its group
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNextDlgGroupItem(dialog_, Item(c.from), c.previous), Item(c.next))
            << c.from << (c.previous ? " back" : " on");
}

TEST_F(DialogConformance, IsDialogMessageTakesTheDialogsKeysOnly) {
    SetFocus(Item(kEdit));
    EXPECT_TRUE(Press(VK_TAB));
    EXPECT_EQ(GetFocus(), Item(kCheck));
    // Shift is not at hand for a posted key: WM_NEXTDLGCTL goes back.
    SendMessageW(dialog_, WM_NEXTDLGCTL, TRUE, FALSE);
    EXPECT_EQ(GetFocus(), Item(kEdit));

    // A character for the edit box is dispatched to it.
    MSG typed = {Item(kEdit), WM_CHAR, u'x', 1, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(dialog_, &typed));
    WCHAR text[8] = {};
    GetDlgItemTextW(dialog_, kEdit, text, 8);
    EXPECT_EQ(std::u16string(text), u"x");

    // Escape is IDCANCEL; Enter the default button.
    EXPECT_TRUE(Press(VK_ESCAPE));
    EXPECT_TRUE(Press(VK_RETURN));
    Drain();
    EXPECT_EQ(g_commands, (std::vector<UINT>{IDCANCEL, kPush}));

    // A message for a window outside the dialog is not the dialog's.
    MSG other = {parent_, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_FALSE(IsDialogMessageW(dialog_, &other));
}

TEST_F(DialogConformance, DefDlgProcAnswersWithDwlMsgResultWhenTheProcedureHandlesIt) {
    struct Case {
        INT_PTR answer;
        LONG_PTR result;
        LRESULT sent;
    } cases[] = {
        {TRUE, 77, 77},   // handled: DWL_MSGRESULT is the answer
        {TRUE, 0, 0},
        {FALSE, 55, 0},   // not handled: the default handling's answer
    };
    for (const Case& c : cases) {
        g_userAnswer = c.answer;
        g_userResult = c.result;
        EXPECT_EQ(SendMessageW(dialog_, WM_USER + 100, 0, 0), c.sent) << c.answer << " " << c.result;
        EXPECT_EQ(DefDlgProcW(dialog_, WM_USER + 100, 0, 0), c.sent) << c.answer << " " << c.result;
    }
    EXPECT_EQ(SendMessageW(dialog_, DM_GETDEFID, 0, 0), LRESULT(MAKELONG(kPush, DC_HASDEFID)));
    SendMessageW(dialog_, DM_SETDEFID, kCheck, 0);
    EXPECT_EQ(SendMessageW(dialog_, DM_GETDEFID, 0, 0), LRESULT(MAKELONG(kCheck, DC_HASDEFID)));
    EXPECT_EQ(GetWindowLongW(dialog_, DWL_DLGPROC), LONG_PTR(&DialogProc));

    auto [missing, error] = Seeded([&] { return GetDlgItem(dialog_, 999); });
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(error, DWORD(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_EQ(GetDlgCtrlID(Item(kCheck)), kCheck);
}
