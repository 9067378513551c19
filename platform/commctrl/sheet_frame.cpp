// The look of a property sheet, as on a Pocket PC: a title row with the icon
// and caption and, at its right, "?", "ok" and the close button; the page
// area; the page tabs along the bottom, the current one joined to its page.
#include "commctrl/sheet_state.h"
#include "gdi/ui_fonts.h"

namespace {

enum {
    kMargin = 4,
    kIconSize = 16,
    kHelpWidth = 18,
    kOkWidth = 26,
    kCloseWidth = 22,
    kButtonGap = 3,
    kTabPadding = 8,
    kTabMinWidth = 32,
};

HFONT SheetFont(bool bold) { return PlatformFont(bold); }

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

int TextWidth(HDC dc, const std::u16string& text) {
    SIZE size = {0, 0};
    if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    return size.cx;
}

void Frame(HDC dc, const RECT& r, int colour) {
    HBRUSH brush = GetSysColorBrush(colour);
    RECT edge = {r.left, r.top, r.right, r.top + 1};
    FillRect(dc, &edge, brush);
    edge = {r.left, r.bottom - 1, r.right, r.bottom};
    FillRect(dc, &edge, brush);
    edge = {r.left, r.top, r.left + 1, r.bottom};
    FillRect(dc, &edge, brush);
    edge = {r.right - 1, r.top, r.right, r.bottom};
    FillRect(dc, &edge, brush);
}

void DrawTitleButton(HDC dc, const RECT& r, LPCWSTR label, bool pressed) {
    RECT face = r;
    FillRect(dc, &face, GetSysColorBrush(pressed ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    Frame(dc, r, COLOR_WINDOWFRAME);
    SetTextColor(dc, GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, label, -1, &face, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

// The close button's cross, drawn so that it needs no glyph of the font.
void DrawCross(HDC dc, const RECT& r, bool pressed) {
    COLORREF colour = GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    int size = (r.bottom - r.top) / 2 - 1;
    int x = (r.left + r.right - size) / 2;
    int y = (r.top + r.bottom - size) / 2;
    for (int i = 0; i < size; ++i) {
        for (int thick = 0; thick < 2; ++thick) {
            SetPixel(dc, x + i + thick, y + i, colour);
            SetPixel(dc, x + size - 1 - i + thick, y + i, colour);
        }
    }
}

void PaintTitle(HDC dc, const SheetState& sheet) {
    FillRect(dc, &sheet.titleRow, GetSysColorBrush(COLOR_WINDOW));
    RECT rule = {sheet.titleRow.left, sheet.titleRow.bottom - 1, sheet.titleRow.right, sheet.titleRow.bottom};
    FillRect(dc, &rule, GetSysColorBrush(COLOR_WINDOWFRAME));
    int left = sheet.titleRow.left + kMargin;
    if (sheet.icon) {
        int top = (sheet.titleRow.top + sheet.titleRow.bottom - kIconSize) / 2;
        DrawIconEx(dc, left, top, sheet.icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
        left += kIconSize + kMargin;
    }
    HGDIOBJ previous = SelectObject(dc, SheetFont(true));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = {left, sheet.titleRow.top, sheet.helpButton.left - kMargin, sheet.titleRow.bottom - 1};
    DrawTextW(dc, sheet.caption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, SheetFont(false));
    DrawTitleButton(dc, sheet.helpButton, u"?", sheet.pressed == kHelpButton);
    DrawTitleButton(dc, sheet.okButton, u"ok", sheet.pressed == kOkButton);
    DrawTitleButton(dc, sheet.closeButton, u"", sheet.pressed == kCloseButton);
    DrawCross(dc, sheet.closeButton, sheet.pressed == kCloseButton);
    SelectObject(dc, previous);
}

void PaintTabs(HDC dc, const SheetState& sheet) {
    FillRect(dc, &sheet.tabRow, GetSysColorBrush(COLOR_BTNFACE));
    RECT rule = {sheet.tabRow.left, sheet.tabRow.top, sheet.tabRow.right, sheet.tabRow.top + 1};
    FillRect(dc, &rule, GetSysColorBrush(COLOR_WINDOWFRAME));
    HGDIOBJ previous = SelectObject(dc, SheetFont(false));
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        const SheetPage& page = sheet.pages[i];
        bool current = int(i) == sheet.current;
        RECT tab = page.tab;
        FillRect(dc, &tab, GetSysColorBrush(current ? COLOR_WINDOW : COLOR_BTNFACE));
        Frame(dc, tab, COLOR_WINDOWFRAME);
        if (current) {
            // Open towards the page above it.
            RECT join = {tab.left + 1, tab.top, tab.right - 1, tab.top + 1};
            FillRect(dc, &join, GetSysColorBrush(COLOR_WINDOW));
        }
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(dc, page.tabText.c_str(), -1, &tab, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
    SelectObject(dc, previous);
}

}  // namespace

void LayoutSheet(SheetState& sheet) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(sheet.window, &client);
    sheet.titleRow = {0, 0, client.right, kSheetTitleHeight};
    int tabTop = client.bottom - kSheetTabHeight;
    if (tabTop < kSheetTitleHeight) tabTop = kSheetTitleHeight;
    sheet.tabRow = {0, tabTop, client.right, client.bottom};
    sheet.pageArea = {0, kSheetTitleHeight, client.right, tabTop};

    int top = 3, bottom = kSheetTitleHeight - 4;
    int right = client.right - kMargin;
    sheet.closeButton = {right - kCloseWidth, top, right, bottom};
    right = sheet.closeButton.left - kButtonGap;
    sheet.okButton = {right - kOkWidth, top, right, bottom};
    right = sheet.okButton.left - kButtonGap;
    sheet.helpButton = {right - kHelpWidth, top, right, bottom};

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = dc ? SelectObject(dc, SheetFont(false)) : nullptr;
    int left = 0;
    for (SheetPage& page : sheet.pages) {
        int width = (dc ? TextWidth(dc, page.tabText) : 6 * int(page.tabText.size())) + 2 * kTabPadding;
        if (width < kTabMinWidth) width = kTabMinWidth;
        // Tabs overlap by their shared edge.
        page.tab = {left, tabTop, left + width + 1, tabTop + kSheetTabHeight - 2};
        left += width;
    }
    if (dc) {
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
}

void PaintSheet(SheetState& sheet) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(sheet.window, &paint);
    if (!dc) return;
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &sheet.pageArea, GetSysColorBrush(COLOR_WINDOW));
    PaintTitle(dc, sheet);
    PaintTabs(dc, sheet);
    EndPaint(sheet.window, &paint);
}

SheetButton ButtonAt(const SheetState& sheet, POINT point) {
    if (Inside(sheet.helpButton, point)) return kHelpButton;
    if (Inside(sheet.okButton, point)) return kOkButton;
    if (Inside(sheet.closeButton, point)) return kCloseButton;
    return kNoButton;
}

int TabAt(const SheetState& sheet, POINT point) {
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        if (Inside(sheet.pages[i].tab, point)) return int(i);
    }
    return -1;
}
