// A fresh device on a private X server with a parent window that records the
// WM_COMMAND notifications of its controls.
#pragma once

#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "xvfb.h"

struct Notification {
    WORD id;
    WORD code;
    HWND control;
};

class ControlTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A visible child of the parent, made after the ones before it, as a
    // dialog makes its controls.
    HWND MakeControl(LPCWSTR className, LPCWSTR text, DWORD style, int id, int x, int y, int width, int height);
    // The stylus down and up at a point of a control, as posted messages.
    static void Tap(HWND control, int x, int y);
    // A tap on the screen through the X server.
    static void TapScreen(int x, int y);
    static void Type(HWND control, const std::u16string& text);
    static void Key(HWND control, WPARAM virtualKey);
    static void Drain();
    static std::vector<Notification>& Notifications();
    static int CountOf(int id, WORD code);
    static std::u16string TextOf(HWND hwnd);
    // The colour of a pixel of a window's surface, after painting.
    static COLORREF PixelOf(HWND hwnd, int x, int y);
    // How many pixels of the rectangle have (or, with `other`, do not have) the colour.
    static int CountPixels(HWND hwnd, const RECT& r, COLORREF color, bool other = false);
    // The bounding box of the pixels of the rectangle that are not the
    // background colour; empty when there are none.
    static RECT InkBox(HWND hwnd, const RECT& r, COLORREF background);
    // Runs the loop until the condition holds or a second has passed.
    template <typename F>
    static bool PumpUntil(F condition) {
        return WaitFor(1000, [&] {
            Drain();
            return condition();
        });
    }

    HWND parent_ = nullptr;
    PrivateXvfb xvfb_;
    static HBRUSH ctlColorBrush;  // what the parent answers to WM_CTLCOLOR*

private:
    static LRESULT CALLBACK ParentProc(HWND, UINT, WPARAM, LPARAM);
};
