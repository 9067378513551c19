#include "control_fixture.h"

#include <algorithm>

#include "gwe/screen_tools.h"
#include "message_queue.h"

HBRUSH ControlTest::ctlColorBrush = nullptr;

void ControlTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start());
    Notifications().clear();
    ctlColorBrush = nullptr;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = u"ControlParent";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClassW(&wc), 0);
    parent_ = CreateWindowExW(0, u"ControlParent", u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    Drain();
}

void ControlTest::TearDown() {
    if (IsWindow(parent_)) DestroyWindow(parent_);
    DeviceTest::TearDown();
}

LRESULT CALLBACK ControlTest::ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Notifications().push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    case WM_CTLCOLORSTATIC: case WM_CTLCOLOREDIT: case WM_CTLCOLORBTN:
        return LRESULT(ctlColorBrush);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND ControlTest::MakeControl(LPCWSTR className, LPCWSTR text, DWORD style, int id, int x, int y, int width,
                              int height) {
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent_,
                           reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}

void ControlTest::Tap(HWND control, int x, int y) {
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Drain();
}

void ControlTest::TapScreen(int x, int y) {
    ::TapScreen(x, y, true);
    ::TapScreen(x, y, false);
    MSG msg;
    bool up = false;
    for (int guard = 0; !up && guard < 1000 && GetMessageW(&msg, nullptr, 0, 0); ++guard) {
        up = msg.message == WM_LBUTTONUP;
        DispatchMessageW(&msg);
    }
    Drain();
}

void ControlTest::Type(HWND control, const std::u16string& text) {
    for (char16_t c : text) SendMessageW(control, WM_CHAR, c, 1);
    Drain();
}

void ControlTest::Key(HWND control, WPARAM virtualKey) {
    SendMessageW(control, WM_KEYDOWN, virtualKey, 1);
    SendMessageW(control, WM_KEYUP, virtualKey, LPARAM(0xC0000001u));
    Drain();
}

void ControlTest::Drain() {
    DispatchQueued();
}

std::vector<Notification>& ControlTest::Notifications() {
    static std::vector<Notification> log;
    return log;
}

int ControlTest::CountOf(int id, WORD code) {
    int n = 0;
    for (const Notification& r : Notifications()) n += r.id == id && r.code == code;
    return n;
}

std::u16string ControlTest::TextOf(HWND hwnd) {
    WCHAR buffer[512] = {};
    SendMessageW(hwnd, WM_GETTEXT, 512, LPARAM(buffer));
    return buffer;
}

COLORREF ControlTest::PixelOf(HWND hwnd, int x, int y) {
    Drain();
    UpdateWindow(hwnd);
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

int ControlTest::CountPixels(HWND hwnd, const RECT& r, COLORREF color, bool other) {
    Drain();
    UpdateWindow(hwnd);
    HDC dc = GetDC(hwnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += (GetPixel(dc, x, y) == color) != other;
    ReleaseDC(hwnd, dc);
    return n;
}

RECT ControlTest::InkBox(HWND hwnd, const RECT& r, COLORREF background) {
    Drain();
    UpdateWindow(hwnd);
    HDC dc = GetDC(hwnd);
    RECT box = {r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (GetPixel(dc, x, y) == background) continue;
            box.left = std::min(box.left, LONG(x));
            box.right = std::max(box.right, LONG(x + 1));
            box.top = std::min(box.top, LONG(y));
            box.bottom = std::max(box.bottom, LONG(y + 1));
        }
    ReleaseDC(hwnd, dc);
    if (box.left >= box.right) return RECT{};
    return box;
}
