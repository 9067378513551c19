// The control messages the programs use, as documented: edit limits,
// selections and replacements, text lengths, check states, the click
// notification, and a static's image.
#include <gtest/gtest.h>

#include <string>

#include "screen_fixture.h"

namespace {

std::u16string Text(HWND hwnd) {
    WCHAR buffer[64] = {};
    SendMessageW(hwnd, WM_GETTEXT, 64, LPARAM(buffer));
    return buffer;
}

void Type(HWND hwnd, const std::u16string& text) {
    for (char16_t c : text) SendMessageW(hwnd, WM_CHAR, c, 1);
}

// EM_GETSEL's result and what it stores through its pointers.
struct Selection {
    DWORD start, end;
    LRESULT packed;
};
Selection GetSel(HWND edit) {
    DWORD start = 99, end = 99;
    LRESULT packed = SendMessageW(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return {start, end, packed};
}

}  // namespace

TEST_F(ScreenConformance, EditLimitBoundsTypingOnly) {
    HWND edit = Child(u"EDIT", u"", WS_BORDER | ES_AUTOHSCROLL, 10);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(SendMessageW(edit, EM_LIMITTEXT, 5, 0), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 5);
    Type(edit, u"abcdefgh");
    EXPECT_EQ(Text(edit), u"abcde");
    Drain();
    int maxText = 0;
    for (const Command& c : Commands()) maxText += c.id == 10 && c.code == EN_MAXTEXT;
    EXPECT_GE(maxText, 1);
    // A program's own text is not limited.
    EXPECT_TRUE(SetWindowTextW(edit, u"0123456789"));
    EXPECT_EQ(Text(edit), u"0123456789");
    // 0 lifts the limit to the largest.
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_GE(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 30000);
}

TEST_F(ScreenConformance, SelectionsAreOrderedAndHeldInsideTheText) {
    HWND edit = Child(u"EDIT", u"abcdef", WS_BORDER | ES_AUTOHSCROLL, 10);
    ASSERT_NE(edit, nullptr);
    struct Case {
        WPARAM start;
        LPARAM end;
        DWORD wantStart, wantEnd;
    } cases[] = {
        {1, 3, 1, 3},
        {4, 2, 2, 4},             // the ends come back in order
        {0, -1, 0, 6},            // all of it
        {2, 100, 2, 6},           // held inside the text
        {WPARAM(-1), 0, 6, 6},    // -1: nothing selected, the caret kept... at an end
    };
    for (const Case& c : cases) {
        SendMessageW(edit, EM_SETSEL, 3, 3);
        SendMessageW(edit, EM_SETSEL, c.start, c.end);
        Selection got = GetSel(edit);
        if (c.start == WPARAM(-1)) {
            EXPECT_EQ(got.start, got.end) << "deselect";
            continue;
        }
        EXPECT_EQ(got.start, c.wantStart) << c.start << "," << c.end;
        EXPECT_EQ(got.end, c.wantEnd) << c.start << "," << c.end;
        EXPECT_EQ(got.packed, LRESULT(MAKELONG(c.wantStart, c.wantEnd)));
    }
    // Null pointers are allowed: the result alone.
    SendMessageW(edit, EM_SETSEL, 1, 2);
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), LRESULT(MAKELONG(1, 2)));
}

TEST_F(ScreenConformance, ReplaceSelPutsTheCaretAfterTheNewText) {
    HWND edit = Child(u"EDIT", u"abcdef", WS_BORDER | ES_AUTOHSCROLL, 10);
    ASSERT_NE(edit, nullptr);
    struct Case {
        WPARAM start;
        LPARAM end;
        const char16_t* with;
        const char16_t* text;
        DWORD caret;
    } cases[] = {
        {1, 3, u"XY", u"aXYdef", 3},
        {0, -1, u"new", u"new", 3},
        {3, 3, u"--", u"new--", 5},
        {0, 2, u"", u"w--", 0},
    };
    for (const Case& c : cases) {
        SendMessageW(edit, EM_SETSEL, c.start, c.end);
        SendMessageW(edit, EM_REPLACESEL, FALSE, LPARAM(c.with));
        EXPECT_EQ(Text(edit), c.text);
        Selection got = GetSel(edit);
        EXPECT_EQ(got.start, c.caret) << std::string(c.with, c.with + 0);
        EXPECT_EQ(got.end, c.caret);
    }
}

TEST_F(ScreenConformance, GetTextCopiesWhatFitsAndCountsWithoutTheTerminator) {
    HWND edit = Child(u"EDIT", u"hello", WS_BORDER, 10);
    HWND label = Child(u"STATIC", u"hello", 0, 11);
    HWND button = Child(u"BUTTON", u"hello", BS_PUSHBUTTON, 12);
    for (HWND control : {edit, label, button}) {
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0), 5);
        struct Case {
            WPARAM size;
            LRESULT copied;
            const char16_t* text;
        } cases[] = {{64, 5, u"hello"}, {6, 5, u"hello"}, {5, 4, u"hell"}, {1, 0, u""}};
        for (const Case& c : cases) {
            WCHAR buffer[64];
            buffer[0] = u'?';
            EXPECT_EQ(SendMessageW(control, WM_GETTEXT, c.size, LPARAM(buffer)), c.copied) << c.size;
            EXPECT_EQ(std::u16string(buffer), c.text) << c.size;
        }
        WCHAR untouched[2] = {u'?', 0};
        EXPECT_EQ(SendMessageW(control, WM_GETTEXT, 0, LPARAM(untouched)), 0);
        EXPECT_EQ(untouched[0], u'?');
        EXPECT_EQ(GetWindowTextLengthW(control), 5);
    }
}

TEST_F(ScreenConformance, CheckStatesByButtonType) {
    struct Case {
        DWORD style;
        WPARAM set;
        LRESULT got;
    } cases[] = {
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},
        {BS_AUTOCHECKBOX, BST_CHECKED, BST_CHECKED},
        {BS_AUTOCHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
        {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},  // a push button has no check
    };
    int id = 20;
    for (const Case& c : cases) {
        HWND button = Child(u"BUTTON", u"b", c.style, id++);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_UNCHECKED) << c.style;
        EXPECT_EQ(SendMessageW(button, BM_SETCHECK, c.set, 0), 0) << c.style;
        EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), c.got) << c.style;
    }
    Drain();
    EXPECT_TRUE(Commands().empty()) << "BM_SETCHECK notifies no one";
}

TEST_F(ScreenConformance, AClickNotifiesTheParentWithTheIdAndTheControl) {
    struct Case {
        DWORD style;
        LRESULT checkAfter;
    } cases[] = {
        {BS_PUSHBUTTON, BST_UNCHECKED},
        {BS_AUTOCHECKBOX, BST_CHECKED},
        {BS_CHECKBOX, BST_UNCHECKED},  // not automatic: the program checks it
        {BS_AUTORADIOBUTTON, BST_CHECKED},
    };
    int id = 30;
    for (const Case& c : cases) {
        Commands().clear();
        HWND button = Child(u"BUTTON", u"b", c.style, id);
        ASSERT_NE(button, nullptr);
        SendMessageW(button, BM_CLICK, 0, 0);
        Drain();
        ASSERT_EQ(Commands().size(), 1u) << c.style;
        EXPECT_EQ(Commands()[0].id, id);
        EXPECT_EQ(Commands()[0].code, BN_CLICKED);
        EXPECT_EQ(Commands()[0].control, button);
        EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), c.checkAfter) << c.style;
        ++id;
    }
}

TEST_F(ScreenConformance, SetImageGivesBackTheImageItReplaces) {
    HWND picture = Child(u"STATIC", u"", SS_BITMAP, 40);
    ASSERT_NE(picture, nullptr);
    const DWORD pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    HBITMAP first = CreateBitmap(2, 2, 1, 32, pixels);
    HBITMAP second = CreateBitmap(2, 2, 1, 32, pixels);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(first)), 0);
    EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(first));
    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(second)), LRESULT(first));
    EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(second));
    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, 0), LRESULT(second));
    EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // The images stay the program's: both can still be deleted.
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
}

TEST_F(ScreenConformance, ButtonDialogCodesByType) {
    struct Case {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_OWNERDRAW, DLGC_BUTTON},  // never a default push button
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_3STATE, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    int id = 50;
    for (const Case& c : cases) {
        HWND button = Child(u"BUTTON", u"b", c.style, id++);
        ASSERT_NE(button, nullptr);
        auto [code, error] = Seeded([&] { return SendMessageW(button, WM_GETDLGCODE, 0, 0); });
        EXPECT_EQ(code, c.code) << "style " << c.style;
        EXPECT_EQ(error, kSeededError) << "style " << c.style;
    }
}
