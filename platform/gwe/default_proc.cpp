// What a window does with a message its procedure leaves alone.
#include "device.h"
#include "gwe/cancel_mode.h"
#include "gwe/paint.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"

extern "C" LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardEntry(LRESULT(0), [&]() -> LRESULT {
        switch (message) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
        case WM_SETTEXT:
            return SetWindowTextW(hwnd, reinterpret_cast<LPCWSTR>(lParam));
        case WM_GETTEXT:
            return GetWindowTextW(hwnd, reinterpret_cast<LPWSTR>(lParam), int(wParam));
        case WM_GETTEXTLENGTH:
            return GetWindowTextLengthW(hwnd);
        case WM_WINDOWPOSCHANGED: {
        // What moved and what changed size is told as WM_MOVE and WM_SIZE.
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos) return 0;
        const WINDOWPOS at = *pos;  // the procedure may move the window again
        if (!(at.flags & SWP_NOMOVE)) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(at.x, at.y));
        if (!(at.flags & SWP_NOSIZE) && IsWindow(hwnd))
            SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(at.cx, at.cy));
        return 0;
    }
    case WM_CANCELMODE:
            EndMenuOf(hwnd);
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        default:
            return 0;
        }
    });
}
