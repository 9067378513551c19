// Painting of a popup level: the frame, the scroll strips, and each item
// shown, with the selection colours set in the device context before an
// owner-drawn item is handed to its owner.
#include "menus/tracking_state.h"

namespace {

void FillColor(HDC dc, const RECT& rect, int colorIndex) {
    FillRect(dc, &rect, GetSysColorBrush(colorIndex));
}

// A small solid triangle pointing right, up or down, centred in rect.
void DrawArrow(HDC dc, const RECT& rect, int direction, COLORREF color) {
    int cx = (rect.left + rect.right) / 2;
    int cy = (rect.top + rect.bottom) / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ previous = SelectObject(dc, pen);
    for (int i = 0; i < 4; ++i) {
        if (direction == 0) {  // right
            MoveToEx(dc, cx - 2 + i, cy - 3 + i, nullptr);
            LineTo(dc, cx - 2 + i, cy + 4 - i);
        } else {  // -1 up, 1 down
            int y = direction < 0 ? cy - 2 + i : cy + 1 - i;
            MoveToEx(dc, cx - i, y, nullptr);
            LineTo(dc, cx + i + 1, y);
        }
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void PaintItem(Tracking& tracking, PopupLevel& level, const MenuItem& item, int index, HDC dc, const RECT& rect) {
    bool selected = index == level.selected && !(item.flags & MF_SEPARATOR);
    bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    const int backgroundIndex = selected ? COLOR_HIGHLIGHT : COLOR_MENU;
    COLORREF background = GetSysColor(backgroundIndex);
    COLORREF text = GetSysColor(grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetBkColor(dc, background);
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    if (item.flags & MF_SEPARATOR) {
        FillColor(dc, rect, COLOR_MENU);
        RECT line = {rect.left + 2, (rect.top + rect.bottom) / 2, rect.right - 2, (rect.top + rect.bottom) / 2 + 1};
        FillColor(dc, line, COLOR_BTNSHADOW);
        return;
    }
    if (item.flags & MF_OWNERDRAW) {
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_MENU;
        draw.itemID = item.submenu ? (UINT)(UINT_PTR)item.submenu : (UINT)item.id;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = (selected ? ODS_SELECTED : 0) | (grayed ? ODS_GRAYED : 0) |
                         ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0);
        draw.hwndItem = (HWND)level.menu;
        draw.hDC = dc;
        draw.rcItem = rect;
        if (item.submenu) {
            // The arrow's column is the menu's own (see MeasureItem).
            draw.rcItem.right -= kSubmenuArrowWidth;
            FillColor(dc, RECT{draw.rcItem.right, rect.top, rect.right, rect.bottom}, backgroundIndex);
        }
        draw.itemData = item.data;
        SendMessageW(tracking.owner, WM_DRAWITEM, 0, (LPARAM)&draw);
    } else {
        FillColor(dc, rect, backgroundIndex);
        HGDIOBJ previous = SelectObject(dc, MenuSystemFont());
        RECT textRect = rect;
        textRect.left += kTextMarginLeft;
        textRect.right -= kTextMarginRight + (item.submenu ? kSubmenuArrowWidth : 0);
        DrawTextW(dc, item.text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
        SelectObject(dc, previous);
        if (item.flags & MF_CHECKED) {
            RECT mark = {rect.left + 2, (rect.top + rect.bottom) / 2 - 2, rect.left + 6, (rect.top + rect.bottom) / 2 + 2};
            HBRUSH markBrush = CreateSolidBrush(text);
            FillRect(dc, &mark, markBrush);
            DeleteObject(markBrush);
        }
    }
    if (item.submenu) {
        RECT arrow = {rect.right - kSubmenuArrowWidth, rect.top, rect.right, rect.bottom};
        DrawArrow(dc, arrow, 0, text);
    }
}

}  // namespace

void PaintLevel(Tracking& tracking, PopupLevel& level, HDC dc) {
    RECT client = {0, 0, level.screen.right - level.screen.left, level.screen.bottom - level.screen.top};
    RECT inside = {kPopupFrame, kPopupFrame, client.right - kPopupFrame, client.bottom - kPopupFrame};
    // The frame's line as four strips: the inside (with the strip between the
    // line and the items) is filled once, not twice.
    const RECT frame[] = {{0, 0, client.right, inside.top},
                          {0, inside.bottom, client.right, client.bottom},
                          {0, inside.top, inside.left, inside.bottom},
                          {inside.right, inside.top, client.right, inside.bottom}};
    for (const RECT& strip : frame) FillColor(dc, strip, COLOR_WINDOWFRAME);
    FillColor(dc, inside, COLOR_MENU);
    // The menu may have been destroyed while its window waits to be
    // painted: then only the frame is drawn.
    Menu* menu = FindMenu(level.menu);
    if (!menu) return;
    int count = VisibleItemCount(level);
    for (int i = level.first; i < level.first + count; ++i) {
        menu = FindMenu(level.menu);
        if (!menu || (size_t)i >= menu->items.size()) return;
        RECT rect;
        if (!ItemRect(level, i, &rect)) continue;
        MenuItem item = menu->items[(size_t)i];  // a copy: the owner may change the menu
        PaintItem(tracking, level, item, i, dc, rect);
    }
    if (level.scrolls) {
        COLORREF enabled = GetSysColor(COLOR_MENUTEXT);
        COLORREF disabled = GetSysColor(COLOR_GRAYTEXT);
        RECT up = {kPopupBorder, kPopupBorder, client.right - kPopupBorder, kPopupBorder + kScrollStripHeight};
        RECT down = {kPopupBorder, client.bottom - kPopupBorder - kScrollStripHeight, client.right - kPopupBorder,
                     client.bottom - kPopupBorder};
        FillColor(dc, up, COLOR_MENU);
        FillColor(dc, down, COLOR_MENU);
        bool more = level.first + count < (int)level.heights.size();
        DrawArrow(dc, up, -1, level.first > 0 ? enabled : disabled);
        DrawArrow(dc, down, 1, more ? enabled : disabled);
    }
}
