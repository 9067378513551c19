// The one-line edit box: typing, erasing, moving, selecting, the limit,
// scrolling and the notifications the parent hears.
#include "control_fixture.h"

namespace {
DWORD Selection(HWND edit) {
    DWORD from = 99, to = 99;
    SendMessageW(edit, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    return MAKELONG(from, to);
}
}  // namespace

TEST_F(ControlTest, TypingBackspaceAndDeleteChangeTheText) {
    HWND edit = MakeControl(u"EDIT", u"", WS_BORDER | ES_AUTOHSCROLL, 20, 10, 10, 150, 20);
    ASSERT_NE(edit, nullptr);
    Tap(edit, 5, 5);
    Type(edit, u"Hello");
    EXPECT_EQ(TextOf(edit), u"Hello");
    EXPECT_EQ(CountOf(20, EN_CHANGE), 5);
    Type(edit, u"\b\b");
    EXPECT_EQ(TextOf(edit), u"Hel");
    Key(edit, VK_HOME);
    Key(edit, VK_DELETE);
    EXPECT_EQ(TextOf(edit), u"el");
    Key(edit, VK_RIGHT);
    Type(edit, u"X");
    EXPECT_EQ(TextOf(edit), u"eXl");
    Key(edit, VK_END);
    Key(edit, VK_DELETE);  // nothing after the caret
    Type(edit, u"\t\r\x1b");  // control characters are not text
    EXPECT_EQ(TextOf(edit), u"eXl");
    EXPECT_EQ(CountOf(20, EN_CHANGE), 9);
    EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(CountOf(20, EN_SETFOCUS), 1);
}

TEST_F(ControlTest, SetTextReplacesWithoutChangeNotification) {
    HWND edit = MakeControl(u"EDIT", u"first", WS_BORDER, 21, 10, 10, 150, 20);
    EXPECT_EQ(TextOf(edit), u"first");
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(u"second"));
    EXPECT_EQ(TextOf(edit), u"second");
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 6);
    EXPECT_EQ(CountOf(21, EN_CHANGE), 0);
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    // WM_GETTEXT is cut to the buffer, with its terminator.
    WCHAR small[4] = {u'?', u'?', u'?', u'?'};
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 4, LPARAM(small)), 3);
    EXPECT_EQ(std::u16string(small), u"sec");
}

TEST_F(ControlTest, SelectionIsReplacedByTyping) {
    HWND edit = MakeControl(u"EDIT", u"abcdef", WS_BORDER | ES_AUTOHSCROLL, 22, 10, 10, 150, 20);
    SendMessageW(edit, EM_SETSEL, 1, 4);
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(1, 4)));
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(1, 4));
    Type(edit, u"Z");
    EXPECT_EQ(TextOf(edit), u"aZef");
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(2, 2)));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(0, 4)));
    SendMessageW(edit, EM_REPLACESEL, 0, LPARAM(u"new"));
    EXPECT_EQ(TextOf(edit), u"new");
    EXPECT_EQ(CountOf(22, EN_CHANGE), 2);
    // Backspace over a selection takes the selection only.
    SendMessageW(edit, EM_SETSEL, 1, 2);
    Type(edit, u"\b");
    EXPECT_EQ(TextOf(edit), u"nw");
    // Out of range positions keep to the text.
    SendMessageW(edit, EM_SETSEL, 50, 70);
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(2, 2)));
}

TEST_F(ControlTest, FocusFromTheKeyboardSelectsAllAndATapPlacesTheCaret) {
    HWND edit = MakeControl(u"EDIT", u"some text", WS_BORDER | ES_AUTOHSCROLL, 23, 10, 10, 150, 20);
    SetFocus(edit);
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(0, 9)));
    SetFocus(parent_);
    EXPECT_EQ(CountOf(23, EN_KILLFOCUS), 1);
    Tap(edit, 1, 5);  // before the first letter
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(0, 0)));
    Tap(edit, 140, 5);  // right of the text
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(9, 9)));
}

TEST_F(ControlTest, LimitCutsTypingAndInsertion) {
    HWND edit = MakeControl(u"EDIT", u"", WS_BORDER | ES_AUTOHSCROLL, 24, 10, 10, 150, 20);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 32767);
    SendMessageW(edit, EM_LIMITTEXT, 4, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 4);
    Type(edit, u"123456");
    EXPECT_EQ(TextOf(edit), u"1234");
    EXPECT_EQ(CountOf(24, EN_CHANGE), 4);
    EXPECT_GE(CountOf(24, EN_MAXTEXT), 1);
    SendMessageW(edit, EM_SETSEL, 0, 1);
    SendMessageW(edit, EM_REPLACESEL, 0, LPARAM(u"ab"));
    EXPECT_EQ(TextOf(edit), u"a234");
}
