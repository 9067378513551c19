// A fresh device on a private X server with an owner window that records the
// menu messages it gets, and a way to act from inside a nested loop.
#pragma once

#include <functional>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "xvfb.h"

struct DrawnItem {
    UINT itemID;
    UINT itemState;
    ULONG_PTR itemData;
    COLORREF background;
    COLORREF text;
    RECT rect;
};

class PopupMenuTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `action` once from inside the next nested loop, after `delayMs`.
    static void Soon(std::function<void()> action, UINT delayMs = 20);
    // The popup windows of the tracking under way, in creation order.
    static std::vector<HWND> PopupWindows();
    // Posts a key press to the focus of the menu loop (any window will do).
    static void PostKey(HWND hwnd, WPARAM key) { PostMessageW(hwnd, WM_KEYDOWN, key, 0); }

    static LRESULT CALLBACK OwnerProc(HWND, UINT, WPARAM, LPARAM);

    static std::vector<UINT> commands;     // WM_COMMAND identifiers received
    static std::vector<DrawnItem> drawn;   // WM_DRAWITEM calls
    static int measured;                   // WM_MEASUREITEM calls
    static std::function<void(const DRAWITEMSTRUCT*)> onDraw;
    // Called with the owner and WM_ENTERIDLE's parameters when the menu waits.
    static std::function<void(HWND, WPARAM, LPARAM)> onIdle;

    // Dispatches what is queued, so that posted commands arrive.
    static void Drain();

    PrivateXvfb xvfb_;
    HWND owner_ = nullptr;
};
