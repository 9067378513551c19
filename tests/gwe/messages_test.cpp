// The message queue: posting, sending, quitting, timers, input and painting order.
#include <string>

#include "gwe/pointer_messages.h"
#include "gwe/queue.h"
#include "gwe/window.h"
#include "kernel/idle_release.h"
#include "gwe/screen_tools.h"
#include "window_fixture.h"
#include "x11/driver.h"

TEST_F(WindowTest, PostedMessagesArriveInOrderWithTheirParameters) {
    HWND hwnd = Make(u"w");
    ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 1, 10, -20));
    ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 2, 0, 0));
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 3, 0, 0));  // to the thread
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, WM_USER, WM_USER + 100));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    EXPECT_EQ(msg.wParam, WPARAM(10));
    EXPECT_EQ(msg.lParam, LPARAM(-20));
    // Peeking without removing leaves the message for the next look.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 100, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 2));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 2));
    ASSERT_TRUE(GetMessageW(&msg, nullptr, WM_USER, WM_USER + 100));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.message, UINT(WM_USER + 3));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));
}

TEST_F(WindowTest, SendCallsTheProcedureAtOnce) {
    HWND hwnd = Make(u"w");
    Log().clear();
    SendMessageW(hwnd, WM_USER + 9, 1, 2);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].message, UINT(WM_USER + 9));
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 1);
}

TEST_F(WindowTest, QuitEndsTheLoopAfterPostedMessages) {
    HWND hwnd = Make(u"w");
    PostMessageW(hwnd, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0) && msg.message == WM_USER);
    while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);  // paints, then the quit
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(3));
}

TEST_F(WindowTest, TimersFireUntilKilled) {
    HWND hwnd = Make(u"w", WS_POPUP);
    ASSERT_EQ(SetTimer(hwnd, 5, 10, nullptr), UINT_PTR(5));
    MSG msg;
    int fired = 0;
    while (fired < 3 && GetMessageW(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER) {
            EXPECT_EQ(msg.hwnd, hwnd);
            EXPECT_EQ(msg.wParam, WPARAM(5));
            ++fired;
        }
        DispatchMessageW(&msg);
    }
    EXPECT_TRUE(KillTimer(hwnd, 5));
    EXPECT_FALSE(KillTimer(hwnd, 5));
    PostMessageW(hwnd, WM_USER, 0, 0);
    Sleep(30);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) EXPECT_NE(msg.message, UINT(WM_TIMER));
}

TEST_F(WindowTest, TimerProcedureIsCalledByDispatch) {
    static int calls;
    calls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 5, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    ASSERT_NE(id, UINT_PTR(0));
    MSG msg;
    while (calls < 2 && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    EXPECT_EQ(calls, 2);
    KillTimer(nullptr, id);
}

TEST_F(WindowTest, PaintComesWhenInvalidAndStopsWhenValidated) {
    HWND hwnd = Make(u"w");
    Drain();
    EXPECT_GE(Count(hwnd, WM_PAINT), 1);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    RECT r = {1, 1, 5, 5};
    InvalidateRect(hwnd, &r, FALSE);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    // UpdateWindow paints at once, without the queue.
    InvalidateRect(hwnd, nullptr, TRUE);
    const int before = Count(hwnd, WM_PAINT);
    UpdateWindow(hwnd);
    EXPECT_EQ(Count(hwnd, WM_PAINT), before + 1);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(WindowTest, HiddenWindowsAreNotPainted) {
    HWND hwnd = Make(u"w", WS_POPUP);
    InvalidateRect(hwnd, nullptr, TRUE);
    Drain();
    EXPECT_EQ(Count(hwnd, WM_PAINT), 0);
}

TEST_F(WindowTest, TapBecomesButtonMessagesInClientCoordinates) {
    HWND top = Make(u"top", WS_POPUP | WS_VISIBLE, nullptr, 20, 40, 100, 100);
    HWND child = Make(u"child", WS_CHILD | WS_VISIBLE, top, 10, 10, 30, 30);
    Drain();
    Log().clear();
    TapScreen(35, 55, true);  // inside the child, at (5, 5) of it
    TapScreen(35, 55, false);
    TapScreen(25, 45, true);  // on the top window only
    MSG msg;
    int ups = 0;
    while (ups < 1 && GetMessageW(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_LBUTTONUP) ++ups;
        DispatchMessageW(&msg);
    }
    while (!Count(top, WM_LBUTTONDOWN) && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    ASSERT_EQ(Count(child, WM_LBUTTONDOWN), 1);
    for (const Received& r : Log()) {
        if (r.message != WM_LBUTTONDOWN) continue;
        if (r.hwnd == child) {
            EXPECT_EQ(GET_X_LPARAM(r.lParam), 5);
            EXPECT_EQ(GET_Y_LPARAM(r.lParam), 5);
        } else {
            EXPECT_EQ(r.hwnd, top);
            EXPECT_EQ(GET_X_LPARAM(r.lParam), 5);
        }
    }
    EXPECT_EQ(Count(child, WM_LBUTTONUP), 1);
}

TEST_F(WindowTest, CaptureTakesTheStylusInItsOwnCoordinates) {
    HWND a = Make(u"a", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 50, 50);
    HWND b = Make(u"b", WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 50, 50);
    Drain();
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    TapScreen(110, 120, true);  // over b
    MSG msg;
    while (!Count(a, WM_LBUTTONDOWN) && !Count(b, WM_LBUTTONDOWN) && GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);
    ASSERT_EQ(Count(a, WM_LBUTTONDOWN), 1);
    for (const Received& r : Log())
        if (r.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(GET_X_LPARAM(r.lParam), 110);
            EXPECT_EQ(GET_Y_LPARAM(r.lParam), 120);
        }
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Count(a, WM_CAPTURECHANGED), 1);
}

TEST_F(WindowTest, KeysBecomeKeyDownAndCharAfterTranslate) {
    HWND hwnd = Make(u"w", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 240, 320);
    Drain();
    SetFocus(hwnd);
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "--clearmodifiers", "a", "Return"}), 0);
    MSG msg;
    int returns = 0;
    while (returns == 0 && GetMessageW(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) ++returns;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Drain();
    std::u16string chars;
    for (const Received& r : Log())
        if (r.message == WM_CHAR && r.wParam != '\r') chars += WCHAR(r.wParam);
    EXPECT_GE(Count(hwnd, WM_KEYDOWN), 2);
    EXPECT_EQ(chars, u"a");
}

TEST_F(WindowTest, PostToAGoneWindowFails) {
    HWND hwnd = Make(u"w");
    DestroyWindow(hwnd);
    EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTest, IdleLoopSleepsInPoll) {
    Make(u"w");
    // The first paint and any late expose of the new window come first.
    Drain();
    Sleep(100);
    Drain();
    const long before = GweWakeups();
    MSG msg;
    SetTimer(nullptr, 0, 200, nullptr);
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) DispatchMessageW(&msg);
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    // One wait for the timer, not a spin: a handful of wake-ups at most.
    EXPECT_LE(GweWakeups() - before, 3);
}

// What a module lets go of after a quiet while goes while the loop sleeps,
// at the tick it asked for, not at the sleep after the next input.
DWORD g_idleHookRanAt = 0;
bool NoteIdleHook() {
    g_idleHookRanAt = GetTickCount();
    return false;
}

TEST_F(WindowTest, AnIdleLoopWakesWhenAModuleHasSomethingToLetGo) {
    Make(u"w");
    Drain();
    static bool registered = false;
    if (!registered) RegisterIdleRelease(NoteIdleHook);
    registered = true;
    const DWORD asked = GetTickCount();
    WakeForIdleRelease(asked + 150);
    EXPECT_GT(IdleReleaseDueIn(), 0);
    EXPECT_LE(IdleReleaseDueIn(), 150);
    g_idleHookRanAt = 0;
    SetTimer(nullptr, 0, 600, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) DispatchMessageW(&msg);
    ASSERT_NE(g_idleHookRanAt, 0u);
    EXPECT_GE(g_idleHookRanAt - asked, 150u);
    EXPECT_LT(g_idleHookRanAt - asked, 550u);  // before the timer woke the loop
}

TEST_F(WindowTest, DisabledWindowGetsNoStylus) {
    HWND owner = Make(u"owner", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 100, 100);
    HWND box = Make(u"box", WS_POPUP | WS_VISIBLE, owner, 120, 0, 100, 100);
    Drain();
    EXPECT_FALSE(EnableWindow(owner, FALSE));
    EXPECT_FALSE(IsWindowEnabled(owner));
    TapScreen(10, 10, true);  // on the disabled owner
    TapScreen(10, 10, false);
    TapScreen(130, 10, true);  // on the box
    MSG msg;
    while (!Count(box, WM_LBUTTONDOWN) && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    EXPECT_EQ(Count(owner, WM_LBUTTONDOWN), 0);
    EXPECT_TRUE(EnableWindow(owner, TRUE));  // it was disabled
}

// Looking for paint can ask the server about a window's parents, and the
// answer may bring events along; the loop must not then sleep on the
// connection with them unread.
TEST_F(WindowTest, EventsReadWhileLookingForPaintAreNotLeftWaiting) {
    HWND hidden = Make(u"hidden", WS_POPUP);
    Make(u"child", WS_CHILD | WS_VISIBLE, hidden);  // wants paint, never shown
    HWND target = Make(u"target", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 100, 20);
    for (int height = 22; height <= 120; height += 2) {
        Drain();
        Log().clear();
        // Straight to the server, unflushed: the exposure of the new rows
        // comes back only after the loop has looked at the connection.
        MoveOnServerOnly(target, 0, 0, 100, height);
        SetTimer(target, 77, 300, nullptr);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_PAINT && msg.message != WM_TIMER)
            DispatchMessageW(&msg);
        EXPECT_EQ(msg.message, UINT(WM_PAINT)) << "height " << height;
        EXPECT_EQ(msg.hwnd, target);
        // Had the loop slept, only the timer would have woken it.
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "height " << height;
        KillTimer(target, 77);
    }
}

// An answer from the server can bring events along that came before it;
// they must count as queued at once, or the loop would sleep on the
// connection with them unread.
TEST_F(WindowTest, EventsThatCameWithAnAnswerCountAsQueued) {
    HWND hwnd = Make(u"w");
    Drain();
    // Through the server, as another process sends it, then a question
    // (asked once before, so that its name is known and asks nothing).
    std::vector<uint32_t> values;
    DrvGetNumbers(DrvScreenWindow(), "_DEVICE_FOREGROUND", &values);
    DrvSendMessage(ToXId(hwnd), WM_USER + 5, 6, 7);
    DrvGetNumbers(DrvScreenWindow(), "_DEVICE_FOREGROUND", &values);
    EXPECT_TRUE(DrvEventsQueued());
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(6));
    EXPECT_EQ(msg.lParam, LPARAM(7));
}

namespace {

// Messages whose parameters are pointers in the sender, each with the
// value a hostile sender would give.
struct PointerCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
const PointerCase kPointerCases[] = {
    {"WM_CREATE", WM_CREATE, 0, 0x41414141},
    {"WM_SETTEXT", WM_SETTEXT, 0, 0x41414141},
    {"WM_GETTEXT", WM_GETTEXT, 64, 0x41414141},
    {"WM_SETTINGCHANGE with a section", WM_SETTINGCHANGE, 0, 0x41414141},
    {"WM_DRAWITEM", WM_DRAWITEM, 0, 0x41414141},
    {"WM_MEASUREITEM", WM_MEASUREITEM, 0, 0x41414141},
    {"WM_DELETEITEM", WM_DELETEITEM, 0, 0x41414141},
    {"WM_WINDOWPOSCHANGED", WM_WINDOWPOSCHANGED, 0, 0x41414141},
    {"WM_COPYDATA", 0x004A, 0, 0x41414141},
    {"WM_NOTIFY", WM_NOTIFY, 0, 0x41414141},
    {"WM_GETDLGCODE", 0x0087, 0, 0x41414141},
    {"WM_INITDIALOG", WM_INITDIALOG, 0, 0x41414141},
    {"EM_REPLACESEL", 0x00C2, 0, 0x41414141},
    {"EM_GETSEL", 0x00B0, 0x41414141, 0x41414141},
    {"LB_ADDSTRING", 0x0180, 0, 0x41414141},
    {"CB_GETLBTEXT", 0x0148, 0, 0x41414141},
};

}  // namespace

TEST_F(WindowTest, MessagesWithPointersAreNeverPosted) {
    HWND hwnd = Make(u"w");
    Drain();
    for (const PointerCase& c : kPointerCases) {
        SetLastError(0);
        EXPECT_FALSE(PostMessageW(hwnd, c.message, c.wParam, c.lParam)) << c.name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_MESSAGE_SYNC_ONLY)) << c.name;
        EXPECT_FALSE(PostMessageW(nullptr, c.message, c.wParam, c.lParam)) << c.name;
        EXPECT_FALSE(PostMessageW(HWND_BROADCAST, c.message, c.wParam, c.lParam)) << c.name;
    }
    // A change of setting without a section name, and messages of the
    // program's own range, carry numbers only.
    EXPECT_TRUE(PostMessageW(hwnd, WM_SETTINGCHANGE, 228, 0));
    EXPECT_TRUE(PostMessageW(hwnd, WM_USER + 1, 0x41414141, 0x41414141));
    MSG msg;
    int seen = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        EXPECT_FALSE(CarriesPointers(msg.message, msg.wParam, msg.lParam)) << msg.message;
        seen += msg.message == WM_SETTINGCHANGE || msg.message == WM_USER + 1;
    }
    EXPECT_EQ(seen, 2);
    // Sent within the process, the pointer is good: the procedure runs.
    WCHAR text[8] = {};
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 8, LPARAM(text)), 1);
    EXPECT_EQ(std::u16string(text), u"w");
}

// Any client of the X server can send a device message: one with pointers
// that comes that way is dropped, the rest arrive.
TEST_F(WindowTest, PointersFromOutsideAreDropped) {
    HWND hwnd = Make(u"w");
    Drain();
    for (const PointerCase& c : kPointerCases)
        DrvSendMessage(ToXId(hwnd), c.message, uint32_t(c.wParam), uint32_t(c.lParam));
    DrvSendMessage(ToXId(hwnd), WM_USER + 7, 0x41414141, 0x41414141);
    Log().clear();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_USER + 7) DispatchMessageW(&msg);
    EXPECT_EQ(msg.lParam, LPARAM(0x41414141));
    for (const PointerCase& c : kPointerCases) EXPECT_EQ(Count(hwnd, c.message), 0) << c.name;
    WCHAR text[8] = {};
    GetWindowTextW(hwnd, text, 8);
    EXPECT_EQ(std::u16string(text), u"w");
}

// A WM_TIMER's lParam is called only when it is the procedure of a timer of
// this thread; any other value, posted or sent from outside, calls nothing.
TEST_F(WindowTest, DispatchCallsOnlyRegisteredTimerProcedures) {
    static int calls;
    calls = 0;
    const TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { ++calls; };
    HWND hwnd = Make(u"w");
    Drain();
    const MSG foreign = {hwnd, WM_TIMER, 1, LPARAM(0x42424242), 0, {}};
    EXPECT_EQ(DispatchMessageW(&foreign), 0);
    const MSG unregistered = {hwnd, WM_TIMER, 1, LPARAM(reinterpret_cast<intptr_t>(proc)), 0, {}};
    DispatchMessageW(&unregistered);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(PostMessageW(hwnd, WM_TIMER, 1, 0x42424242));
    DrvSendMessage(ToXId(hwnd), WM_TIMER, 1, 0x42424242);
    ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 8, 0, 0));
    DrvSendMessage(ToXId(hwnd), WM_USER + 9, 0, 0);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_USER + 9) DispatchMessageW(&msg);
    // Registered, the same procedure is called, by its timer or by a post.
    const UINT_PTR id = SetTimer(nullptr, 0, 100000, proc);
    ASSERT_NE(id, UINT_PTR(0));
    DispatchMessageW(&unregistered);
    EXPECT_EQ(calls, 1);
    KillTimer(nullptr, id);
    DispatchMessageW(&unregistered);
    EXPECT_EQ(calls, 1);
}
