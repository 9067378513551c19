// Screen tests: a private X server, the test's own window "Home" that the
// peer programs report to, and the programs of the build.
#pragma once

#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "xvfb.h"

struct Report {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class ScreenTest : public DeviceTest {
protected:
    void SetUp() override;
    // The X screen's size; larger than the device where the shell's frame must fit.
    virtual int ScreenWidth() const { return 240; }
    virtual int ScreenHeight() const { return 320; }
    // Starts devshell in its own frame before this process opens the screen,
    // so that this process's windows go into the shell's display.
    virtual bool FramedShellFirst() const { return false; }
    virtual int ShellScale() const { return 1; }
    static std::string Bin(const std::string& name) { return std::string(ORBILO_BINARY_DIR) + "/bin/" + name; }
    // Runs the loop until Home has received the message (or the time is up).
    bool WaitForReport(UINT message, Report* report = nullptr, int timeoutMs = 5000);
    // Runs the loop until the condition holds.
    template <typename F>
    bool PumpUntil(F condition, int timeoutMs = 5000) {
        return WaitFor(timeoutMs, [&] {
            Pump();
            return condition();
        });
    }
    void Pump();
    // A shown popup of a class of its own, registered here with `proc`; null
    // when the class or the window cannot be made.
    static HWND MakeWindow(LPCWSTR className, WNDPROC proc, DWORD exStyle, int x, int y, int width, int height);
    // Starts devshell on the whole screen and waits for its taskbar.
    HWND StartShell();
    std::string Devctl(const std::vector<std::string>& args, int* exitCode = nullptr);

    PrivateXvfb xvfb_;
    HWND home_ = nullptr;
    BackgroundProgram shell_;
    static std::vector<Report>& Reports();
};
