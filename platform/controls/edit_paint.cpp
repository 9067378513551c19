// How the edit box is drawn: the frame, each line of text, the selection in
// the highlight colours, and a one-pixel caret while the box has the focus
// (drawn, not blinking, so an idle program is not woken).
#include <algorithm>

#include "controls/control_common.h"
#include "controls/edit.h"

namespace {

RECT Clip(RECT r, const RECT& to) {
    r.left = std::max(r.left, to.left);
    r.top = std::max(r.top, to.top);
    r.right = std::min(r.right, to.right);
    r.bottom = std::min(r.bottom, to.bottom);
    return r;
}

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

void DrawLine(HDC dc, const EditLayout& l, const EditState& s, size_t index, bool showSelection) {
    const DWORD style = l.style;
    const EditLine& line = l.lines[index];
    const POINT at = PointOnLine(l, s, index, line.start);
    const size_t first = ShownIndex(style, l.text, line.start), last = ShownIndex(style, l.text, line.end);
    const RECT row = Clip({l.area.left, at.y, l.area.right, at.y + l.lineHeight}, l.area);
    if (IsEmpty(row)) return;
    const LPCWSTR run = l.shown.c_str() + first;
    const UINT length = UINT(last - first);
    ExtTextOutW(dc, at.x, at.y, ETO_CLIPPED, &row, run, length, nullptr);

    const size_t from = std::max(std::min(s.anchor, s.caret), line.start);
    const size_t to = std::min(std::max(s.anchor, s.caret), line.end);
    if (!showSelection || from >= to) return;
    const RECT selection =
        Clip({PointOnLine(l, s, index, from).x, row.top, PointOnLine(l, s, index, to).x, row.bottom}, row);
    if (IsEmpty(selection)) return;
    const COLORREF normal = GetTextColor(dc);
    FillRect(dc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    ExtTextOutW(dc, at.x, at.y, ETO_CLIPPED, &selection, run, length, nullptr);
    SetTextColor(dc, normal);
}

}  // namespace

void PaintEdit(HWND hwnd, const EditState& s, HDC dc) {
    const DWORD style = StyleOf(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool quiet = (style & ES_READONLY) || IsDisabled(hwnd);
    FillRect(dc, &client, ParentBrush(hwnd, dc, quiet ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT));
    if ((style & WS_BORDER) || (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        DrawFrame(dc, client, 1, GetSysColorBrush(COLOR_WINDOWFRAME));

    HGDIOBJ previousFont = SelectObject(dc, ControlFont(s.font));
    const EditLayout l = LayoutEdit(hwnd, s, TextOf(hwnd));
    const bool showSelection = s.focused || (style & ES_NOHIDESEL);
    const size_t top = size_t(std::max(0, s.topLine));
    for (size_t i = top; i < l.lines.size() && i < top + size_t(l.visibleLines) + 1; ++i)
        DrawLine(dc, l, s, i, showSelection);
    if (s.focused) {
        const POINT at = PositionPoint(l, s, s.caret);
        const RECT caret = Clip({at.x, at.y, at.x + 1, at.y + l.lineHeight}, l.area);
        if (!IsEmpty(caret)) FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    SelectObject(dc, previousFont);
}
