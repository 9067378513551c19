// Push buttons, check boxes, radio groups and group boxes: what a tap does,
// what the parent hears, and what is drawn.
#include "control_fixture.h"

namespace {
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
}  // namespace

TEST_F(ControlTest, PushButtonClicksOnReleaseInsideOnly) {
    HWND ok = MakeControl(u"BUTTON", u"OK", BS_PUSHBUTTON, 10, 10, 10, 60, 22);
    ASSERT_NE(ok, nullptr);
    Tap(ok, 30, 10);
    ASSERT_EQ(CountOf(10, BN_CLICKED), 1);
    EXPECT_EQ(Notifications()[0].control, ok);

    // Down on it, dragged off, released outside: no click.
    SendMessageW(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 10));
    EXPECT_TRUE(SendMessageW(ok, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageW(ok, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 10));
    EXPECT_FALSE(SendMessageW(ok, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageW(ok, WM_LBUTTONUP, 0, MAKELPARAM(100, 10));
    Drain();
    EXPECT_EQ(CountOf(10, BN_CLICKED), 1);

    // Through the X server: the real stylus path with capture.
    TapScreen(40, 20);
    EXPECT_EQ(CountOf(10, BN_CLICKED), 2);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlTest, AutoCheckBoxTogglesBeforeItNotifies) {
    HWND box = MakeControl(u"button", u"Show", BS_AUTOCHECKBOX, 11, 10, 10, 100, 20);
    static UINT seen = 99;
    // The parent reads the check when it hears the click.
    SetWindowLongW(parent_, GWL_WNDPROC, LONG_PTR(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_COMMAND) seen = UINT(SendMessageW(HWND(l), BM_GETCHECK, 0, 0));
        return DefWindowProcW(h, m, w, l);
    }));
    Tap(box, 5, 10);
    EXPECT_EQ(seen, UINT(BST_CHECKED));
    Tap(box, 5, 10);
    EXPECT_EQ(seen, UINT(BST_UNCHECKED));
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ControlTest, CheckStatesByType) {
    struct Case {
        DWORD type;
        UINT afterTaps[3];
    } cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},  // the program checks it
        {BS_PUSHBUTTON, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
    };
    int id = 100;
    for (const Case& c : cases) {
        HWND b = MakeControl(u"BUTTON", u"x", c.type, id, 0, 0, 80, 20);
        for (int i = 0; i < 3; ++i) {
            Tap(b, 5, 5);
            EXPECT_EQ(UINT(SendMessageW(b, BM_GETCHECK, 0, 0)), c.afterTaps[i]) << "type " << c.type << " tap " << i;
        }
        EXPECT_EQ(CountOf(id, BN_CLICKED), 3);
        DestroyWindow(b);
        ++id;
    }
    // BM_SETCHECK keeps to the states a type has.
    HWND two = MakeControl(u"BUTTON", u"x", BS_CHECKBOX, 200, 0, 0, 80, 20);
    SendMessageW(two, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessageW(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    HWND three = MakeControl(u"BUTTON", u"x", BS_3STATE, 201, 0, 30, 80, 20);
    SendMessageW(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessageW(three, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
}

TEST_F(ControlTest, AutoRadiosUncheckTheOthersOfTheirGroupOnly) {
    HWND a = MakeControl(u"BUTTON", u"A", BS_AUTORADIOBUTTON | WS_GROUP, 1, 0, 0, 80, 20);
    HWND b = MakeControl(u"BUTTON", u"B", BS_AUTORADIOBUTTON, 2, 0, 20, 80, 20);
    HWND c = MakeControl(u"BUTTON", u"C", BS_AUTORADIOBUTTON, 3, 0, 40, 80, 20);
    HWND d = MakeControl(u"BUTTON", u"D", BS_AUTORADIOBUTTON | WS_GROUP, 4, 0, 60, 80, 20);
    SendMessageW(d, BM_SETCHECK, BST_CHECKED, 0);
    Tap(b, 5, 5);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    Tap(c, 5, 5);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    Tap(a, 5, 5);
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(d, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
    EXPECT_EQ(CountOf(2, BN_CLICKED) + CountOf(3, BN_CLICKED) + CountOf(1, BN_CLICKED), 3);
    EXPECT_EQ(SendMessageW(a, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

TEST_F(ControlTest, DisabledButtonsNeitherChangeNorNotify) {
    HWND box = MakeControl(u"BUTTON", u"Box", BS_AUTOCHECKBOX | WS_DISABLED, 5, 0, 0, 80, 20);
    HWND push = MakeControl(u"BUTTON", u"Go", BS_PUSHBUTTON, 6, 0, 30, 80, 20);
    EnableWindow(push, FALSE);
    for (HWND b : {box, push}) {
        Tap(b, 5, 5);
        SendMessageW(b, BM_CLICK, 0, 0);
        SendMessageW(b, WM_KEYDOWN, VK_SPACE, 1);
        SendMessageW(b, WM_KEYUP, VK_SPACE, 1);
    }
    Drain();
    EXPECT_TRUE(Notifications().empty());
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EnableWindow(push, TRUE);
    Tap(push, 5, 5);
    EXPECT_EQ(CountOf(6, BN_CLICKED), 1);
}

TEST_F(ControlTest, SpaceClicksAndBmClickClicks) {
    HWND box = MakeControl(u"BUTTON", u"Box", BS_AUTOCHECKBOX, 7, 0, 0, 80, 20);
    SetFocus(box);
    Key(box, VK_SPACE);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(CountOf(7, BN_CLICKED), 2);
    EXPECT_TRUE(SendMessageW(box, BM_GETSTATE, 0, 0) & BST_FOCUS);
}

TEST_F(ControlTest, DialogCodesAndDefaultStyle) {
    HWND push = MakeControl(u"BUTTON", u"a", BS_PUSHBUTTON, 1, 0, 0, 60, 20);
    HWND def = MakeControl(u"BUTTON", u"b", BS_DEFPUSHBUTTON, 2, 0, 30, 60, 20);
    HWND group = MakeControl(u"BUTTON", u"c", BS_GROUPBOX, 3, 0, 60, 60, 40);
    HWND box = MakeControl(u"BUTTON", u"d", BS_CHECKBOX, 4, 0, 110, 60, 20);
    EXPECT_EQ(SendMessageW(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(SendMessageW(def, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageW(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_EQ(SendMessageW(box, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
    // The dialog manager moves the default look from one button to another.
    SendMessageW(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageW(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageW(def, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(SendMessageW(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLongW(push, GWL_STYLE) & WS_VISIBLE);
    // A group box takes no taps.
    Tap(group, 10, 10);
    EXPECT_EQ(CountOf(3, BN_CLICKED), 0);
}

TEST_F(ControlTest, CheckBoxDrawsItsTick) {
    HWND box = MakeControl(u"BUTTON", u"Tick", BS_AUTOCHECKBOX, 1, 10, 10, 100, 13);
    // The box is at the left, 13 pixels, a black frame round white.
    EXPECT_EQ(PixelOf(box, 0, 6), kBlack);
    EXPECT_EQ(PixelOf(box, 6, 8), kWhite);
    Tap(box, 5, 5);
    EXPECT_EQ(PixelOf(box, 6, 8), kBlack);  // the tick's low point
    EXPECT_EQ(PixelOf(box, 2, 2), kWhite);
    // Greyed when disabled.
    EnableWindow(box, FALSE);
    EXPECT_EQ(PixelOf(box, 6, 8), GetSysColor(COLOR_GRAYTEXT));
}

TEST_F(ControlTest, PushButtonLooksPressedWhileTheStylusIsDown) {
    HWND b = MakeControl(u"BUTTON", u"", BS_PUSHBUTTON, 1, 10, 10, 60, 22);
    EXPECT_EQ(PixelOf(b, 0, 0), kBlack);  // the frame
    EXPECT_EQ(PixelOf(b, 10, 11), GetSysColor(COLOR_BTNFACE));
    SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(PixelOf(b, 10, 11), GetSysColor(COLOR_HIGHLIGHT));
    SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(PixelOf(b, 10, 11), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ControlTest, MultilineButtonTextWraps) {
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    const LPCWSTR text = u"Launch it when the device resets.";
    HWND wrapped = MakeControl(u"BUTTON", text, BS_AUTOCHECKBOX | BS_MULTILINE, 1, 0, 0, 120, 40);
    HWND single = MakeControl(u"BUTTON", text, BS_AUTOCHECKBOX, 2, 0, 50, 120, 40);
    // The text only, right of the box.
    const RECT textArea = {18, 0, 120, 40};
    const RECT two = InkBox(wrapped, textArea, white);
    const RECT one = InkBox(single, textArea, white);
    EXPECT_GT(two.bottom - two.top, 20);  // two lines of a 12-pixel font
    EXPECT_LT(one.bottom - one.top, 16);
    EXPECT_GT(one.right, 115);            // one line runs to the edge and is cut
}

TEST_F(ControlTest, LeftTextPutsTheBoxOnTheRight) {
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    HWND box = MakeControl(u"BUTTON", u"", BS_CHECKBOX | BS_LEFTTEXT, 1, 0, 0, 100, 13);
    const RECT ink = InkBox(box, RECT{0, 0, 100, 13}, white);
    EXPECT_EQ(ink.left, 87);
    EXPECT_EQ(ink.right, 100);
}

TEST_F(ControlTest, GroupBoxFramesItsAreaWithTheTextInTheTopEdge) {
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    const COLORREF line = GetSysColor(COLOR_BTNSHADOW);
    HWND group = MakeControl(u"BUTTON", u"Group", BS_GROUPBOX, 1, 0, 0, 150, 60);
    EXPECT_EQ(PixelOf(group, 0, 30), line);    // left side
    EXPECT_EQ(PixelOf(group, 149, 30), line);  // right side
    EXPECT_EQ(PixelOf(group, 75, 59), line);   // bottom
    EXPECT_EQ(PixelOf(group, 75, 30), white);  // inside
    const RECT label = InkBox(group, RECT{2, 0, 148, 14}, white);
    EXPECT_LE(label.left, 10);      // the text near the left of the top edge...
    EXPECT_GT(label.right, 120);    // ...and the line after it
}

TEST_F(ControlTest, FocusedButtonsShowAMark) {
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    HWND box = MakeControl(u"BUTTON", u"Box", BS_AUTOCHECKBOX, 1, 0, 0, 100, 20);
    const int before = CountPixels(box, RECT{16, 0, 100, 20}, white, true);
    SetFocus(box);
    EXPECT_GT(CountPixels(box, RECT{16, 0, 100, 20}, white, true), before);
    SetFocus(parent_);
    EXPECT_EQ(CountPixels(box, RECT{16, 0, 100, 20}, white, true), before);
}

TEST_F(ControlTest, AControlMayBeDestroyedByItsOwnNotification) {
    // The parent closes whatever tells it something, as a Close button's window does.
    SetWindowLongW(parent_, GWL_WNDPROC, LONG_PTR(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_COMMAND && HIWORD(w) != EN_SETFOCUS && HIWORD(w) != EN_KILLFOCUS) DestroyWindow(HWND(l));
        return DefWindowProcW(h, m, w, l);
    }));
    struct Case {
        LPCWSTR className;
        DWORD style;
        std::u16string typed;
    } cases[] = {
        {u"BUTTON", BS_PUSHBUTTON, u""},
        {u"BUTTON", BS_AUTORADIOBUTTON, u""},
        {u"BUTTON", BS_AUTOCHECKBOX, u" "},  // Space from the keyboard
        {u"EDIT", ES_AUTOHSCROLL, u"x"},    // EN_CHANGE
        {u"STATIC", SS_NOTIFY, u""},
    };
    int index = 0;
    for (const Case& c : cases) {
        HWND w = MakeControl(c.className, u"", c.style, 1, 0, 0, 80, 20);
        ASSERT_NE(w, nullptr);
        ++index;
        SetFocus(w);
        if (c.typed == u" ") {
            SendMessageW(w, WM_KEYDOWN, VK_SPACE, 1);
            SendMessageW(w, WM_KEYUP, VK_SPACE, 1);
        } else if (!c.typed.empty()) {
            Type(w, c.typed);
        } else {
            Tap(w, 5, 5);
        }
        Drain();
        EXPECT_FALSE(IsWindow(w)) << "case " << index;
    }
    // EN_MAXTEXT is the only word of a full box.
    HWND full = MakeControl(u"EDIT", u"ab", ES_AUTOHSCROLL, 2, 0, 0, 80, 20);
    SendMessageW(full, EM_LIMITTEXT, 2, 0);
    SendMessageW(full, EM_SETSEL, 2, 2);
    SendMessageW(full, WM_CHAR, u'c', 1);
    Drain();
    EXPECT_FALSE(IsWindow(full));
}

TEST_F(ControlTest, OwnerDrawnButtonAsksItsParentToDrawIt) {
    static std::vector<DRAWITEMSTRUCT> asked;
    asked.clear();
    SetWindowLongW(parent_, GWL_WNDPROC, LONG_PTR(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_DRAWITEM) {
            const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            asked.push_back(*item);
            HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
            FillRect(item->hDC, &item->rcItem, green);
            DeleteObject(green);
            return TRUE;
        }
        if (m == WM_COMMAND) asked.push_back({});  // the click, in order
        return DefWindowProcW(h, m, w, l);
    }));
    HWND b = MakeControl(u"BUTTON", u"", BS_OWNERDRAW, 9, 10, 10, 40, 20);
    EXPECT_EQ(PixelOf(b, 20, 10), RGB(0, 255, 0));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().CtlType, UINT(ODT_BUTTON));
    EXPECT_EQ(asked.back().CtlID, 9u);
    EXPECT_EQ(asked.back().hwndItem, b);
    EXPECT_EQ(asked.back().itemState & ODS_SELECTED, 0u);
    SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PixelOf(b, 0, 0);
    EXPECT_TRUE(asked.back().itemState & ODS_SELECTED);
    EXPECT_TRUE(asked.back().itemState & ODS_FOCUS);
    SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(asked.back().CtlType, 0u);  // the click...
    PixelOf(b, 0, 0);
    EXPECT_EQ(asked.back().itemState & ODS_SELECTED, 0u);  // ...and then the button was drawn up again
}
