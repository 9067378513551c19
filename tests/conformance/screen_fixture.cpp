#include "screen_fixture.h"

#include "message_queue.h"

void ScreenConformance::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start());
    Commands().clear();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = u"ConformanceParent";
    // Classes live as long as the process, which may run several checks.
    if (!RegisterClassW(&wc)) {
        ASSERT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
    }
    parent_ = TopLevel(u"parent");
    ASSERT_NE(parent_, nullptr);
    Drain();
}

void ScreenConformance::TearDown() {
    if (IsWindow(parent_)) DestroyWindow(parent_);
    Drain();
    DeviceTest::TearDown();
}

HWND ScreenConformance::Child(LPCWSTR className, LPCWSTR text, DWORD style, int id) {
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent_,
                           reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}

HWND ScreenConformance::TopLevel(LPCWSTR text, DWORD style, HWND owner) {
    return CreateWindowExW(0, u"ConformanceParent", text, style, 0, 0, 240, 320, owner, nullptr, nullptr, nullptr);
}

void ScreenConformance::Drain() {
    DispatchQueued();
}

std::vector<ScreenConformance::Command>& ScreenConformance::Commands() {
    static std::vector<Command> log;
    return log;
}

LRESULT CALLBACK ScreenConformance::ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        Commands().push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
