// A stand-in for WIS Bar, the taskbar replacement that the launcher
// cooperates with: it writes WIS Bar's three registry values and puts a
// window of the class "WisBarClass" on the taskbar, painted with its
// background image, until it is closed. A test fixture, not part of the
// product.
//
// Command line: DISPLAYITEMS [LOGOPATH|-] [IMAGEPATH|-]
//   DISPLAYITEMS  the "DisplayItems" value (2: logo shown, 1: background
//                 image); "none" writes no value at all.
//   LOGOPATH      "LogoImage"; IMAGEPATH "ImageFile"; "-" writes none.
// (The source file is named .cc so that the test folders' glob of .cpp
// files does not take it for a test program.)
#include "appstate.h"
#include "device.h"

namespace {

const WCHAR WisBarKey[] = u"Software\\WIS\\WIS Bar";
HBITMAP background = nullptr;

// The next blank-separated word of the line into word (size characters).
LPWSTR NextWord(LPWSTR line, WCHAR* word, int size) {
    while (*line == u' ') ++line;
    int n = 0;
    while (*line && *line != u' ') {
        if (n < size - 1) word[n++] = *line;
        ++line;
    }
    word[n] = 0;
    return line;
}

DWORD ParseNumber(LPCWSTR text) {
    DWORD value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) value = value * 10 + (DWORD)(*text - u'0');
    return value;
}

LRESULT CALLBACK WisBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_ACTIVECAPTION));
        if (background) {
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ previous = SelectObject(memory, background);
            BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
            SelectObject(memory, previous);
            DeleteDC(memory);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR cmdLine, int) {
    WCHAR displayItems[16], logo[MAX_PATH], image[MAX_PATH];
    LPWSTR rest = NextWord(cmdLine, displayItems, 16);
    rest = NextWord(rest, logo, MAX_PATH);
    NextWord(rest, image, MAX_PATH);

    if (lstrcmpW(displayItems, u"none") != 0) {
        SetRegDword(HKEY_CURRENT_USER, WisBarKey, u"DisplayItems", ParseNumber(displayItems));
    }
    if (logo[0] && lstrcmpW(logo, u"-") != 0) SetRegString(HKEY_CURRENT_USER, WisBarKey, u"LogoImage", logo);
    if (image[0] && lstrcmpW(image, u"-") != 0) {
        SetRegString(HKEY_CURRENT_USER, WisBarKey, u"ImageFile", image);
        background = SHLoadDIBitmap(image);
    }

    HWND taskbar = FindWindowW(u"HHTaskBar", u"");
    if (!taskbar) return 1;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WisBarProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = u"WisBarClass";
    if (!RegisterClassW(&wc)) return 1;
    RECT bar;
    GetClientRect(taskbar, &bar);
    HWND window = CreateWindowExW(0, u"WisBarClass", u"WIS Bar", WS_CHILD | WS_VISIBLE, 0, 0, bar.right, bar.bottom,
                                  taskbar, nullptr, hInstance, nullptr);
    if (!window) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (background) DeleteObject(background);
    return 0;
}
