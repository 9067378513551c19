// The message queue: posting, sending, quitting, timers, input and painting order.
#include <string>

#include "gwe/queue.h"
#include "gwe/window.h"
#include "gwe/screen_tools.h"
#include "window_fixture.h"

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
