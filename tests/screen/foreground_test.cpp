// The foreground across processes, seen from a third one: the window made
// the foreground comes above the others, the next key press goes to it, and
// both processes hear WM_ACTIVATE for the window that gains and the one
// that loses activation.
#include <algorithm>
#include <string>

#include "gwe/screen_tools.h"
#include "screen_fixture.h"

namespace {

// Whether a report of `message` arrived with this wParam and lParam.
bool Reported(const std::vector<Report>& reports, UINT message, HWND window, LPARAM lParam) {
    return std::any_of(reports.begin(), reports.end(), [&](const Report& r) {
        return r.message == message && r.wParam == WPARAM(window) && r.lParam == lParam;
    });
}

// The position of a top-level window in the stacking order, top first.
int StackIndex(HWND hwnd) {
    int index = 0;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT), ++index) {
        if (w == hwnd) return index;
    }
    return -1;
}

}  // namespace

TEST_F(ScreenTest, AnotherProcessesWindowComesToTheFrontWithTheKeyboard) {
    BackgroundProgram first, second;
    HWND a = nullptr, b = nullptr;
    ASSERT_TRUE(first.Start({Bin("screen_peer"), "activation", "PeerA"}));
    ASSERT_TRUE(WaitFor(5000, [&] { return (a = FindWindowW(u"PeerA", nullptr)) != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == a; }));
    ASSERT_TRUE(second.Start({Bin("screen_peer"), "activation", "PeerB"}));
    ASSERT_TRUE(WaitFor(5000, [&] { return (b = FindWindowW(u"PeerB", nullptr)) != nullptr; }));
    // B took the foreground from A when it started: A heard so, and B is on top.
    ASSERT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 41, a, LPARAM(b)); }));
    ASSERT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 40, b, LPARAM(a)); }));
    EXPECT_LT(StackIndex(b), StackIndex(a));

    Reports().clear();
    ASSERT_TRUE(SetForegroundWindow(a));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_LT(StackIndex(a), StackIndex(b));  // at once, before A's process answers
    EXPECT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 41, b, LPARAM(a)); }));
    EXPECT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 40, a, LPARAM(b)); }));

    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "Down"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 42, a, VK_DOWN); }));
    EXPECT_FALSE(Reported(Reports(), WM_USER + 42, b, VK_DOWN));

    // And back: the keyboard follows the foreground.
    Reports().clear();
    ASSERT_TRUE(SetForegroundWindow(b));
    EXPECT_LT(StackIndex(b), StackIndex(a));
    EXPECT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 40, b, LPARAM(a)); }));
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "Up"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 42, b, VK_UP); }));
    EXPECT_FALSE(Reported(Reports(), WM_USER + 42, a, VK_UP));
}

// A window of this process made the foreground goes right under the topmost
// windows of every process, as they are when it is made so: also after
// another process has put up a topmost window, or made its own an ordinary
// one, since the last time.
TEST_F(ScreenTest, TheForegroundGoesUnderTheTopmostWindowsAsTheyAreNow) {
    HWND taskbar = StartShell();
    ASSERT_NE(taskbar, nullptr);
    HWND mine = MakeWindow(u"Mine", DefWindowProcW, 0, 0, 40, 100, 100);
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(SetForegroundWindow(mine));
    EXPECT_EQ(StackIndex(taskbar), 0);
    EXPECT_EQ(StackIndex(mine), 1);

    BackgroundProgram peer;
    HWND top = nullptr;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "topmost", "PeerTop"}));
    ASSERT_TRUE(WaitFor(5000, [&] { return (top = FindWindowW(u"PeerTop", nullptr)) != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return StackIndex(top) == 0 && IsWindowVisible(top); }));
    SetWindowPos(mine, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(SetForegroundWindow(mine));  // it stays the foreground: only to the front
    EXPECT_EQ(StackIndex(mine), 2);
    EXPECT_EQ(StackIndex(taskbar), 1);

    // No longer topmost, the peer's window stays above the foreground no more.
    ASSERT_TRUE(PostMessageW(top, WM_USER + 51, 0, 0));
    ASSERT_TRUE(WaitForReport(WM_USER + 52));
    ASSERT_TRUE(SetForegroundWindow(mine));
    EXPECT_LT(StackIndex(mine), StackIndex(top));
}

// What a tap needs to know of the screen is asked before this process
// sleeps; a topmost window that another process puts up meanwhile must
// still be over the window the tap brings to the front.
TEST_F(ScreenTest, ATapAfterAnotherProcessChangedTheScreenMeanwhileSeesItAsItIsNow) {
    static bool tapped;
    tapped = false;
    HWND mine = MakeWindow(
        u"TappedMine",
        [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message != WM_LBUTTONDOWN) return DefWindowProcW(hwnd, message, wParam, lParam);
            SetForegroundWindow(hwnd);
            tapped = true;
            return 0;
        },
        0, 0, 40, 100, 100);
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(SetForegroundWindow(mine));
    // A sleep, with nothing on the screen above this process's windows.
    UINT_PTR timer = SetTimer(nullptr, 0, 30, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) DispatchMessageW(&msg);
    KillTimer(nullptr, timer);

    BackgroundProgram peer;
    HWND top = nullptr;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "topmost", "PeerTop"}));
    ASSERT_TRUE(WaitFor(5000, [&] { return (top = FindWindowW(u"PeerTop", nullptr)) != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return StackIndex(top) == 0 && IsWindowVisible(top); }));
    ASSERT_TRUE(TapScreen(10, 60, true));
    ASSERT_TRUE(TapScreen(10, 60, false));
    ASSERT_TRUE(PumpUntil([] { return tapped; }));
    EXPECT_EQ(StackIndex(top), 0);
    EXPECT_EQ(StackIndex(mine), 1);
}

namespace {

struct Input {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Input>& InputSeen() {
    static std::vector<Input> seen;
    return seen;
}

bool Seen(HWND hwnd, UINT message, WPARAM wParam) {
    return std::any_of(InputSeen().begin(), InputSeen().end(),
                       [&](const Input& i) { return i.hwnd == hwnd && i.message == message && i.wParam == wParam; });
}

const COLORREF kParkedColour = RGB(200, 0, 0);

LRESULT CALLBACK RecordInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_LBUTTONDOWN) InputSeen().push_back({hwnd, message, wParam, lParam});
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(kParkedColour);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool PointerTo(int x, int y) {
    return RunProgram({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y)}) == 0;
}

// After what this process asked of the server so far (the keyboard's move
// among it) is carried out.
bool PressKey(const char* key) {
    SyncScreen();
    return RunProgram({"/usr/bin/xdotool", "key", key}) == 0;
}

}  // namespace

// A window shown wholly off the screen is not mapped on the server, yet it
// takes the keys and, with the capture, the taps as any shown window does.
// Moved onto the screen it is mapped and painted and keeps the keyboard;
// hidden, it lets the keyboard go to the window under the pointer.
TEST_F(ScreenTest, AWindowShownOffTheScreenTakesKeysAndTapsUntilItComesOnOrGoes) {
    ASSERT_NE(StartShell(), nullptr);
    InputSeen().clear();
    HWND parked = MakeWindow(u"Parked", RecordInput, 0, -30, -30, 10, 10);
    HWND beside = MakeWindow(u"Beside", RecordInput, 0, 100, 150, 60, 60);
    ASSERT_TRUE(parked && beside);
    Pump();
    EXPECT_TRUE(IsWindowVisible(parked));
    EXPECT_FALSE(MappedOnServer(parked));
    EXPECT_TRUE(MappedOnServer(beside));

    // Over the shell's taskbar: the keys go there unless this process has the keyboard.
    ASSERT_TRUE(PointerTo(120, 10));
    SetFocus(parked);
    ASSERT_TRUE(PressKey("Down"));
    EXPECT_TRUE(PumpUntil([&] { return Seen(parked, WM_KEYDOWN, VK_DOWN); }));
    EXPECT_FALSE(Seen(beside, WM_KEYDOWN, VK_DOWN));

    SetCapture(parked);
    Devctl({"tap", "120", "10"});
    EXPECT_TRUE(PumpUntil([&] { return Seen(parked, WM_LBUTTONDOWN, MK_LBUTTON); }));
    auto tap = std::find_if(InputSeen().begin(), InputSeen().end(),
                            [&](const Input& i) { return i.hwnd == parked && i.message == WM_LBUTTONDOWN; });
    if (tap != InputSeen().end()) {
        EXPECT_EQ(tap->lParam, MAKELPARAM(120 + 30, 10 + 30));
    }
    ReleaseCapture();

    // Same size, no repaint asked: only the exposure of the map paints it.
    ASSERT_TRUE(MoveWindow(parked, 20, 150, 10, 10, FALSE));
    EXPECT_TRUE(MappedOnServer(parked));
    ASSERT_TRUE(PressKey("Up"));
    EXPECT_TRUE(PumpUntil([&] { return Seen(parked, WM_KEYDOWN, VK_UP); }));
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(PumpUntil([&] {
        return ReadScreen(&pixels, &width, &height) && width > 25 &&
               pixels[size_t(155) * width + 25] == ((GetRValue(kParkedColour) << 16) | GetGValue(kParkedColour) << 8 |
                                                     GetBValue(kParkedColour));
    }));

    // Shown off the screen again, then hidden while it has the keyboard.
    ShowWindow(parked, SW_HIDE);
    ASSERT_TRUE(MoveWindow(parked, -30, -30, 10, 10, FALSE));
    ShowWindow(parked, SW_SHOW);
    EXPECT_FALSE(MappedOnServer(parked));
    SetFocus(parked);
    ShowWindow(parked, SW_HIDE);
    EXPECT_EQ(GetFocus(), nullptr);
    ASSERT_TRUE(PointerTo(130, 180));
    ASSERT_TRUE(PressKey("Left"));
    EXPECT_TRUE(PumpUntil([&] { return Seen(beside, WM_KEYDOWN, VK_LEFT); }));
    EXPECT_FALSE(Seen(parked, WM_KEYDOWN, VK_LEFT));
}

namespace {

std::vector<UINT>& MineHeard() {
    static std::vector<UINT> heard;
    return heard;
}

bool MineHeardActivation(WPARAM state) {
    for (UINT m : MineHeard())
        if (m == (state == WA_INACTIVE ? WM_KILLFOCUS : WM_SETFOCUS)) return true;
    return false;
}

}  // namespace

// A tap on a window that is not the foreground makes it so, whichever
// process's it is: both processes hear WM_ACTIVATE, and the keyboard moves
// with WM_KILLFOCUS and WM_SETFOCUS.
TEST_F(ScreenTest, ATapActivatesTheWindowOfEitherProcess) {
    BackgroundProgram peer;
    HWND a = nullptr;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "activation", "PeerA"}));
    ASSERT_TRUE(WaitFor(5000, [&] { return (a = FindWindowW(u"PeerA", nullptr)) != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == a && Reported(Reports(), WM_USER + 43, a, 0); }));
    MineHeard().clear();
    HWND mine = MakeWindow(
        u"TapMine",
        [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_ACTIVATE || message == WM_SETFOCUS || message == WM_KILLFOCUS)
                MineHeard().push_back(message);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        },
        0, 0, 40, 100, 100);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetForegroundWindow(), a);  // made, not activated

    // On this process's window, above the peer's.
    Reports().clear();
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "mousemove", "10", "60", "click", "1"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == mine && MineHeardActivation(WA_ACTIVE); }));
    EXPECT_EQ(GetFocus(), mine);
    EXPECT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 41, a, LPARAM(mine)); }));
    EXPECT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 44, a, 0); }));

    // On the peer's window, beside this one.
    Reports().clear();
    MineHeard().clear();
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "mousemove", "200", "300", "click", "1"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 40, a, LPARAM(mine)); }));
    EXPECT_TRUE(PumpUntil([&] { return Reported(Reports(), WM_USER + 43, a, 0); }));
    EXPECT_TRUE(PumpUntil([&] { return MineHeardActivation(WA_INACTIVE); }));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_LT(StackIndex(a), StackIndex(mine));
}
