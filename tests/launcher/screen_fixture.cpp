#include "screen_fixture.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "launcher_ids.h"

void KivraScreenTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start(240, 320));
    setenv("DEVICE_DIR", DeviceDir().c_str(), 1);  // for the programs started
}

HWND KivraScreenTest::StartShell() {
    if (!shell_.Start({DEVSHELL_PROGRAM, "--root", "--no-startup"})) return nullptr;
    WaitFor(10000, [&] { return (taskbar_ = FindWindowW(u"HHTaskBar", u"")) != nullptr; });
    return taskbar_;
}

BackgroundProgram* KivraScreenTest::StartKivra(const std::string& cmdLine) {
    programs_.push_back(std::make_unique<BackgroundProgram>());
    std::vector<std::string> argv = {KIVRA_PROGRAM};
    if (!cmdLine.empty()) argv.push_back(cmdLine);
    if (!programs_.back()->Start(argv)) return nullptr;
    return programs_.back().get();
}

int KivraScreenTest::RunKivra(const std::string& cmdLine, int timeoutMs) {
    BackgroundProgram* program = StartKivra(cmdLine);
    return program ? program->Wait(timeoutMs) : -1;
}

BackgroundProgram* KivraScreenTest::StartWisBar(const std::string& cmdLine) {
    programs_.push_back(std::make_unique<BackgroundProgram>());
    std::vector<std::string> argv = {WISBAR_PROGRAM};
    if (!cmdLine.empty()) argv.push_back(cmdLine);
    if (!programs_.back()->Start(argv)) return nullptr;
    WaitFor(5000, [] { return FindWindowW(u"WisBarClass", nullptr) != nullptr; });
    return programs_.back().get();
}

// A child of the taskbar, which FindWindowW (top-level windows only) does not see.
HWND KivraScreenTest::StartButton() {
    HWND taskbar = FindWindowW(u"HHTaskBar", u"");
    for (HWND child = taskbar ? GetWindow(taskbar, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[32] = {0};
        GetClassNameW(child, name, 32);
        if (lstrcmpW(name, u"Orbilo Start Button") == 0) return child;
    }
    return nullptr;
}

bool KivraScreenTest::WaitForMenu(bool open, int timeoutMs) {
    return WaitFor(timeoutMs, [&] {
        HWND menu = OpenMenu();
        return open ? menu && IsWindowVisible(menu) : menu == nullptr;
    });
}

RECT KivraScreenTest::ScreenRect(HWND hwnd) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    return r;
}

std::u16string KivraScreenTest::TextOf(HWND hwnd) {
    WCHAR text[512] = {0};
    GetWindowTextW(hwnd, text, 512);
    return text;
}

std::u16string KivraScreenTest::BoxText(HWND box) {
    std::u16string text;
    WaitFor(3000, [&] {
        HWND label = GetWindow(box, GW_CHILD);
        text = label ? TextOf(label) : u"";
        return !text.empty();
    });
    return text;
}

bool KivraScreenTest::LauncherCaughtUp() {
    std::string mark = DeviceDir() + "/help-" + std::to_string(++probes_);
    WriteHostFile("Windows/peghelp.exe", "#!/bin/sh\ntouch '" + mark + "'\n");
    if (chmod(HostPath("Windows/peghelp.exe").c_str(), 0755) != 0) return false;
    if (!PostMessageW(MainWindow(), WM_COMMAND, IDM_HELP, 0)) return false;
    return WaitFor(5000, [&] { return access(mark.c_str(), F_OK) == 0; });
}

RECT KivraScreenTest::InTaskbar(HWND hwnd) const {
    RECT r = ScreenRect(hwnd);
    POINT origin = {0, 0};
    ClientToScreen(taskbar_, &origin);
    return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

void KivraScreenTest::Tap(int x, int y) {
    RunProgram({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void KivraScreenTest::Key(const std::string& keyName) {
    RunProgram({"/usr/bin/xdotool", "key", keyName});
}

std::string KivraScreenTest::PressButton(int n) {
    std::string said;
    if (RunProgram({std::string(ORBILO_BINARY_DIR) + "/bin/devctl", "button", std::to_string(n)}, &said) != 0)
        return "";
    while (!said.empty() && said.back() == '\n') said.pop_back();
    return said;
}
