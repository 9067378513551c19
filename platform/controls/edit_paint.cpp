// Where the edit box's text lies and how it is drawn: the frame, the text
// moved by the scroll (or aligned when it fits), the selection in the
// highlight colours, and a one-pixel caret while the box has the focus.
#include <algorithm>
#include <cstdlib>

#include "controls/control_common.h"
#include "controls/edit.h"

namespace {

const int kMargin = 2;  // between the frame and the text

int AreaWidth(const RECT& r) { return std::max(0, int(r.right - r.left)); }

// The start of the text relative to the area's left edge.
int TextOrigin(HWND hwnd, const EditState& s, int textWidth, const RECT& area) {
    const DWORD style = StyleOf(hwnd);
    const int room = AreaWidth(area) - 1;  // the caret needs a column after the last character
    if (textWidth <= room) {
        if (style & ES_CENTER) return (room - textWidth) / 2;
        if (style & ES_RIGHT) return room - textWidth;
        return 0;
    }
    return (style & ES_AUTOHSCROLL) ? -s.scroll : 0;
}

}  // namespace

RECT EditTextArea(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    const bool frame = (StyleOf(hwnd) & WS_BORDER) || (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    const int inset = (frame ? 1 : 0) + kMargin;
    return {client.left + inset, client.top + (frame ? 1 : 0), client.right - inset, client.bottom - (frame ? 1 : 0)};
}

std::vector<int> ShownOffsets(HFONT font, const std::u16string& shown) {
    std::vector<int> offsets(shown.size() + 1, 0);
    if (shown.empty()) return offsets;
    MeasureDC measure(font);
    SIZE size = {};
    if (measure.dc()) GetTextExtentExPointW(measure.dc(), shown.c_str(), int(shown.size()), 0, nullptr, offsets.data() + 1, &size);
    return offsets;
}

int PositionX(HWND hwnd, const EditState& s, const std::u16string& text, size_t pos) {
    const DWORD style = StyleOf(hwnd);
    const std::vector<int> offsets = ShownOffsets(s.font, ShownText(style, text));
    const RECT area = EditTextArea(hwnd);
    return area.left + TextOrigin(hwnd, s, offsets.back(), area) + offsets[ShownIndex(style, text, pos)];
}

size_t PositionAt(HWND hwnd, const EditState& s, const std::u16string& text, int x) {
    const DWORD style = StyleOf(hwnd);
    const std::vector<int> offsets = ShownOffsets(s.font, ShownText(style, text));
    const RECT area = EditTextArea(hwnd);
    const int origin = area.left + TextOrigin(hwnd, s, offsets.back(), area);
    size_t best = 0;
    int bestDistance = -1;
    for (size_t pos = 0;; pos = NextBoundary(text, pos)) {
        const int distance = std::abs(origin + offsets[ShownIndex(style, text, pos)] - x);
        if (bestDistance < 0 || distance < bestDistance) {
            best = pos;
            bestDistance = distance;
        }
        if (pos >= text.size()) break;
    }
    return best;
}

void ScrollToCaret(HWND hwnd, EditState& s, const std::u16string& text) {
    const DWORD style = StyleOf(hwnd);
    if (!(style & ES_AUTOHSCROLL)) {
        s.scroll = 0;
        return;
    }
    const std::vector<int> offsets = ShownOffsets(s.font, ShownText(style, text));
    const int room = AreaWidth(EditTextArea(hwnd)) - 1;
    const int caret = offsets[ShownIndex(style, text, s.caret)];
    const int total = offsets.back();
    if (caret - s.scroll > room) s.scroll = caret - room;
    if (caret < s.scroll) s.scroll = caret;
    // No empty room right of the text while part of it is hidden on the left.
    if (total - s.scroll < room) s.scroll = std::max(0, total - room);
}

bool FitsInBox(HWND hwnd, const EditState& s, const std::u16string& text) {
    const std::vector<int> offsets = ShownOffsets(s.font, ShownText(StyleOf(hwnd), text));
    return offsets.back() <= AreaWidth(EditTextArea(hwnd)) - 1;
}

void PaintEdit(HWND hwnd, const EditState& s, HDC dc) {
    const DWORD style = StyleOf(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool quiet = (style & ES_READONLY) || IsDisabled(hwnd);
    HBRUSH background = ParentBrush(hwnd, dc, quiet ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    FillRect(dc, &client, background);
    const RECT area = EditTextArea(hwnd);
    if ((style & WS_BORDER) || (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        DrawFrame(dc, client, 1, GetSysColorBrush(COLOR_WINDOWFRAME));

    HGDIOBJ previousFont = SelectObject(dc, ControlFont(s.font));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    const std::u16string text = TextOf(hwnd);
    const std::u16string shown = ShownText(style, text);
    const std::vector<int> offsets = ShownOffsets(s.font, shown);
    const int x = area.left + TextOrigin(hwnd, s, offsets.back(), area);
    const int y = area.top + (area.bottom - area.top - metrics.tmHeight) / 2;
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &area, shown.c_str(), UINT(shown.size()), nullptr);

    const size_t from = std::min(s.anchor, s.caret), to = std::max(s.anchor, s.caret);
    if (from < to && (s.focused || (style & ES_NOHIDESEL))) {
        RECT selection = {x + offsets[ShownIndex(style, text, from)], y, x + offsets[ShownIndex(style, text, to)],
                          y + metrics.tmHeight};
        selection.left = std::max(selection.left, area.left);
        selection.right = std::min(selection.right, area.right);
        selection.top = std::max(selection.top, area.top);
        selection.bottom = std::min(selection.bottom, area.bottom);
        if (selection.left < selection.right && selection.top < selection.bottom) {
            FillRect(dc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            ExtTextOutW(dc, x, y, ETO_CLIPPED, &selection, shown.c_str(), UINT(shown.size()), nullptr);
        }
    }
    if (s.focused) {
        const int caretX = x + offsets[ShownIndex(style, text, s.caret)];
        RECT caret = {caretX, std::max(y, int(area.top)), caretX + 1, std::min(y + int(metrics.tmHeight), int(area.bottom))};
        if (caret.left >= area.left && caret.left < area.right)
            FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    SelectObject(dc, previousFont);
}
