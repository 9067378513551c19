// A fresh device on a private X server with the settings program's
// resources as the program's own, a dialog procedure that records what it
// gets, and templates built in memory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "template_builder.h"
#include "xvfb.h"

struct DialogCall {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class DialogTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Records every message; `answer`, when set, decides what it returns
    // (FALSE otherwise).
    static INT_PTR CALLBACK RecordingDlgProc(HWND, UINT, WPARAM, LPARAM);
    static std::vector<DialogCall>& Calls();
    static int CountOf(UINT message);
    static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> answer;

    // Runs `action` once from inside the next message loop, after `delayMs`.
    static void Soon(std::function<void()> action, UINT delayMs = 20);
    static void Drain();
    // The windows of this process (top-level and child) that exist now.
    static size_t WindowCount();

    PrivateXvfb xvfb_;
};

// Makes the settings program's resources (compiled into this test) the
// program module's own.
void UseSettingsResources();
// The settings program's page templates as compiled into this test.
std::vector<uint8_t> ProgramTemplate(int id);
// A page template as a property sheet passes it: a visible child dialog
// without its frame (WS_CHILD | DS_CONTROL in place of WS_POPUP, WS_CAPTION,
// WS_SYSMENU, DS_MODALFRAME and DS_CENTER).
std::vector<uint8_t> PageTemplate(int id);
