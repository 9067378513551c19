// peghelp.exe: the device's help viewer. Started with a topic
// "file:NAME.htm#anchor" as its command line, it shows the text of the help
// file \Windows\NAME.htm from the anchor on, in a window under the taskbar
// with a close button. Up and Down (or taps on the lower and upper half of
// the text) scroll.
#include <string>

#include "device.h"
#include "device_option.h"
#include "kernel/text.h"
#include "peghelp/help_text.h"

namespace {

constexpr int kTitleHeight = 22;
constexpr int kLineStep = 14;

struct Viewer {
    std::u16string title;
    std::u16string text;
    int scroll = 0;  // pixels scrolled off the top
    HFONT font = nullptr;
    HFONT titleFont = nullptr;
} g_viewer;

bool ReadDeviceFile(const std::u16string& path, std::string* content) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content->append(buffer, read);
    CloseHandle(file);
    return true;
}

RECT CloseBox(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return {r.right - kTitleHeight, 0, r.right, kTitleHeight};
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    RECT title = {0, 0, client.right, kTitleHeight};
    HBRUSH bar = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(dc, &title, bar);
    DeleteObject(bar);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, g_viewer.titleFont);
    RECT titleText = {4, 0, client.right - kTitleHeight, kTitleHeight};
    DrawTextW(dc, g_viewer.title.c_str(), -1, &titleText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    RECT close = CloseBox(hwnd);
    DrawTextW(dc, u"X", -1, &close, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    RECT body = {0, kTitleHeight, client.right, client.bottom};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &body, white);
    DeleteObject(white);
    SelectObject(dc, g_viewer.font);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT text = {4, kTitleHeight + 4 - g_viewer.scroll, client.right - 4, client.bottom + 100000};
    DrawTextW(dc, g_viewer.text.c_str(), -1, &text, DT_LEFT | DT_WORDBREAK);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

// How far the text can scroll: its last line stays at the bottom of the window.
int MaxScroll(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, g_viewer.font);
    RECT text = {4, 0, client.right - 4, 0};
    DrawTextW(dc, g_viewer.text.c_str(), -1, &text, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    const int shown = client.bottom - kTitleHeight - 8;
    return text.bottom > shown ? text.bottom - shown : 0;
}

void Scroll(HWND hwnd, int delta) {
    const int most = MaxScroll(hwnd);
    int next = g_viewer.scroll + delta;
    if (next > most) next = most;
    if (next < 0) next = 0;
    if (next != g_viewer.scroll) {
        g_viewer.scroll = next;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_LBUTTONDOWN: {
        POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT close = CloseBox(hwnd), client;
        GetClientRect(hwnd, &client);
        if (pt.x >= close.left && pt.y < close.bottom) PostMessageW(hwnd, WM_CLOSE, 0, 0);
        else if (pt.y > kTitleHeight) Scroll(hwnd, pt.y > (client.bottom + kTitleHeight) / 2 ? 8 * kLineStep : -8 * kLineStep);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_DOWN) Scroll(hwnd, kLineStep);
        if (wParam == VK_UP) Scroll(hwnd, -kLineStep);
        if (wParam == VK_ESCAPE) PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!ApplyDeviceOption(argc, argv)) return 64;
    std::u16string topic;
    for (int i = 1; i < argc; ++i) topic += (i > 1 ? u" " : u"") + FromUtf8(argv[i]);
    HelpTopic parsed;
    if (!ParseTopic(topic, &parsed)) {
        g_viewer.title = u"Help";
        g_viewer.text = u"This help topic cannot be opened.";
    } else {
        std::string html;
        g_viewer.title = parsed.file.substr(9);  // the name after \Windows\ .
        if (!ReadDeviceFile(parsed.file, &html)) {
            g_viewer.text = u"The help file " + parsed.file + u" is not on the device.";
        } else {
            g_viewer.text = HelpTextFrom(html, parsed.anchor);
            if (g_viewer.text.empty()) g_viewer.text = u"This help topic is not in the help file.";
        }
    }
    LOGFONTW font = {};
    font.lfHeight = -11;
    g_viewer.font = CreateFontIndirectW(&font);
    font.lfWeight = FW_BOLD;
    g_viewer.titleFont = CreateFontIndirectW(&font);

    WNDCLASSW wc = {};
    wc.lpfnWndProc = ViewerProc;
    wc.lpszClassName = u"PegHelp";
    if (!RegisterClassW(&wc)) return 1;
    HWND hwnd = CreateWindowExW(0, u"PegHelp", g_viewer.title.c_str(), WS_POPUP | WS_VISIBLE, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    if (!hwnd) return 1;
    SetForegroundWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DeleteObject(g_viewer.font);
    DeleteObject(g_viewer.titleFont);
    return 0;
}
