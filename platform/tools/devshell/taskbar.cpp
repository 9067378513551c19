// The taskbar across the top of the screen, with a clock at its right end.
// The clock wakes the shell once a minute, on the minute.
#include <time.h>

#include "device.h"
#include "devshell/shell.h"

namespace {

constexpr int kTaskbarHeight = 26;
constexpr UINT_PTR kClockTimer = 1;
HFONT g_clockFont;

void ArmClock(HWND hwnd) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const long msIntoMinute = long(now.tv_sec % 60) * 1000 + now.tv_nsec / 1000000;
    SetTimer(hwnd, kClockTimer, UINT(60000 - msIntoMinute + 20), nullptr);
}

void PaintTaskbar(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH background = CreateSolidBrush(RGB(0, 0, 128));
        FillRect(dc, &r, background);
        DeleteObject(background);
        time_t now = time(nullptr);
        tm local;
        localtime_r(&now, &local);
        WCHAR clock[16];
        wsprintfW(clock, u"%d:%02d", local.tm_hour, local.tm_min);
        HGDIOBJ oldFont = g_clockFont ? SelectObject(dc, g_clockFont) : nullptr;
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        r.right -= 6;
        DrawTextW(dc, clock, -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        if (oldFont) SelectObject(dc, oldFont);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK TaskbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        ArmClock(hwnd);
        return 0;
    case WM_TIMER:
        if (wParam == kClockTimer) {
            InvalidateRect(hwnd, nullptr, FALSE);
            ArmClock(hwnd);
        }
        return 0;
    case WM_PAINT:
        PaintTaskbar(hwnd);
        return 0;
    case WM_CLOSE:
        return 0;  // the taskbar lives as long as the shell
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

bool CreateTaskbar() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TaskbarProc;
    wc.lpszClassName = u"HHTaskBar";
    if (!RegisterClassW(&wc)) return false;
    LOGFONTW font = {};
    font.lfHeight = -12;
    font.lfWeight = FW_BOLD;
    g_clockFont = CreateFontIndirectW(&font);
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, u"HHTaskBar", u"", WS_POPUP | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), kTaskbarHeight, nullptr, nullptr, nullptr, nullptr);
    if (!hwnd) return false;
    UpdateWindow(hwnd);
    return true;
}
