// Two device processes on one screen: finding each other, posting messages,
// a child window in another process's window, hotkeys held for the device.
#include <memory>
#include <string>
#include <vector>

#include "gwe/request_batch.h"
#include "screen_fixture.h"

TEST_F(ScreenTest, TwoProcessesFindEachOtherByClassAndPost) {
    BackgroundProgram peer;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "echo", "Peer"}));
    HWND hwnd = nullptr;
    ASSERT_TRUE(WaitFor(5000, [&] { return (hwnd = FindWindowW(u"peer", nullptr)) != nullptr; }));
    WCHAR cls[16];
    EXPECT_EQ(GetClassNameW(hwnd, cls, 16), 4);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    EXPECT_EQ(pid, DWORD(peer.Pid()));
    EXPECT_FALSE(DestroyWindow(hwnd));  // not this process's window

    ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 5, 7, -3));
    Report report;
    ASSERT_TRUE(WaitForReport(WM_USER + 6, &report));
    EXPECT_EQ(report.wParam, WPARAM(7));
    EXPECT_EQ(report.lParam, LPARAM(-3));

    // devctl posts by class name too.
    int code;
    Devctl({"post", "Peer", "1040", "1", "2"}, &code);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(WaitForReport(1041, &report));
    EXPECT_EQ(report.lParam, LPARAM(2));
    Devctl({"post", "Nobody", "1040"}, &code);
    EXPECT_EQ(code, 2);

    PostMessageW(hwnd, WM_USER + 100, 0, 0);  // ends the peer's loop
    EXPECT_EQ(peer.Wait(5000), 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

// This process's own list of a window's children gives way to the server's
// once another process has put a child in it.
TEST_F(ScreenTest, ChildrenOfAnotherProcessCountAmongAWindowsChildren) {
    auto makeChild = [&] {
        return CreateWindowExW(0, u"Home", u"", WS_CHILD, 0, 0, 5, 5, home_, nullptr, nullptr, nullptr);
    };
    auto children = [&] {
        std::vector<HWND> list;
        for (HWND w = GetWindow(home_, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) list.push_back(w);
        return list;
    };
    HWND first = makeChild();
    ASSERT_NE(first, nullptr);
    BackgroundProgram peer;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "child", "Home"}));
    ASSERT_TRUE(PumpUntil([&] { return children().size() == 2; }));
    HWND theirs = children()[1];
    HWND last = makeChild();
    EXPECT_EQ(children(), (std::vector<HWND>{first, theirs, last}));
    EXPECT_EQ(GetWindow(theirs, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDLAST), last);
}

TEST_F(ScreenTest, ChildInAnotherProcessTaskbarReceivesTap) {
    HWND taskbar = StartShell();
    ASSERT_NE(taskbar, nullptr);
    BackgroundProgram peer;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "child", "HHTaskBar"}));
    HWND button = nullptr;
    ASSERT_TRUE(WaitFor(5000, [&] { return (button = GetWindow(taskbar, GW_CHILD)) != nullptr; }));
    EXPECT_EQ(GetParent(button), taskbar);
    WCHAR cls[32];
    GetClassNameW(button, cls, 32);
    EXPECT_EQ(std::u16string(cls), u"PeerButton");
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(button) != FALSE; }));

    int code;
    Devctl({"tap", "12", "7"}, &code);
    ASSERT_EQ(code, 0);
    Report report;
    ASSERT_TRUE(WaitForReport(WM_USER + 10, &report));
    EXPECT_EQ(GET_X_LPARAM(report.lParam), 12);
    EXPECT_EQ(GET_Y_LPARAM(report.lParam), 7);

    // A tap elsewhere on the taskbar is not the child's.
    Reports().clear();
    Devctl({"tap", "100", "7"});
    EXPECT_FALSE(WaitForReport(WM_USER + 10, nullptr, 300));
}

TEST_F(ScreenTest, HotKeyIsHeldForTheWholeDeviceAndButtonsReachIt) {
    HWND shellTaskbar = StartShell();
    ASSERT_NE(shellTaskbar, nullptr);
    auto peer = std::make_unique<BackgroundProgram>();
    ASSERT_TRUE(peer->Start({Bin("screen_peer"), "hotkey", "0xC1"}));
    Report report;
    ASSERT_TRUE(WaitForReport(WM_USER + 20, &report));
    ASSERT_EQ(report.wParam, WPARAM(TRUE));

    EXPECT_FALSE(RegisterHotKey(home_, 1, MOD_WIN, VK_APP1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));

    // devctl button 1 and the key F1 on the shell both press the button.
    int code;
    EXPECT_EQ(Devctl({"button", "1"}, &code), "hotkey\n");
    ASSERT_TRUE(WaitForReport(WM_USER + 21, &report));
    EXPECT_EQ(report.wParam, WPARAM(77));
    EXPECT_EQ(report.lParam, MAKELPARAM(MOD_WIN, VK_APP1));
    Reports().clear();
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "F1"}), 0);
    ASSERT_TRUE(WaitForReport(WM_USER + 21, &report));
    EXPECT_EQ(report.wParam, WPARAM(77));

    // The registration of a process that has ended no longer holds the key.
    peer.reset();
    EXPECT_TRUE(RegisterHotKey(home_, 1, MOD_WIN, VK_APP1));
}

TEST_F(ScreenTest, UnheldButtonStartsItsAssignedProgramAndAssignmentIsAnnounced) {
    ASSERT_NE(StartShell(), nullptr);
    BackgroundProgram peer;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "hotkey", "0xC3"}));
    ASSERT_TRUE(WaitForReport(WM_USER + 20));

    MakeHostDir("Windows");
    ASSERT_EQ(RunProgram({"/bin/cp", Bin("screen_peer"), HostPath("Windows/peer.exe")}), 0);
    int code;
    Devctl({"assign", "2", "\\Windows\\peer.exe"}, &code);
    ASSERT_EQ(code, 0);
    Report report;
    ASSERT_TRUE(WaitForReport(WM_USER + 22, &report));  // the peer heard of it
    EXPECT_EQ(report.wParam, WPARAM(SPI_APPBUTTONCHANGE));

    EXPECT_EQ(Devctl({"button", "2"}, &code), "started\n");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(WaitForReport(WM_USER + 30));  // the program started and reported

    Devctl({"button", "4"}, &code);
    EXPECT_EQ(code, 2);  // no program, no hotkey
}

TEST_F(ScreenTest, LostConnectionEndsTheProgramWithAMessage) {
    BackgroundProgram peer;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "echo", "Peer"}));
    ASSERT_TRUE(WaitFor(5000, [&] { return FindWindowW(u"Peer", nullptr) != nullptr; }));
    // This process does not touch X after the stop; only the peer is watched.
    xvfb_.Stop();
    EXPECT_EQ(peer.Wait(5000), 1);
}

TEST_F(ScreenTest, CaptureTakesTapsOnAnotherProcessWindow) {
    HWND taskbar = StartShell();
    ASSERT_NE(taskbar, nullptr);
    static int downs;
    static LPARAM where;
    downs = 0;
    WNDPROC proc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_LBUTTONDOWN) {
            ++downs;
            where = l;
        }
        return DefWindowProcW(h, m, w, l);
    };
    HWND popup = MakeWindow(u"Popup", proc, WS_EX_TOPMOST, 0, 100, 50, 50);
    ASSERT_NE(popup, nullptr);
    UpdateWindow(popup);
    Pump();
    SetCapture(popup);
    Devctl({"tap", "120", "10"});  // on the shell's taskbar
    ASSERT_TRUE(PumpUntil([&] { return downs > 0; }));
    EXPECT_EQ(GET_X_LPARAM(where), 120);
    EXPECT_EQ(GET_Y_LPARAM(where), 10 - 100);  // above the popup: a tap outside it
    ReleaseCapture();
}

// Window calls made in one piece reach the server when the piece ends, not
// at this process's next wait: another process sees the window at once.
TEST_F(ScreenTest, ABatchOfWindowCallsIsSeenByOthersAsSoonAsItEnds) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Batched";
    ASSERT_NE(RegisterClassW(&wc), 0);
    {
        RequestBatch batch;
        HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, u"Batched", u"made in one piece", WS_POPUP, 10, 10, 50, 50,
                                    nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        SetWindowPos(hwnd, HWND_TOPMOST, 10, 10, 50, 50, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    // No wait for events in between: the listing comes from another process.
    const std::string listing = Devctl({"windows"});
    EXPECT_NE(listing.find("Batched"), std::string::npos) << listing;
    EXPECT_NE(listing.find("made in one piece"), std::string::npos) << listing;
}
