#include "window_fixture.h"

#include "message_queue.h"

const WCHAR kRecordingClass[] = u"Recorder";
LRESULT WindowTest::createResult = 0;

void WindowTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start());
    Log().clear();
    createResult = 0;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = kRecordingClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClassW(&wc), 0);
}

std::vector<Received>& WindowTest::Log() {
    static std::vector<Received> log;
    return log;
}

int WindowTest::Count(HWND hwnd, UINT message) {
    int n = 0;
    for (const Received& r : Log()) n += r.hwnd == hwnd && r.message == message;
    return n;
}

LRESULT CALLBACK WindowTest::RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    if (message == WM_CREATE) return createResult;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND WindowTest::Make(LPCWSTR text, DWORD style, HWND parent, int x, int y, int width, int height) {
    return CreateWindowExW(0, kRecordingClass, text, style, x, y, width, height, parent, nullptr, nullptr, nullptr);
}

void WindowTest::Drain() {
    DispatchQueued();
}
