// A fresh device on a private X server, and a window class whose procedure
// records what it receives.
#pragma once

#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "xvfb.h"

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowTest : public DeviceTest {
protected:
    void SetUp() override;
    // A top-level or child window of the recording class.
    HWND Make(LPCWSTR text, DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr, int x = 0, int y = 0,
              int width = 100, int height = 50);
    // The messages received so far, and of one kind.
    static std::vector<Received>& Log();
    static int Count(HWND hwnd, UINT message);
    // Runs the loop until the queue is empty (PeekMessageW).
    static void Drain();

    static LRESULT CALLBACK RecordingProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT createResult;  // what WM_CREATE answers

    PrivateXvfb xvfb_;
};

extern const WCHAR kRecordingClass[];
