// Where the edit box's text lies: one line moved by the horizontal scroll
// (or aligned when it fits), or with ES_MULTILINE lines wrapped at blanks to
// the box's width and scrolled by whole lines.
#include <algorithm>
#include <cstdlib>

#include "controls/control_common.h"
#include "controls/edit.h"

namespace {

const int kMargin = 2;  // between the frame and the text

int Width(const RECT& r) { return std::max(0, int(r.right - r.left)); }

bool HasFrame(HWND hwnd) {
    return (StyleOf(hwnd) & WS_BORDER) || (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

RECT TextArea(HWND hwnd, bool multiline) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int frame = HasFrame(hwnd) ? 1 : 0;
    const int vertical = frame + (multiline ? 1 : 0);
    return {client.left + frame + kMargin, client.top + vertical, client.right - frame - kMargin,
            client.bottom - vertical};
}

int X(const EditLayout& l, size_t pos) { return l.offsets[ShownIndex(l.style, l.text, pos)]; }

int LineWidth(const EditLayout& l, const EditLine& line) { return X(l, line.end) - X(l, line.start); }

// The room for text: the caret needs a column after the last character.
int Room(const EditLayout& l) { return Width(l.area) - 1; }

// Breaks one paragraph [start, end) into lines no wider than the room, at
// blanks (which stay at the end of their line); a word wider than the room
// is broken where it reaches the edge.
void WrapParagraph(EditLayout& l, size_t start, size_t end) {
    const int room = Room(l);
    while (true) {
        size_t fit = start;
        while (fit < end) {
            const size_t next = NextBoundary(l.text, fit);
            if (X(l, next) - X(l, start) > room) break;
            fit = next;
        }
        if (fit >= end) {
            l.lines.push_back({start, end});
            return;
        }
        size_t lineEnd = fit;
        for (size_t i = fit; i > start; --i)
            if (l.text[i - 1] == u' ') {
                lineEnd = i;
                break;
            }
        if (lineEnd == start) lineEnd = NextBoundary(l.text, start);  // not even one character fits
        l.lines.push_back({start, lineEnd});
        start = lineEnd;
    }
}

// Where a line's text starts, in client coordinates.
int LineLeft(const EditLayout& l, const EditState& s, const EditLine& line) {
    const int width = LineWidth(l, line);
    const int room = Room(l);
    int left = 0;
    if (width <= room) {
        if (l.style & ES_CENTER) left = (room - width) / 2;
        else if (l.style & ES_RIGHT) left = room - width;
    } else if (!l.multiline && (l.style & ES_AUTOHSCROLL)) {
        left = -s.scroll;
    }
    return l.area.left + left;
}

int LineTop(const EditLayout& l, const EditState& s, size_t index) {
    if (!l.multiline) return l.area.top + (int(l.area.bottom - l.area.top) - l.lineHeight) / 2;
    return l.area.top + (int(index) - s.topLine) * l.lineHeight;
}

}  // namespace

EditLayout LayoutEdit(HWND hwnd, const EditState& s, const std::u16string& text) {
    EditLayout l;
    l.style = StyleOf(hwnd);
    l.multiline = (l.style & ES_MULTILINE) != 0;
    l.text = text;
    l.shown = ShownText(l.style, text);
    l.area = TextArea(hwnd, l.multiline);
    l.offsets.assign(l.shown.size() + 1, 0);
    MeasureDC measure(s.font);
    if (measure.dc()) {
        TEXTMETRICW metrics = {};
        GetTextMetricsW(measure.dc(), &metrics);
        l.lineHeight = std::max(1, int(metrics.tmHeight));
        SIZE size = {};
        if (!l.shown.empty())
            GetTextExtentExPointW(measure.dc(), l.shown.c_str(), int(l.shown.size()), 0, nullptr, l.offsets.data() + 1,
                                  &size);
    }
    l.visibleLines = std::max(1, int(l.area.bottom - l.area.top) / l.lineHeight);
    if (!l.multiline) {
        l.lines.push_back({0, text.size()});
        return l;
    }
    size_t start = 0;
    while (true) {
        const size_t breakAt = text.find_first_of(u"\r\n", start);
        if (breakAt == std::u16string::npos) {
            WrapParagraph(l, start, text.size());
            break;
        }
        WrapParagraph(l, start, breakAt);
        start = NextBoundary(text, breakAt);
    }
    return l;
}

size_t LineOf(const EditLayout& l, size_t pos) {
    size_t line = 0;
    while (line + 1 < l.lines.size() && l.lines[line + 1].start <= pos) ++line;
    return line;
}

POINT PointOnLine(const EditLayout& l, const EditState& s, size_t index, size_t pos) {
    const EditLine& line = l.lines[index];
    pos = std::clamp(pos, line.start, line.end);
    return {LineLeft(l, s, line) + X(l, pos) - X(l, line.start), LineTop(l, s, index)};
}

POINT PositionPoint(const EditLayout& l, const EditState& s, size_t pos) {
    return PointOnLine(l, s, LineOf(l, pos), pos);
}

size_t PositionAt(const EditLayout& l, const EditState& s, int x, int y) {
    size_t index = 0;
    if (l.multiline) {
        const int row = y < l.area.top ? -1 : (y - int(l.area.top)) / l.lineHeight;
        index = size_t(std::clamp(s.topLine + row, 0, int(l.lines.size()) - 1));
    }
    const EditLine& line = l.lines[index];
    const int left = LineLeft(l, s, line);
    size_t best = line.start;
    int bestDistance = -1;
    for (size_t pos = line.start;; pos = NextBoundary(l.text, pos)) {
        // A wrapped line ends before its last blank: the caret goes there, not onto the next line.
        if (pos == line.end && index + 1 < l.lines.size() && l.lines[index + 1].start == line.end && pos > line.start)
            break;
        const int distance = std::abs(left + X(l, pos) - X(l, line.start) - x);
        if (bestDistance < 0 || distance < bestDistance) {
            best = pos;
            bestDistance = distance;
        }
        if (pos >= line.end) break;
    }
    return best;
}

void ScrollToCaret(HWND hwnd, EditState& s, const std::u16string& text) {
    const EditLayout l = LayoutEdit(hwnd, s, text);
    if (l.multiline) {
        s.scroll = 0;
        const int line = int(LineOf(l, s.caret));
        if (line < s.topLine) s.topLine = line;
        if (line >= s.topLine + l.visibleLines) s.topLine = line - l.visibleLines + 1;
        // No empty lines below the text while some are hidden above.
        s.topLine = std::clamp(s.topLine, 0, std::max(0, int(l.lines.size()) - l.visibleLines));
        return;
    }
    s.topLine = 0;
    if (!(l.style & ES_AUTOHSCROLL)) {
        s.scroll = 0;
        return;
    }
    const int room = Room(l);
    const int caret = X(l, s.caret);
    const int total = l.offsets.back();
    if (caret - s.scroll > room) s.scroll = caret - room;
    if (caret < s.scroll) s.scroll = caret;
    // No empty room right of the text while part of it is hidden on the left.
    if (total - s.scroll < room) s.scroll = std::max(0, total - room);
}

bool FitsInBox(HWND hwnd, const EditState& s, const std::u16string& text) {
    const EditLayout l = LayoutEdit(hwnd, s, text);
    if (l.multiline) return (l.style & ES_AUTOVSCROLL) || int(l.lines.size()) <= l.visibleLines;
    return (l.style & ES_AUTOHSCROLL) || l.offsets.back() <= Room(l);
}
