// Cut, copy, paste, clear and select-all in the edit box, by message and by
// the keys a person presses, with the text going through the clipboard that
// the host desktop shares.
#include "control_fixture.h"
#include "host_clipboard.h"

namespace {

void Select(HWND edit, int from, int to) { SendMessageW(edit, EM_SETSEL, WPARAM(from), LPARAM(to)); }

DWORD Selection(HWND edit) {
    DWORD from = 99, to = 99;
    SendMessageW(edit, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    return MAKELONG(from, to);
}

// Holds a modifier on the X keyboard while the key goes, as a person would,
// until what the key does is done: the box sees the modifier down when the
// key arrives.
class EditClipboardTest : public ControlTest {
protected:
    template <typename F>
    static bool Chord(const char* modifier, int vk, const char* key, F done) {
        bool pressed = RunProgram({"/usr/bin/xdotool", "keydown", modifier}) == 0 &&
                       PumpUntil([vk] { return (GetKeyState(vk) & 0x8000) != 0; }) &&
                       RunProgram({"/usr/bin/xdotool", "key", key}) == 0;
        bool worked = pressed && WaitFor(5000, [&] {
            Drain();
            return done();
        });
        RunProgram({"/usr/bin/xdotool", "keyup", modifier});
        return PumpUntil([vk] { return (GetKeyState(vk) & 0x8000) == 0; }) && worked;
    }
};

}  // namespace

TEST_F(ControlTest, EditMessagesCutCopyPasteAndClearTheSelection) {
    struct Case {
        UINT message;
        DWORD style;
        const char16_t* before;  // text on the clipboard before
        const char16_t* text;    // the box's text after
        const char* host;        // the clipboard after, as host text
        int changes;             // EN_CHANGE heard
    } cases[] = {
        {WM_COPY, 0, u"old", u"abcdef", "bcd", 0},
        {WM_CUT, 0, u"old", u"aef", "bcd", 1},
        {WM_PASTE, 0, u"XY", u"aXYef", "XY", 1},
        {WM_PASTE, 0, u"first\r\nsecond", u"afirstef", "first\r\nsecond", 1},  // one line only
        {WM_CLEAR, 0, u"old", u"aef", "old", 1},
        {WM_COPY, ES_PASSWORD, u"old", u"abcdef", "old", 0},  // a password never leaves
        {WM_CUT, ES_PASSWORD, u"old", u"abcdef", "old", 0},
        {WM_COPY, ES_READONLY, u"old", u"abcdef", "bcd", 0},  // read-only: copy only
        {WM_CUT, ES_READONLY, u"old", u"abcdef", "old", 0},
        {WM_PASTE, ES_READONLY, u"XY", u"abcdef", "XY", 0},
    };
    int id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " style " << c.style);
        HWND edit = MakeControl(u"EDIT", u"abcdef", WS_BORDER | ES_AUTOHSCROLL | c.style, ++id, 10, 10, 200, 20);
        ASSERT_NE(edit, nullptr);
        std::u16string before = c.before;
        ASSERT_TRUE(OpenClipboard(edit));
        EmptyClipboard();
        HLOCAL block = LocalAlloc(LMEM_FIXED, (before.size() + 1) * sizeof(WCHAR));
        before.copy(static_cast<WCHAR*>(block), before.size());
        static_cast<WCHAR*>(block)[before.size()] = 0;
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
        Select(edit, 1, 4);
        SendMessageW(edit, c.message, 0, 0);
        Drain();
        EXPECT_EQ(TextOf(edit), c.text);
        EXPECT_EQ(CountOf(id, EN_CHANGE), c.changes);
        std::string host;
        ASSERT_TRUE(HostPaste(&host));
        EXPECT_EQ(host, c.host);
        DestroyWindow(edit);
    }
}

TEST_F(ControlTest, PasteKeepsToTheLimit) {
    HWND edit = MakeControl(u"EDIT", u"abc", WS_BORDER | ES_AUTOHSCROLL, 40, 10, 10, 200, 20);
    SendMessageW(edit, EM_LIMITTEXT, 5, 0);
    ASSERT_TRUE(HostCopy("123456"));
    Select(edit, 3, 3);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), u"abc12");
    EXPECT_EQ(CountOf(40, EN_MAXTEXT), 1);
}

// A path copied in a host program goes into the box with Ctrl+V (and
// Shift+Insert); the box's text goes out with Ctrl+A and Ctrl+C (and
// Ctrl+Insert, Ctrl+X, Shift+Delete).
TEST_F(EditClipboardTest, EditKeysShareTextWithHostPrograms) {
    HWND edit = MakeControl(u"EDIT", u"", WS_BORDER | ES_AUTOHSCROLL, 41, 10, 10, 220, 20);
    Tap(edit, 5, 5);
    Drain();
    ASSERT_EQ(GetFocus(), edit);
    ASSERT_TRUE(HostCopy("\\My Documents\\Projects"));
    EXPECT_TRUE(Chord("ctrl", VK_CONTROL, "v", [&] { return TextOf(edit) == u"\\My Documents\\Projects"; }));
    EXPECT_TRUE(Chord("shift", VK_SHIFT, "Insert",
                      [&] { return TextOf(edit) == u"\\My Documents\\Projects\\My Documents\\Projects"; }));

    SetWindowTextW(edit, u"\\Storage Card\\Notes");
    std::string host;
    EXPECT_TRUE(Chord("ctrl", VK_CONTROL, "a", [&] { return Selection(edit) == DWORD(MAKELONG(0, 19)); }));
    EXPECT_TRUE(Chord("ctrl", VK_CONTROL, "c", [&] { return HostPaste(&host) && host == "\\Storage Card\\Notes"; }));
    Select(edit, 1, 8);
    EXPECT_TRUE(Chord("ctrl", VK_CONTROL, "Insert", [&] { return HostPaste(&host) && host == "Storage"; }));
    Select(edit, 0, 1);
    EXPECT_TRUE(Chord("shift", VK_SHIFT, "Delete", [&] { return TextOf(edit) == u"Storage Card\\Notes"; }));
    EXPECT_TRUE(HostPaste(&host));
    EXPECT_EQ(host, "\\");
    Select(edit, 0, 8);
    EXPECT_TRUE(Chord("ctrl", VK_CONTROL, "x", [&] { return TextOf(edit) == u"Card\\Notes"; }));
    EXPECT_TRUE(HostPaste(&host));
    EXPECT_EQ(host, "Storage ");

    // A chord as fast as a tool sends it: the release of Ctrl is read in the
    // same breath as the V, and the box must still see Ctrl held with it.
    ASSERT_TRUE(HostCopy("fast"));
    SetWindowTextW(edit, u"");
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "ctrl+v"}), 0);
    EXPECT_TRUE(WaitFor(5000, [&] {
        Drain();
        return TextOf(edit) == u"fast";
    }));
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
}
