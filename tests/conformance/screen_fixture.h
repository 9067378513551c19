// A fresh device on a private X server, for the checks of windows, dialogs,
// controls and menus; a parent window that records its controls'
// notifications.
#pragma once

#include <vector>

#include "conformance.h"
#include "device_fixture.h"
#include "xvfb.h"

class ScreenConformance : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A child of the parent window, made after the ones before it.
    HWND Child(LPCWSTR className, LPCWSTR text, DWORD style, int id);
    // A top-level window of the recording class.
    static HWND TopLevel(LPCWSTR text, DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr);
    static void Drain();

    // WM_COMMAND notifications the parent got: (id, code, control).
    struct Command {
        WORD id;
        WORD code;
        HWND control;
    };
    static std::vector<Command>& Commands();

    HWND parent_ = nullptr;

private:
    static LRESULT CALLBACK ParentProc(HWND, UINT, WPARAM, LPARAM);
    PrivateXvfb xvfb_;
};
