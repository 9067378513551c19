// peghelp.exe: the device's help viewer. Started with a topic
// "file:NAME.htm#anchor" as its command line, it shows the help file
// \Windows\NAME.htm from the anchor on, in a window under the taskbar with
// the document's title and a close button: headings bold and larger,
// paragraphs reflowed to the window's width, list items with bullets. The
// document is laid out once for each width and only what is in sight is
// drawn. It scrolls by the scroll bar at the right (dragged, or tapped above
// or below its thumb), by Up and Down, Page Up and Page Down, Home and End,
// the mouse wheel, and by taps on the lower and upper half of the text.
#include <stdint.h>

#include <string>

#include "device.h"
#include "device_option.h"
#include "kernel/text.h"
#include "gdi/text_layout.h"
#include "peghelp/help_text.h"
#include "peghelp/scroll_bar.h"

namespace {

constexpr int kTitleHeight = 22;
constexpr int kLineStep = 14;
constexpr int kMargin = 4;
constexpr int kBulletIndent = 14;  // list text starts here, right of its bullet
constexpr int kBlockGap = 6;
constexpr int kScrollBarWidth = 10;
constexpr int kWheelLines = 3;  // lines scrolled by one notch of the wheel
constexpr UINT kLineFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
constexpr DWORD kMaxHelpFile = 1 << 20;  // a help file is a few pages; more is not read

enum { kBodyFont, kHeading1Font, kHeading2Font, kHeading3Font, kFontCount };

// A block as laid out at the viewer's width; tops and bottoms are measured
// from the top of the document.
struct BlockLayout {
    int top = 0, bottom = 0;
    int left = 0;
    int lineHeight = 0;
    std::vector<TextLine> lines;
};

struct Viewer {
    std::u16string title;
    std::vector<HelpBlock> blocks;
    int scroll = 0;  // pixels scrolled off the top
    HFONT fonts[kFontCount] = {};
    HFONT titleFont = nullptr;
    int layoutWidth = -1;  // the text width `layout` was made for; -1 before the first
    std::vector<BlockLayout> layout;
    int height = 0;         // of the whole document, its last gap included
    bool dragging = false;  // the scroll bar's thumb is held
    int grab = 0;           // where the stylus holds the thumb, from its top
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

// Breaks the blocks into lines for a text area `width` wide, unless they
// are broken for that width already.
void LayOutBlocks(HDC dc, int width) {
    if (width == g_viewer.layoutWidth) return;
    g_viewer.layout.assign(g_viewer.blocks.size(), BlockLayout{});
    int y = 0;
    HGDIOBJ old = SelectObject(dc, g_viewer.fonts[kBodyFont]);
    for (size_t i = 0; i < g_viewer.blocks.size(); ++i) {
        const HelpBlock& block = g_viewer.blocks[i];
        BlockLayout& laid = g_viewer.layout[i];
        const bool item = block.kind == HelpBlockKind::ListItem;
        const bool nextIsItem = i + 1 < g_viewer.blocks.size() && g_viewer.blocks[i + 1].kind == HelpBlockKind::ListItem;
        laid.left = kMargin + (item ? kBulletIndent : 0);
        SelectObject(dc, FontOf(block.kind));
        TEXTMETRICW tm = {};
        GetTextMetricsW(dc, &tm);
        laid.lineHeight = tm.tmHeight;
        GetTextLines(dc, block.text.c_str(), -1, kMargin + width - laid.left, kLineFormat, &laid.lines);
        laid.top = y;
        laid.bottom = y + laid.lineHeight * int(laid.lines.size());
        y = laid.bottom + (item && nextIsItem ? 2 : kBlockGap);  // a list holds together
    }
    SelectObject(dc, old);
    g_viewer.height = y;
    g_viewer.layoutWidth = width;
}

// Draws the lines of the blocks that fall between `top` and `bottom` of the
// window, the document's top being at `origin`.
void DrawBlocks(HDC dc, int origin, int top, int bottom, int width) {
    HGDIOBJ old = SelectObject(dc, g_viewer.fonts[kBodyFont]);
    for (size_t i = 0; i < g_viewer.layout.size(); ++i) {
        const BlockLayout& laid = g_viewer.layout[i];
        const int blockTop = origin + laid.top, blockBottom = origin + laid.bottom;
        if (blockTop >= bottom) break;
        if (blockBottom <= top) continue;
        const std::u16string& text = g_viewer.blocks[i].text;
        SelectObject(dc, FontOf(g_viewer.blocks[i].kind));
        // From the line before the first in sight: a glyph may reach above its cell.
        size_t first = laid.lineHeight > 0 && blockTop < top ? size_t((top - blockTop) / laid.lineHeight) : 0;
        first = first > 0 ? first - 1 : 0;
        for (size_t k = first; k < laid.lines.size(); ++k) {
            const int lineTop = blockTop + int(k) * laid.lineHeight;
            if (lineTop >= bottom) break;
            RECT at = {laid.left, lineTop, kMargin + width, blockBottom};
            DrawTextW(dc, text.c_str() + laid.lines[k].start, int(laid.lines[k].length), &at,
                      DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (g_viewer.blocks[i].kind == HelpBlockKind::ListItem) {
            RECT bullet = {kMargin + 3, blockTop, laid.left, blockBottom};
            DrawTextW(dc, u"\u2022", 1, &bullet, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    SelectObject(dc, old);
}

// The width the text is laid out in: the window's, less the margins and the scroll bar.
int TextWidth(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return client.right - 2 * kMargin - kScrollBarWidth;
}

// The document laid out for the window as it is now.
void LayOutForWindow(HWND hwnd) {
    if (TextWidth(hwnd) == g_viewer.layoutWidth) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    LayOutBlocks(dc, TextWidth(hwnd));
    ReleaseDC(hwnd, dc);
}

// How far the text can scroll: its last line stays at the bottom of the window.
int MaxScroll(HWND hwnd) {
    LayOutForWindow(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    const int shown = client.bottom - kTitleHeight - 2 * kMargin;
    return g_viewer.height > shown ? g_viewer.height - shown : 0;
}

ScrollBar BarOf(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    ScrollBar bar;
    bar.top = kTitleHeight;
    bar.bottom = client.bottom;
    bar.shown = client.bottom - kTitleHeight - 2 * kMargin;
    bar.most = MaxScroll(hwnd);
    return bar;
}

RECT ScrollBarRect(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return {client.right - kScrollBarWidth, kTitleHeight, client.right, client.bottom};
}

// A page down: what is in sight, less a line that stays for the eye.
int PageStep(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int page = client.bottom - kTitleHeight - 2 * kMargin - kLineStep;
    return page > kLineStep ? page : kLineStep;
}

void FillBox(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void DrawScrollBar(HWND hwnd, HDC dc) {
    const RECT track = ScrollBarRect(hwnd);
    FillBox(dc, track, RGB(224, 224, 224));
    int thumbTop, thumbBottom;
    ThumbOf(BarOf(hwnd), g_viewer.scroll, &thumbTop, &thumbBottom);
    FillBox(dc, RECT{track.left + 1, thumbTop, track.right - 1, thumbBottom}, RGB(128, 128, 128));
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
    FillBox(dc, body, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const int width = TextWidth(hwnd);
    LayOutBlocks(dc, width);
    DrawBlocks(dc, kTitleHeight + kMargin - g_viewer.scroll, kTitleHeight, client.bottom, width);
    DrawScrollBar(hwnd, dc);

    // The title line comes last, over any text scrolled up beneath it.
    RECT title = {0, 0, client.right, kTitleHeight};
    FillBox(dc, title, RGB(0, 0, 128));
    SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, g_viewer.titleFont);
    RECT titleText = {4, 0, client.right - kTitleHeight, kTitleHeight};
    DrawTextW(dc, g_viewer.title.c_str(), -1, &titleText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RECT close = CloseBox(hwnd);
    DrawTextW(dc, u"X", -1, &close, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

void ScrollTo(HWND hwnd, int next) {
    const int most = MaxScroll(hwnd);
    if (next > most) next = most;
    if (next < 0) next = 0;
    if (next != g_viewer.scroll) {
        g_viewer.scroll = next;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void Scroll(HWND hwnd, int delta) {
    const int64_t next = int64_t(g_viewer.scroll) + delta;
    ScrollTo(hwnd, next > INT32_MAX ? INT32_MAX : (next < 0 ? 0 : int(next)));
}

// A tap on the scroll bar: the thumb is taken up, the track above or below it pages.
void TapScrollBar(HWND hwnd, int y) {
    int thumbTop, thumbBottom;
    ThumbOf(BarOf(hwnd), g_viewer.scroll, &thumbTop, &thumbBottom);
    if (y < thumbTop) {
        Scroll(hwnd, -PageStep(hwnd));
    } else if (y >= thumbBottom) {
        Scroll(hwnd, PageStep(hwnd));
    } else {
        g_viewer.dragging = true;
        g_viewer.grab = y - thumbTop;
        SetCapture(hwnd);
    }
}

void OnKey(HWND hwnd, WPARAM key) {
    switch (key) {
    case VK_DOWN: Scroll(hwnd, kLineStep); break;
    case VK_UP: Scroll(hwnd, -kLineStep); break;
    case VK_NEXT: Scroll(hwnd, PageStep(hwnd)); break;
    case VK_PRIOR: Scroll(hwnd, -PageStep(hwnd)); break;
    case VK_HOME: ScrollTo(hwnd, 0); break;
    case VK_END: ScrollTo(hwnd, MaxScroll(hwnd)); break;
    case VK_ESCAPE: PostMessageW(hwnd, WM_CLOSE, 0, 0); break;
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
        else if (pt.y >= kTitleHeight && pt.x >= ScrollBarRect(hwnd).left) TapScrollBar(hwnd, pt.y);
        else if (pt.y > kTitleHeight) Scroll(hwnd, pt.y > (client.bottom + kTitleHeight) / 2 ? 8 * kLineStep : -8 * kLineStep);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (g_viewer.dragging) ScrollTo(hwnd, ScrollForThumbAt(BarOf(hwnd), GET_Y_LPARAM(lParam) - g_viewer.grab));
        return 0;
    case WM_LBUTTONUP:
        if (g_viewer.dragging) ReleaseCapture();
        g_viewer.dragging = false;
        return 0;
    case WM_CAPTURECHANGED: g_viewer.dragging = false; return 0;
    case WM_MOUSEWHEEL: {
        // A notch away from the user (a positive delta) scrolls up.
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam);
        Scroll(hwnd, -notches * kWheelLines * kLineStep / WHEEL_DELTA);
        return 0;
    }
    case WM_KEYDOWN: OnKey(hwnd, wParam); return 0;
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
