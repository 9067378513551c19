// Modal dialogs: the nested loop, its owner disabled meanwhile, the ways it
// ends (EndDialog from a button's command, Escape, Enter, WM_QUIT).
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace {

class ModalDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        owner_ = CreateWindowExW(0, u"Dialog", u"Owner", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
        TemplateBuilder t(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT, 120, 60, u"Question");
        t.Item(0x0081, u"", 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 5, 5, 60, 12)
            .Item(0x0080, u"Yes", 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 30, 40, 14)
            .Item(0x0080, u"Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 50, 30, 40, 14);
        bytes_ = t.Bytes();
        // The procedure ends the dialog with the id of any command.
        answer = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) return TRUE;
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        };
    }
    INT_PTR Run(LPARAM param = 0) {
        return DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), owner_,
                                       RecordingDlgProc, param);
    }
    static HWND Box() { return FindWindowW(u"Dialog", u"Question"); }

    HWND owner_ = nullptr;
    std::vector<uint8_t> bytes_;
};

TEST_F(ModalDialog, AButtonsCommandEndsItWithTheResult) {
    bool ownerEnabled = true, visible = false;
    HWND seen = nullptr, ownerSeen = nullptr;
    Soon([&] {
        seen = Box();
        ownerSeen = GetWindow(seen, GW_OWNER);
        ownerEnabled = IsWindowEnabled(owner_) != 0;
        visible = seen && IsWindowVisible(seen);
        // A tap on "Yes": down and up on the button.
        HWND yes = GetDlgItem(seen, 20);
        PostMessageW(yes, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        PostMessageW(yes, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    });
    EXPECT_EQ(Run(0x77), 20);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(ownerSeen, owner_);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_FALSE(IsWindow(seen));  // destroyed once it returns
    ASSERT_GE(CountOf(WM_INITDIALOG), 1);
    for (const DialogCall& c : Calls()) {
        if (c.message == WM_INITDIALOG) {
            EXPECT_EQ(c.lParam, 0x77);
        }
    }
}

TEST_F(ModalDialog, KeysEndIt) {
    struct Case {
        WPARAM key;
        bool toOwner;  // the key arrives at the owner's window instead of the dialog's
        INT_PTR result;
    };
    const Case cases[] = {
        {VK_ESCAPE, false, IDCANCEL},
        {VK_RETURN, false, 20},  // the template's default push button
        {VK_ESCAPE, true, IDCANCEL},
    };
    for (const Case& c : cases) {
        Soon([&] {
            HWND target = c.toOwner ? owner_ : GetFocus();
            PostMessageW(target, WM_KEYDOWN, c.key, 0);
        });
        EXPECT_EQ(Run(), c.result) << "key " << c.key;
    }
}

TEST_F(ModalDialog, TapsOnTheOwnerAreHeldBack) {
    int ownerTaps = 0;
    static int* taps;
    taps = &ownerTaps;
    SetWindowLongW(owner_, GWL_WNDPROC, LONG_PTR(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                       if (m == WM_LBUTTONDOWN) ++*taps;
                       return DefDlgProcW(h, m, w, l);
                   }));
    Soon([&] {
        PostMessageW(owner_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        Soon([&] { EndDialog(Box(), 3); });
    });
    EXPECT_EQ(Run(), 3);
    EXPECT_EQ(ownerTaps, 0);
}

TEST_F(ModalDialog, QuitEndsTheLoopAndIsPostedAgain) {
    Soon([] { PostQuitMessage(7); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Box(), nullptr);
    MSG msg;
    ASSERT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ModalDialog, EndDialogDuringInitDialogEndsBeforeItShows) {
    answer = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) EndDialog(dialog, 9);
        return FALSE;
    };
    EXPECT_EQ(Run(), 9);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(ModalDialog, ATemplateResourceRunsToo) {
    Soon([&] { PostMessageW(GetFocus() ? GetFocus() : Box(), WM_KEYDOWN, VK_ESCAPE, 0); });
    answer = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 44);
        return message == WM_INITDIALOG;
    };
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(106), owner_, RecordingDlgProc, 0), 44);
}

}  // namespace

namespace {

// A dialog its own procedure destroys ends the loop as if ended with 0; a
// dialog run from inside another one disables it and gives it back.
TEST_F(ModalDialog, DestroyedOrNestedDialogsGiveTheOwnerBack) {
    answer = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) PostMessageW(dialog, WM_APP, 0, 0);
        if (message == WM_APP) DestroyWindow(dialog);
        return FALSE;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(IsWindowEnabled(owner_));

    static std::vector<uint8_t>* inner;
    inner = &bytes_;
    static bool outerDisabled;
    outerDisabled = false;
    answer = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG && !GetWindow(dialog, GW_OWNER)) return TRUE;
        if (message == WM_APP + 1) {
            // The inner one: ends at once with its own result.
            EndDialog(dialog, 61);
            return TRUE;
        }
        if (message == WM_APP + 2) {
            INT_PTR innerResult = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(inner->data()),
                                                          dialog, RecordingDlgProc, 0);
            EndDialog(dialog, innerResult + 1);
            return TRUE;
        }
        if (message == WM_INITDIALOG) {
            HWND owner = GetWindow(dialog, GW_OWNER);
            // The outer dialog owns the inner one.
            if (GetWindow(owner, GW_OWNER)) {
                outerDisabled = !IsWindowEnabled(owner);
                PostMessageW(dialog, WM_APP + 1, 0, 0);
            } else {
                PostMessageW(dialog, WM_APP + 2, 0, 0);
            }
        }
        return FALSE;
    };
    EXPECT_EQ(Run(), 62);
    EXPECT_TRUE(outerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

}  // namespace

namespace {

TEST_F(ModalDialog, ADialogThatCannotBeMadeGivesMinusOneAndLeavesTheOwnerEnabled) {
    TemplateBuilder t(WS_POPUP | DS_SETFONT, 100, 50, u"Broken");
    t.NamedItem(u"NoSuchClass", u"", 5, WS_CHILD | WS_VISIBLE, 5, 25, 40, 14);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, t.Get(), owner_, RecordingDlgProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), owner_, RecordingDlgProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

}  // namespace
