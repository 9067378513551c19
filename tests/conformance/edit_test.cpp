// The edit box as a program relies on it: the notifications of each change
// and their order, what WM_CHAR answers, the clipboard characters and a
// password box that keeps its text to itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace {

std::u16string Text(HWND hwnd) {
    WCHAR buffer[64] = {};
    SendMessageW(hwnd, WM_GETTEXT, 64, LPARAM(buffer));
    return buffer;
}

// The clipboard's text, or "(none)".
std::u16string ClipboardText(HWND owner) {
    std::u16string text = u"(none)";
    if (!OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) text = static_cast<const WCHAR*>(data);
    CloseClipboard();
    return text;
}

void SetClipboardText(HWND owner, const std::u16string& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
    ASSERT_NE(block, nullptr);
    text.copy(static_cast<WCHAR*>(block), text.size());
    static_cast<WCHAR*>(block)[text.size()] = 0;
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    CloseClipboard();
}

struct Action {
    UINT message;
    WPARAM wParam;
    const char16_t* text;  // lParam, when the message takes text

    LRESULT SendTo(HWND edit) const { return SendMessageW(edit, message, wParam, LPARAM(text)); }
};

}  // namespace

// The box every case starts from: "abcdef" with "bcd" selected, and the
// given text on the clipboard.
class EditConformance : public ScreenConformance {
protected:
    HWND Box(DWORD style, int id, const std::u16string& clipboard) {
        HWND edit = Child(u"EDIT", u"abcdef", WS_BORDER | ES_AUTOHSCROLL | style, id);
        if (!edit) return nullptr;
        SetClipboardText(parent_, clipboard);
        SendMessageW(edit, EM_SETSEL, 1, 4);
        return edit;
    }
};

// Every change the box shows: EN_UPDATE, then EN_CHANGE, from the box
// itself; nothing for what changes nothing.
TEST_F(EditConformance, ChangesNotifyUpdateThenChange) {
    const std::vector<WORD> changed = {EN_UPDATE, EN_CHANGE};
    const std::vector<WORD> none;
    struct Case {
        const char* name;
        DWORD style;
        Action action;
        const char16_t* text;  // after, from "abcdef" with "bcd" selected
        std::vector<WORD> heard;
    } cases[] = {
        {"typed", 0, {WM_CHAR, u'x', nullptr}, u"axef", changed},
        {"backspace", 0, {WM_CHAR, 0x08, nullptr}, u"aef", changed},
        {"delete key", 0, {WM_KEYDOWN, VK_DELETE, nullptr}, u"aef", changed},
        {"replace", 0, {EM_REPLACESEL, FALSE, u"XY"}, u"aXYef", changed},
        {"replace, read-only box", ES_READONLY, {EM_REPLACESEL, FALSE, u"XY"}, u"aXYef", changed},
        {"set text", 0, {WM_SETTEXT, 0, u"set"}, u"set", changed},
        {"set the same text", 0, {WM_SETTEXT, 0, u"abcdef"}, u"abcdef", changed},
        {"set text, several lines", ES_MULTILINE, {WM_SETTEXT, 0, u"set"}, u"set", none},
        {"cut", 0, {WM_CUT, 0, nullptr}, u"aef", changed},
        {"paste", 0, {WM_PASTE, 0, nullptr}, u"aclipef", changed},
        {"clear", 0, {WM_CLEAR, 0, nullptr}, u"aef", changed},
        {"copy", 0, {WM_COPY, 0, nullptr}, u"abcdef", none},
        {"typed, read-only", ES_READONLY, {WM_CHAR, u'x', nullptr}, u"abcdef", none},
        {"typed, letter in a number box", ES_NUMBER, {WM_CHAR, u'x', nullptr}, u"abcdef", none},
        {"typed Return, one line", 0, {WM_CHAR, u'\r', nullptr}, u"abcdef", none},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = Box(c.style, ++id, u"clip");
        ASSERT_NE(edit, nullptr);
        Drain();
        Commands().clear();
        c.action.SendTo(edit);
        Drain();
        EXPECT_EQ(Text(edit), c.text);
        std::vector<WORD> heard;
        for (const Command& command : Commands()) {
            EXPECT_EQ(command.id, id);
            EXPECT_EQ(command.control, edit);
            if (command.code == EN_UPDATE || command.code == EN_CHANGE) heard.push_back(command.code);
        }
        EXPECT_EQ(heard, c.heard);
        DestroyWindow(edit);
    }
}

// Text set in code is not an edit by the user: the box stays unmodified and
// its selection starts again at the start.
TEST_F(EditConformance, SetTextIsNoEditByTheUser) {
    HWND edit = Child(u"EDIT", u"abc", WS_BORDER | ES_AUTOHSCROLL, 10);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_CHAR, u'x', 1);
    ASSERT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    auto [done, error] = Seeded([&] { return SendMessageW(edit, WM_SETTEXT, 0, LPARAM(u"hello")); });
    EXPECT_EQ(done, TRUE);
    EXPECT_EQ(error, kSeededError);
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 0)));
}

// The box takes every character it is sent, the ones it does nothing with
// included; a dialog reads Return and Tab from WM_GETDLGCODE instead.
TEST_F(EditConformance, CharAnswersOne) {
    const DWORD styles[] = {0, ES_MULTILINE, ES_READONLY, ES_PASSWORD, ES_NUMBER, WS_DISABLED};
    const WCHAR chars[] = {u'a', u'5', u'\r', u'\t', 0x08, 0x1B, 0x18, 0x03, 0x16, 0x01, 0x7F};
    int id = 200;
    for (DWORD style : styles) {
        HWND edit = Child(u"EDIT", u"text", WS_BORDER | ES_AUTOHSCROLL | style, ++id);
        ASSERT_NE(edit, nullptr);
        for (WCHAR ch : chars) EXPECT_EQ(SendMessageW(edit, WM_CHAR, ch, 1), 1) << "style " << style << " char " << int(ch);
        DestroyWindow(edit);
    }
}

// Ctrl+X, Ctrl+C and Ctrl+V as the characters 24, 3 and 22; a password box
// lets nothing out, by character or by message, and still takes a paste.
TEST_F(EditConformance, ClipboardCharactersAndPasswords) {
    struct Case {
        const char* name;
        DWORD style;
        Action action;
        const char16_t* text;  // after, from "abcdef" with "bcd" selected
        const char16_t* clipboard;  // after, from "old"
    } cases[] = {
        {"Ctrl+X", 0, {WM_CHAR, 0x18, nullptr}, u"aef", u"bcd"},
        {"Ctrl+C", 0, {WM_CHAR, 0x03, nullptr}, u"abcdef", u"bcd"},
        {"Ctrl+V", 0, {WM_CHAR, 0x16, nullptr}, u"aoldef", u"old"},
        {"Ctrl+X, read-only", ES_READONLY, {WM_CHAR, 0x18, nullptr}, u"abcdef", u"old"},
        {"Ctrl+C, read-only", ES_READONLY, {WM_CHAR, 0x03, nullptr}, u"abcdef", u"bcd"},
        {"Ctrl+V, read-only", ES_READONLY, {WM_CHAR, 0x16, nullptr}, u"abcdef", u"old"},
        {"Ctrl+X, password", ES_PASSWORD, {WM_CHAR, 0x18, nullptr}, u"abcdef", u"old"},
        {"Ctrl+C, password", ES_PASSWORD, {WM_CHAR, 0x03, nullptr}, u"abcdef", u"old"},
        {"WM_CUT, password", ES_PASSWORD, {WM_CUT, 0, nullptr}, u"abcdef", u"old"},
        {"WM_COPY, password", ES_PASSWORD, {WM_COPY, 0, nullptr}, u"abcdef", u"old"},
        {"Ctrl+V, password", ES_PASSWORD, {WM_CHAR, 0x16, nullptr}, u"aoldef", u"old"},
    };
    int id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = Box(c.style, ++id, u"old");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(c.action.SendTo(edit), c.action.message == WM_CHAR ? 1 : 0);
        Drain();
        EXPECT_EQ(Text(edit), c.text);
        EXPECT_EQ(ClipboardText(parent_), c.clipboard);
        DestroyWindow(edit);
    }
}
