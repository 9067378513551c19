// SHCreateMenuBar: the bar along the foot of the screen that a full-screen
// program keeps below its window. Only empty bars are made (a plain strip of
// the class "menu_worker"); a bar described by a toolbar resource, with its
// buttons and menus, is not built and fails. The bar is owned by the
// program's window, so the window system destroys it with its owner.
#include "device.h"
#include "gwe/system_classes.h"
#include "kernel/builtin_libraries.h"
#include "kernel/entry_guard.h"

namespace {

const WCHAR MenuBarClass[] = u"menu_worker";
const int kMenuBarHeight = 26;

void PaintMenuBar(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // A dark line parts the bar from the window above it.
    RECT line = {client.left, client.top, client.right, client.top + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK MenuBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintMenuBar(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

SystemClassRegistrar g_menuBarClass({MenuBarClass, MenuBarProc, 0, (HBRUSH)(COLOR_BTNFACE + 1), 0});

const bool g_registered = RegisterBuiltinExport(u"aygshell.dll", "SHCreateMenuBar",
                                                reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&SHCreateMenuBar)));

}  // namespace

extern "C" BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        (void)g_registered;
        if (!info || (info->cbSize != SHMENUBARINFO_DEVICE_SIZE && info->cbSize != sizeof(SHMENUBARINFO))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        info->hwndMB = nullptr;
        if (!info->hwndParent || !IsWindow(info->hwndParent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
            // Bars with buttons from a toolbar resource are not built.
            SetLastError(ERROR_NOT_SUPPORTED);
            return FALSE;
        }
        int width = GetSystemMetrics(SM_CXSCREEN);
        int top = GetSystemMetrics(SM_CYSCREEN) - kMenuBarHeight;
        // Topmost when its owner is, so that the bar is never lost behind it.
        DWORD exStyle = GetWindowLongW(info->hwndParent, GWL_EXSTYLE) & WS_EX_TOPMOST;
        DWORD style = WS_POPUP | ((info->dwFlags & SHCMBF_HIDDEN) ? 0 : WS_VISIBLE);
        HWND bar = CreateWindowExW(exStyle, MenuBarClass, u"", style, 0, top, width, kMenuBarHeight, info->hwndParent,
                                   nullptr, nullptr, nullptr);
        if (!bar) return FALSE;
        info->hwndMB = bar;
        return TRUE;
    });
}
