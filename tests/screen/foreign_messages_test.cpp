// Messages from another process that would be a pointer or a call in the
// receiver: the real launcher and the device shell get each of them, the way
// any client of the X server can send it, and go on working.
#include <string>

#include "gwe/window.h"
#include "screen_fixture.h"
#include "x11/driver.h"

namespace {

struct Hostile {
    const char* name;
    UINT message;
    uint32_t wParam;
    uint32_t lParam;
};
const Hostile kHostile[] = {
    {"WM_TIMER", WM_TIMER, 1, 0x42424242},
    {"WM_CREATE", WM_CREATE, 0, 0x41414141},
    {"WM_SETTEXT", WM_SETTEXT, 0, 0x41414141},
    {"WM_GETTEXT", WM_GETTEXT, 64, 0x41414141},
    {"WM_DRAWITEM", WM_DRAWITEM, 0, 0x41414141},
    {"WM_MEASUREITEM", WM_MEASUREITEM, 0, 0x41414141},
    {"WM_COPYDATA", 0x004A, 0, 0x41414141},
    {"WM_NOTIFY", WM_NOTIFY, 0, 0x41414141},
    {"WM_INITDIALOG", WM_INITDIALOG, 0, 0x41414141},
};

HWND StartButtonOn(HWND taskbar) {
    for (HWND child = GetWindow(taskbar, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[32] = {};
        GetClassNameW(child, name, 32);
        if (std::u16string(name) == u"Orbilo Start Button") return child;
    }
    return nullptr;
}

}  // namespace

TEST_F(ScreenTest, HostileMessagesLeaveTheLauncherAndTheShellRunning) {
    HWND taskbar = StartShell();
    ASSERT_NE(taskbar, nullptr);
    BackgroundProgram kivra;
    ASSERT_TRUE(kivra.Start({KIVRA_PROGRAM, "/s"}));
    HWND main = nullptr, button = nullptr;
    ASSERT_TRUE(WaitFor(10000, [&] {
        main = FindWindowW(u"Orbilo", nullptr);
        button = StartButtonOn(taskbar);
        return main && button;
    }));

    // The device's own tool refuses to post the pointers, but posts the timer.
    int code;
    Devctl({"post", "Orbilo", "0x000D", "64", "0x41414141"}, &code);
    EXPECT_EQ(code, 1);
    Devctl({"post", "Orbilo", "0x0113", "1", "0x42424242"}, &code);
    EXPECT_EQ(code, 0);
    Devctl({"post", "HHTaskBar", "0x0113", "1", "0x42424242"}, &code);
    EXPECT_EQ(code, 0);
    // Sent from here, a pointer would name this process's memory there.
    SetLastError(0);
    EXPECT_EQ(SendMessageW(main, WM_SETTEXT, 0, LPARAM(u"Hijacked")), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MESSAGE_SYNC_ONLY));
    // A plain X client sends what it likes.
    for (HWND target : {main, button, taskbar})
        for (const Hostile& h : kHostile) DrvSendMessage(ToXId(target), h.message, h.wParam, h.lParam);
    DrvFlush();

    // The shell still takes its buttons: F1 starts the assigned program,
    // which reports to this process.
    MakeHostDir("Windows");
    ASSERT_EQ(RunProgram({"/bin/cp", Bin("screen_peer"), HostPath("Windows/peer.exe")}), 0);
    Devctl({"assign", "1", "\\Windows\\peer.exe"}, &code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "F1"}), 0);
    EXPECT_TRUE(WaitForReport(WM_USER + 30, nullptr, 10000));

    // The launcher still raises its menu, after every message above.
    Devctl({"post", "Orbilo", "1024"}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(WaitFor(5000, [] { return FindWindowW(u"Menu", nullptr) != nullptr; }));
    WCHAR text[16] = {};
    GetWindowTextW(main, text, 16);
    EXPECT_EQ(std::u16string(text), u"Orbilo");
    EXPECT_EQ(kivra.Wait(50), -1) << "the launcher ended";
    EXPECT_EQ(shell_.Wait(50), -1) << "the shell ended";
}
