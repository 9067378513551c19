// Screen tests of the real launcher: a private X server, the device shell
// with its taskbar, kivra.exe as a process of its own, and what a person
// does: taps, key presses, hardware buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appstate.h"
#include "device.h"
#include "device_fixture.h"
#include "settings.h"
#include "xvfb.h"

class KivraScreenTest : public DeviceTest {
protected:
    void SetUp() override;

    // Starts the device shell and waits for its taskbar.
    HWND StartShell();
    // Starts kivra.exe with a command line; the returned program ends with the test.
    BackgroundProgram* StartKivra(const std::string& cmdLine = "");
    // Runs kivra.exe to its end; its exit code (-1 on timeout).
    int RunKivra(const std::string& cmdLine, int timeoutMs = 10000);
    BackgroundProgram* StartWisBar(const std::string& cmdLine);

    // The launcher's windows, found as other programs find them.
    static HWND MainWindow() { return FindWindowW(u"Orbilo", nullptr); }
    static HWND StartButton();
    static HWND OpenMenu() { return FindWindowW(u"Menu", nullptr); }
    static bool WaitForMenu(bool open, int timeoutMs = 5000);
    static RECT ScreenRect(HWND hwnd);
    static std::u16string TextOf(HWND hwnd);
    // The text of a box, once it has one: the box window can be found
    // before the process that shows it has given its label the text.
    static std::u16string BoxText(HWND box);
    // Waits until the launcher has handled every message that reached it
    // before this call: its Help command, posted now, starts a stand-in help
    // viewer that leaves a mark. False when no mark came.
    bool LauncherCaughtUp();
    // A rectangle relative to the taskbar's client area.
    RECT InTaskbar(HWND hwnd) const;

    // Real input through the X server.
    static void Tap(int x, int y);
    static void Key(const std::string& keyName);
    // A press of hardware button n with the device's tool: "hotkey" when a
    // window held the button's hotkey, "started" when the assigned program
    // was started, empty when the press did nothing or failed.
    static std::string PressButton(int n);

    PrivateXvfb xvfb_;
    BackgroundProgram shell_;
    std::vector<std::unique_ptr<BackgroundProgram>> programs_;
    HWND taskbar_ = nullptr;
    int probes_ = 0;
};
