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
    // The owner may clear the flag (after saving, say) and set it again.
    SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    Type(edit, u"y");
    EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
    SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(ControlTest, SetTextReplacesTheTextAndLeavesItUnmodified) {
    HWND edit = MakeControl(u"EDIT", u"first", WS_BORDER, 21, 10, 10, 150, 20);
    EXPECT_EQ(TextOf(edit), u"first");
    Type(edit, u"x");
    ASSERT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(u"second"));
    EXPECT_EQ(TextOf(edit), u"second");
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 6);
    EXPECT_EQ(CountOf(21, EN_CHANGE), 2);  // the typing and the new text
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

TEST_F(ControlTest, StylesShapeWhatIsTyped) {
    struct Case {
        DWORD style;
        std::u16string typed;
        std::u16string expected;
    } cases[] = {
        {ES_UPPERCASE, u"Mixed ä", u"MIXED Ä"},
        {ES_LOWERCASE, u"Mixed Ä", u"mixed ä"},
        {ES_NUMBER, u"a1b2-3", u"123"},
        {ES_READONLY, u"abc", u""},
        {ES_PASSWORD, u"secret", u"secret"},  // the text is kept, only the look changes
    };
    int id = 40;
    for (const Case& c : cases) {
        HWND edit = MakeControl(u"EDIT", u"", WS_BORDER | ES_AUTOHSCROLL | c.style, id, 10, 10, 150, 20);
        Type(edit, c.typed);
        EXPECT_EQ(TextOf(edit), c.expected) << "style " << c.style;
        DestroyWindow(edit);
        ++id;
    }
    // EM_SETREADONLY switches typing off and on.
    HWND edit = MakeControl(u"EDIT", u"", WS_BORDER, 50, 10, 10, 150, 20);
    EXPECT_TRUE(SendMessageW(edit, EM_SETREADONLY, TRUE, 0));
    Type(edit, u"no");
    EXPECT_EQ(TextOf(edit), u"");
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
    SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
    Type(edit, u"yes");
    EXPECT_EQ(TextOf(edit), u"yes");
    EXPECT_EQ(SendMessageW(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(ControlTest, DisabledEditTakesNoInput) {
    HWND edit = MakeControl(u"EDIT", u"kept", WS_BORDER | WS_DISABLED, 51, 10, 10, 150, 20);
    Tap(edit, 5, 5);
    Type(edit, u"x\b");
    Key(edit, VK_DELETE);
    EXPECT_EQ(TextOf(edit), u"kept");
    EXPECT_TRUE(Notifications().empty());
    EXPECT_NE(GetFocus(), edit);
}

TEST_F(ControlTest, SurrogatePairIsOneCharacter) {
    HWND edit = MakeControl(u"EDIT", u"a\U0001F600b", WS_BORDER | ES_AUTOHSCROLL, 52, 10, 10, 150, 20);
    Tap(edit, 1, 5);
    Key(edit, VK_RIGHT);
    Key(edit, VK_RIGHT);
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(3, 3)));
    Type(edit, u"\b");
    EXPECT_EQ(TextOf(edit), u"ab");
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(u"x\U0001F600"));
    SendMessageW(edit, EM_SETSEL, 2, 2);  // inside the pair
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(1, 1)));
    Key(edit, VK_DELETE);
    EXPECT_EQ(TextOf(edit), u"x");
    // A pair typed as two WM_CHAR messages goes in whole.
    Type(edit, u"\U0001F600");
    EXPECT_EQ(TextOf(edit), u"x\U0001F600");
}

TEST_F(ControlTest, DragSelectsAndShiftWithArrowsExtends) {
    HWND edit = MakeControl(u"EDIT", u"abcdefgh", WS_BORDER | ES_AUTOHSCROLL, 53, 10, 10, 200, 20);
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
    SendMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(190, 5));
    SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(190, 5));
    Drain();
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(0, 8)));
    EXPECT_EQ(GetCapture(), nullptr);
    Key(edit, VK_LEFT);  // a selection collapses to its start
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(0, 0)));
    Key(edit, VK_END);
    EXPECT_EQ(GetFocus(), edit);

    // Shift held on the X keyboard: Left twice selects the last two letters.
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "keydown", "shift"}), 0);
    ASSERT_TRUE(PumpUntil([] { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }));
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "Left", "Left"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return Selection(edit) == DWORD(MAKELONG(6, 8)); }));
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "keyup", "shift"}), 0);
    ASSERT_TRUE(PumpUntil([] { return (GetKeyState(VK_SHIFT) & 0x8000) == 0; }));
    // Typing on the X keyboard replaces the selection.
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "type", "XY"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return TextOf(edit) == u"abcdefXY"; }));
}

TEST_F(ControlTest, AutoScrollKeepsTheCaretInView) {
    HWND edit = MakeControl(u"EDIT", u"", WS_BORDER | ES_AUTOHSCROLL, 54, 10, 10, 80, 20);
    Tap(edit, 5, 5);
    Type(edit, u"WWWWWWWWWWWWWWWWWWWW          ");
    EXPECT_EQ(TextOf(edit).size(), 30u);
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    // Scrolled to the end: the blanks fill the right of the box.
    EXPECT_EQ(CountPixels(edit, RECT{45, 2, 75, 18}, white, true), 0);
    // Home brings the Ws back.
    Key(edit, VK_HOME);
    EXPECT_GT(CountPixels(edit, RECT{45, 2, 75, 18}, white, true), 20);
}

TEST_F(ControlTest, WithoutAutoScrollTextThatDoesNotFitIsRefused) {
    HWND edit = MakeControl(u"EDIT", u"", WS_BORDER, 55, 10, 10, 60, 20);
    Tap(edit, 5, 5);
    Type(edit, std::u16string(40, u'W'));
    const size_t kept = TextOf(edit).size();
    EXPECT_GT(kept, 2u);
    EXPECT_LT(kept, 40u);
    EXPECT_EQ(CountOf(55, EN_CHANGE), int(kept));
    EXPECT_GE(CountOf(55, EN_MAXTEXT), 1);
    // Narrow letters still go in where a W did not.
    Type(edit, u"\b\b\bii");
    EXPECT_EQ(TextOf(edit).size(), kept - 1);
}

TEST_F(ControlTest, SelectionIsDrawnInTheHighlightColours) {
    HWND edit = MakeControl(u"EDIT", u"select me", WS_BORDER | ES_AUTOHSCROLL, 56, 10, 10, 150, 20);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const RECT inside = {1, 1, 149, 19};
    EXPECT_EQ(CountPixels(edit, inside, highlight), 0);
    SetFocus(edit);  // selects all
    const int selected = CountPixels(edit, inside, highlight);
    EXPECT_GT(selected, 100);
    EXPECT_GT(CountPixels(edit, inside, GetSysColor(COLOR_HIGHLIGHTTEXT)), 10);  // the letters within
    // Losing the focus hides it.
    SetFocus(parent_);
    EXPECT_EQ(CountPixels(edit, inside, highlight), 0);
}

TEST_F(ControlTest, PasswordShowsStars) {
    HWND secret = MakeControl(u"EDIT", u"ab\U0001F600", WS_BORDER | ES_PASSWORD, 57, 10, 10, 100, 20);
    HWND stars = MakeControl(u"EDIT", u"***", WS_BORDER, 58, 10, 40, 100, 20);
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    const RECT inside = {1, 1, 99, 19};
    const int starPixels = CountPixels(stars, inside, white, true);
    EXPECT_GT(starPixels, 0);
    EXPECT_EQ(CountPixels(secret, inside, white, true), starPixels);
    EXPECT_EQ(TextOf(secret), u"ab\U0001F600");
}

TEST_F(ControlTest, MultilineBoxWrapsAndMovesBetweenLines) {
    HWND edit = MakeControl(u"EDIT", u"", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 60, 10, 10, 80, 100);
    Tap(edit, 5, 5);
    Type(edit, u"abc\rdef");
    EXPECT_EQ(TextOf(edit), u"abc\r\ndef");
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(8, 8)));
    Key(edit, VK_UP);
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(3, 3)));
    Key(edit, VK_DOWN);
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(8, 8)));
    Key(edit, VK_HOME);
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(5, 5)));
    Type(edit, u"\b");  // the line break goes as one character
    EXPECT_EQ(TextOf(edit), u"abcdef");
    Key(edit, VK_LEFT);
    Key(edit, VK_RIGHT);
    EXPECT_EQ(Selection(edit), DWORD(MAKELONG(3, 3)));

    // Long text wraps at blanks into lines no wider than the box.
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(u"one two three four five six seven"));
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    const RECT ink = InkBox(edit, RECT{1, 1, 79, 99}, white);
    EXPECT_GT(ink.bottom - ink.top, 40);
    EXPECT_LE(ink.right, 78);
    // A tap on the second line puts the caret there.
    Tap(edit, 2, 3 + 15 + 7);
    DWORD from = 0;
    SendMessageW(edit, EM_GETSEL, WPARAM(&from), 0);
    EXPECT_GT(from, 3u);
    EXPECT_LT(from, 20u);
    // A selection over wrapped lines is drawn on each of them.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(CountPixels(edit, RECT{1, 2 + line * 15, 79, 15 + line * 15}, highlight), 20) << "line " << line;
    // Line breaks inserted as LF alone become CR LF.
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(u""));
    SendMessageW(edit, EM_REPLACESEL, 0, LPARAM(u"x\ny"));
    EXPECT_EQ(TextOf(edit), u"x\r\ny");
}

TEST_F(ControlTest, MultilineBoxWithoutAutoScrollRefusesMoreLines) {
    // Room for two lines of the 12-pixel font.
    HWND edit = MakeControl(u"EDIT", u"", WS_BORDER | ES_MULTILINE, 61, 10, 10, 100, 34);
    Tap(edit, 5, 5);
    Type(edit, u"1\r2\r3\r4");  // the third line is refused, its text joins the second
    EXPECT_EQ(TextOf(edit), u"1\r\n234");
    EXPECT_GE(CountOf(61, EN_MAXTEXT), 1);
    // Enter in a dialog goes to the box only with ES_WANTRETURN.
    MSG enter = {edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_FALSE(SendMessageW(edit, WM_GETDLGCODE, VK_RETURN, LPARAM(&enter)) & DLGC_WANTMESSAGE);
    HWND wants = MakeControl(u"EDIT", u"", ES_MULTILINE | ES_WANTRETURN, 62, 10, 50, 100, 34);
    EXPECT_TRUE(SendMessageW(wants, WM_GETDLGCODE, VK_RETURN, LPARAM(&enter)) & DLGC_WANTMESSAGE);
    // A one-line box never takes a line break.
    HWND single = MakeControl(u"EDIT", u"", WS_BORDER | ES_AUTOHSCROLL, 63, 10, 90, 100, 20);
    Type(single, u"a\rb");
    SendMessageW(single, EM_REPLACESEL, 0, LPARAM(u"c\r\nd"));
    EXPECT_EQ(TextOf(single), u"abc");
}

TEST_F(ControlTest, BoxesTooSmallForTheirTextStillWork) {
    // Narrower than a letter: every character is a line of its own, and typing goes on.
    HWND narrow = MakeControl(u"EDIT", u"", ES_MULTILINE | ES_AUTOVSCROLL, 64, 0, 0, 6, 40);
    Tap(narrow, 1, 1);
    Type(narrow, u"unbreakableword and more");
    EXPECT_EQ(TextOf(narrow), u"unbreakableword and more");
    Key(narrow, VK_UP);
    Key(narrow, VK_HOME);
    Key(narrow, VK_END);
    Key(narrow, VK_DOWN);
    EXPECT_EQ(Selection(narrow), DWORD(MAKELONG(24, 24)));
    // No width at all: a one-line box without scrolling refuses everything.
    HWND none = MakeControl(u"EDIT", u"", WS_BORDER, 65, 0, 50, 0, 0);
    ASSERT_NE(none, nullptr);
    Type(none, u"abc");
    EXPECT_EQ(TextOf(none), u"");
    PixelOf(none, 0, 0);
    PixelOf(narrow, 0, 0);
}
