// A second device process for the screen tests. It tells the test's window
// (class "Home") what it sees by posting messages to it.
//   screen_peer echo CLASS     a window of CLASS that answers message M with M + 1
//   screen_peer child CLASS    a child window of the top-level window of CLASS;
//                              a tap on it posts WM_USER + 10 with its lParam
//   screen_peer hotkey VK      holds the hotkey (MOD_WIN, VK) with id 77; reports
//                              WM_USER + 20 (registered?), WM_HOTKEY as WM_USER + 21
//                              and WM_SETTINGCHANGE as WM_USER + 22
//   screen_peer activation CLASS  a window of CLASS over the screen that takes the
//                              foreground; reports WM_ACTIVATE as WM_USER + 40
//                              (gained) or WM_USER + 41 (lost), and WM_KEYDOWN as
//                              WM_USER + 42 with the key as lParam, WM_SETFOCUS as
//                              WM_USER + 43 and WM_KILLFOCUS as WM_USER + 44; wParam
//                              is the window, lParam of the first two the other window
//   screen_peer topmost CLASS  a topmost window of CLASS; WM_USER + 51 makes it an
//                              ordinary one, reported as WM_USER + 52
//   screen_peer deaf-clipboard puts text on the clipboard, reports WM_USER + 60,
//                              then answers nothing for 20 s: a clipboard owner
//                              that does not answer
//   screen_peer                (started as a program) posts WM_USER + 30 and ends
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "device.h"

namespace {

HWND Home() { return FindWindowW(u"Home", nullptr); }

std::u16string Wide(const char* text) {
    std::u16string out;
    for (; *text; ++text) out += char16_t(*text);
    return out;
}

LRESULT CALLBACK EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER && message < WM_USER + 100) {
        PostMessageW(Home(), message + 1, wParam, lParam);
        return 0;
    }
    if (message == WM_USER + 100) PostQuitMessage(0);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        PostMessageW(Home(), WM_USER + 10, 0, lParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK HotKeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) PostMessageW(Home(), WM_USER + 21, wParam, lParam);
    if (message == WM_SETTINGCHANGE) PostMessageW(Home(), WM_USER + 22, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ActivationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE) PostMessageW(Home(), LOWORD(wParam) == WA_INACTIVE ? WM_USER + 41 : WM_USER + 40,
                                             WPARAM(hwnd), lParam);
    if (message == WM_KEYDOWN) PostMessageW(Home(), WM_USER + 42, WPARAM(hwnd), LPARAM(wParam));
    if (message == WM_SETFOCUS) PostMessageW(Home(), WM_USER + 43, WPARAM(hwnd), 0);
    if (message == WM_KILLFOCUS) PostMessageW(Home(), WM_USER + 44, WPARAM(hwnd), 0);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK TopmostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 51) {
        SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        PostMessageW(Home(), WM_USER + 52, WPARAM(hwnd), 0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND Window(LPCWSTR cls, WNDPROC proc, DWORD style, HWND parent, int x, int y, int w, int h, DWORD exStyle = 0) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = cls;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1);
    if (!RegisterClassW(&wc)) return nullptr;
    return CreateWindowExW(exStyle, cls, u"", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
}

int Loop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        PostMessageW(Home(), WM_USER + 30, 0, 0);
        return 0;
    }
    const std::string mode = argv[1];
    if (mode == "echo" && argc == 3) {
        std::u16string cls = Wide(argv[2]);
        if (!Window(cls.c_str(), EchoProc, WS_POPUP, nullptr, 0, 0, 10, 10)) return 2;
        return Loop();
    }
    if (mode == "child" && argc == 3) {
        std::u16string cls = Wide(argv[2]);
        HWND parent = nullptr;
        for (int i = 0; i < 500 && !parent; ++i, Sleep(10)) parent = FindWindowW(cls.c_str(), nullptr);
        if (!parent) return 3;
        if (!Window(u"PeerButton", ChildProc, WS_CHILD | WS_VISIBLE, parent, 0, 0, 40, 26)) return 2;
        return Loop();
    }
    if (mode == "hotkey" && argc == 3) {
        HWND hwnd = Window(u"PeerHotKey", HotKeyProc, WS_POPUP, nullptr, 0, 0, 10, 10);
        if (!hwnd) return 2;
        BOOL held = RegisterHotKey(hwnd, 77, MOD_WIN, UINT(strtoul(argv[2], nullptr, 0)));
        PostMessageW(Home(), WM_USER + 20, held, 0);
        return Loop();
    }
    if (mode == "activation" && argc == 3) {
        std::u16string cls = Wide(argv[2]);
        HWND hwnd = Window(cls.c_str(), ActivationProc, WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 240, 320);
        if (!hwnd) return 2;
        SetForegroundWindow(hwnd);
        return Loop();
    }
    if (mode == "topmost" && argc == 3) {
        std::u16string cls = Wide(argv[2]);
        if (!Window(cls.c_str(), TopmostProc, WS_POPUP | WS_VISIBLE, nullptr, 0, 200, 60, 60, WS_EX_TOPMOST)) return 2;
        return Loop();
    }
    if (mode == "deaf-clipboard") {
        HWND hwnd = Window(u"PeerClipboard", DefWindowProcW, WS_POPUP, nullptr, 0, 0, 10, 10);
        HLOCAL block = LocalAlloc(LMEM_FIXED, 3 * sizeof(WCHAR));
        if (!hwnd || !block || !OpenClipboard(hwnd)) return 2;
        WCHAR* text = static_cast<WCHAR*>(block);
        text[0] = u'h', text[1] = u'i', text[2] = 0;
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
        PostMessageW(Home(), WM_USER + 60, 0, 0);
        Sleep(20000);
        return 0;
    }
    fprintf(stderr, "screen_peer: unknown mode\n");
    return 64;
}
