#include "screen_fixture.h"

#include <algorithm>

#include "message_queue.h"

std::vector<Report>& ScreenTest::Reports() {
    static std::vector<Report> reports;
    return reports;
}

namespace {

LRESULT CALLBACK HomeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) {
        struct Access : ScreenTest {
            static std::vector<Report>& Get() { return Reports(); }
        };
        Access::Get().push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void ScreenTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start(ScreenWidth(), ScreenHeight()));
    setenv("DEVICE_DIR", DeviceDir().c_str(), 1);  // for the programs started
    Reports().clear();
    if (FramedShellFirst()) {
        ASSERT_TRUE(shell_.Start({Bin("devshell"), "--no-startup", "--scale", std::to_string(ShellScale())}));
        ASSERT_TRUE(WaitFor(10000, [&] { return Devctl({"windows"}).find("HHTaskBar") != std::string::npos; }));
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = HomeProc;
    wc.lpszClassName = u"Home";
    ASSERT_NE(RegisterClassW(&wc), 0);
    home_ = CreateWindowExW(0, u"Home", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(home_, nullptr);
}

HWND ScreenTest::MakeWindow(LPCWSTR className, WNDPROC proc, DWORD exStyle, int x, int y, int width, int height) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = className;
    EXPECT_NE(RegisterClassW(&wc), 0);
    return CreateWindowExW(exStyle, className, u"", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                           nullptr, nullptr);
}

void ScreenTest::Pump() {
    DispatchQueued();
}

bool ScreenTest::WaitForReport(UINT message, Report* report, int timeoutMs) {
    auto find = [&] {
        return std::find_if(Reports().begin(), Reports().end(), [&](const Report& r) { return r.message == message; });
    };
    if (!PumpUntil([&] { return find() != Reports().end(); }, timeoutMs)) return false;
    if (report) *report = *find();
    return true;
}

HWND ScreenTest::StartShell() {
    if (!shell_.Start({Bin("devshell"), "--root", "--no-startup"})) return nullptr;
    HWND taskbar = nullptr;
    WaitFor(10000, [&] { return (taskbar = FindWindowW(u"HHTaskBar", u"")) != nullptr; });
    return taskbar;
}

std::string ScreenTest::Devctl(const std::vector<std::string>& args, int* exitCode) {
    std::vector<std::string> argv = {Bin("devctl")};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    int code = RunProgram(argv, &output);
    if (exitCode) *exitCode = code;
    return output;
}
