// peghelp.exe: the device's help viewer. Started with a topic
// "file:NAME.htm#anchor" as its command line, it shows the help file
// \Windows\NAME.htm from the anchor on, in a window under the taskbar with
// the document's title and a close button: headings bold and larger,
// paragraphs reflowed to the window's width, list items with bullets. Up
// and Down (or taps on the lower and upper half of the text) scroll.
#include <string>

#include "device.h"
#include "device_option.h"
#include "kernel/text.h"
#include "peghelp/help_text.h"

namespace {

constexpr int kTitleHeight = 22;
constexpr int kLineStep = 14;
constexpr int kMargin = 4;
constexpr int kBulletIndent = 14;  // list text starts here, right of its bullet
constexpr int kBlockGap = 6;
constexpr DWORD kMaxHelpFile = 1 << 20;  // a help file is a few pages; more is not read

enum { kBodyFont, kHeading1Font, kHeading2Font, kHeading3Font, kFontCount };

struct Viewer {
    std::u16string title;
    std::vector<HelpBlock> blocks;
    int scroll = 0;  // pixels scrolled off the top
    HFONT fonts[kFontCount] = {};
    HFONT titleFont = nullptr;
} g_viewer;

bool ReadDeviceFile(const std::u16string& path, std::string* content) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[4096];
    DWORD read = 0;
    while (content->size() < kMaxHelpFile && ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        content->append(buffer, read);
    CloseHandle(file);
    return true;
}

void ShowMessage(const std::u16string& text) { g_viewer.blocks = {{HelpBlockKind::Paragraph, text}}; }

HFONT FontOf(HelpBlockKind kind) {
    switch (kind) {
    case HelpBlockKind::Heading1: return g_viewer.fonts[kHeading1Font];
    case HelpBlockKind::Heading2: return g_viewer.fonts[kHeading2Font];
    case HelpBlockKind::Heading3: return g_viewer.fonts[kHeading3Font];
    default: return g_viewer.fonts[kBodyFont];
    }
}

void CreateFonts() {
    const struct {
        LONG height, weight;
    } kinds[kFontCount] = {{-11, FW_NORMAL}, {-16, FW_BOLD}, {-13, FW_BOLD}, {-11, FW_BOLD}};
    for (int i = 0; i < kFontCount; ++i) {
        LOGFONTW font = {};
        font.lfHeight = kinds[i].height;
        font.lfWeight = kinds[i].weight;
        g_viewer.fonts[i] = CreateFontIndirectW(&font);
    }
    g_viewer.titleFont = g_viewer.fonts[kHeading3Font];
}

void DeleteFonts() {
    for (HFONT font : g_viewer.fonts) DeleteObject(font);
}

// Lays the blocks out from `top` in a text area `width` wide, drawing them
// when `draw`; gives the height they take.
int LayOutBlocks(HDC dc, int top, int width, bool draw) {
    int y = top;
    HGDIOBJ old = SelectObject(dc, g_viewer.fonts[kBodyFont]);
    for (size_t i = 0; i < g_viewer.blocks.size(); ++i) {
        const HelpBlock& block = g_viewer.blocks[i];
        const bool item = block.kind == HelpBlockKind::ListItem;
        const bool nextIsItem = i + 1 < g_viewer.blocks.size() && g_viewer.blocks[i + 1].kind == HelpBlockKind::ListItem;
        const int left = kMargin + (item ? kBulletIndent : 0);
        SelectObject(dc, FontOf(block.kind));
        RECT r = {left, y, kMargin + width, y};
        DrawTextW(dc, block.text.c_str(), -1, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        if (draw) {
            RECT at = {left, y, kMargin + width, r.bottom};
            DrawTextW(dc, block.text.c_str(), -1, &at, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
            if (item) {
                RECT bullet = {kMargin + 3, y, left, r.bottom};
                DrawTextW(dc, u"\u2022", 1, &bullet, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        y = r.bottom + (item && nextIsItem ? 2 : kBlockGap);  // a list holds together
    }
    SelectObject(dc, old);
    return y - top;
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
    RECT body = {0, kTitleHeight, client.right, client.bottom};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &body, white);
    DeleteObject(white);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    LayOutBlocks(dc, kTitleHeight + kMargin - g_viewer.scroll, client.right - 2 * kMargin, true);

    // The title line comes last, over any text scrolled up beneath it.
    RECT title = {0, 0, client.right, kTitleHeight};
    HBRUSH bar = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(dc, &title, bar);
    DeleteObject(bar);
    SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, g_viewer.titleFont);
    RECT titleText = {4, 0, client.right - kTitleHeight, kTitleHeight};
    DrawTextW(dc, g_viewer.title.c_str(), -1, &titleText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RECT close = CloseBox(hwnd);
    DrawTextW(dc, u"X", -1, &close, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

// How far the text can scroll: its last line stays at the bottom of the window.
int MaxScroll(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    if (!dc) return 0;
    const int height = LayOutBlocks(dc, 0, client.right - 2 * kMargin, false);
    ReleaseDC(hwnd, dc);
    const int shown = client.bottom - kTitleHeight - 2 * kMargin;
    return height > shown ? height - shown : 0;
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
        ShowMessage(u"This help topic cannot be opened.");
    } else {
        std::string html;
        g_viewer.title = parsed.file.substr(9);  // the name after \Windows\, until the document gives its title
        HelpDocument document;
        if (!ReadDeviceFile(parsed.file, &html)) {
            ShowMessage(u"The help file " + parsed.file + u" is not on the device.");
        } else {
            const bool found = ReadHelpDocument(html, parsed.anchor, &document) && !document.blocks.empty();
            if (!document.title.empty()) g_viewer.title = document.title;
            if (found)
                g_viewer.blocks = std::move(document.blocks);
            else
                ShowMessage(u"This help topic is not in the help file.");
        }
    }
    CreateFonts();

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
    DeleteFonts();
    return 0;
}
