// How a "BUTTON" looks: a framed face for a push button (a thicker frame for
// the default one, inverted while pressed), a box with a tick or a round mark
// beside the text for check boxes and radios, a frame with the text in its
// top edge for a group box; the parent draws a BS_OWNERDRAW button.
#include <algorithm>
#include <string>

#include "controls/button.h"
#include "controls/control_common.h"

namespace {

const int kMarkSize = 13;  // the check box and the radio mark
const int kTextGap = 4;    // between the mark and the text

// BS_LEFT / BS_RIGHT / BS_CENTER and BS_TOP / BS_BOTTOM / BS_VCENTER as
// DrawTextW formats; BS_MULTILINE wraps, else one line.
UINT TextFormat(DWORD style, UINT horizontalDefault) {
    UINT format = DT_NOCLIP;
    switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_CENTER: format |= DT_CENTER; break;
    default: format |= horizontalDefault; break;
    }
    if (style & BS_MULTILINE) format |= DT_WORDBREAK;
    else format |= DT_SINGLELINE;
    return format;
}

// Draws the text in the rectangle, placed vertically as the style says (in
// the middle by default); returns where the text went.
RECT DrawButtonText(HDC dc, const std::u16string& text, const RECT& area, DWORD style, UINT format) {
    RECT measured = area;
    DrawTextW(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    RECT place = area;
    switch (style & BS_VCENTER) {
    case BS_TOP: break;
    case BS_BOTTOM: place.top = area.bottom - height; break;
    default: place.top = area.top + (area.bottom - area.top - height) / 2; break;
    }
    place.bottom = place.top + height;
    DrawTextW(dc, text.c_str(), -1, &place, format);
    // Where the text itself lies, for the focus mark.
    const int width = std::min(measured.right - measured.left, int(area.right - area.left));
    RECT used = place;
    if (format & DT_CENTER) used.left = area.left + (area.right - area.left - width) / 2;
    else if (format & DT_RIGHT) used.left = area.right - width;
    used.right = used.left + width;
    return used;
}

void PaintPushButton(HWND hwnd, const ButtonState& s, HDC dc, const RECT& client, const std::u16string& text) {
    const DWORD style = StyleOf(hwnd);
    HBRUSH background = ParentBrush(hwnd, dc, WM_CTLCOLORBTN);
    FillRect(dc, &client, background);
    const int frame = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? 2 : 1;
    DrawFrame(dc, client, frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT face = {client.left + frame, client.top + frame, client.right - frame, client.bottom - frame};
    FillRect(dc, &face, GetSysColorBrush(s.pushed ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    int color = COLOR_BTNTEXT;
    if (IsDisabled(hwnd)) color = COLOR_GRAYTEXT;
    else if (s.pushed) color = COLOR_HIGHLIGHTTEXT;
    SetTextColor(dc, GetSysColor(color));
    RECT area = {face.left + 2, face.top + 1, face.right - 2, face.bottom - 1};
    DrawButtonText(dc, text, area, style, TextFormat(style, DT_CENTER));
    if (s.focused) {
        RECT mark = {face.left + 2, face.top + 2, face.right - 2, face.bottom - 2};
        DrawFocusMark(dc, mark, GetSysColor(s.pushed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    }
}

// A tick of 3-pixel strokes inside a 13-pixel box at (x, y).
void DrawTick(HDC dc, int x, int y, HBRUSH brush) {
    static const int kRows[] = {5, 6, 7, 6, 5, 4, 3};  // top of the stroke in columns 3..9
    for (int i = 0; i < 7; ++i) {
        RECT stroke = {x + 3 + i, y + kRows[i], x + 4 + i, y + kRows[i] + 3};
        FillRect(dc, &stroke, brush);
    }
}

void DrawCheckBox(HDC dc, int x, int y, UINT check, bool pushed, bool disabled) {
    RECT box = {x, y, x + kMarkSize, y + kMarkSize};
    DrawFrame(dc, box, 1, GetSysColorBrush(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWFRAME));
    RECT inside = {x + 1, y + 1, x + kMarkSize - 1, y + kMarkSize - 1};
    FillRect(dc, &inside, GetSysColorBrush(pushed || check == BST_INDETERMINATE ? COLOR_BTNFACE : COLOR_WINDOW));
    if (check == BST_CHECKED) DrawTick(dc, x, y, GetSysColorBrush(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    if (check == BST_INDETERMINATE) DrawTick(dc, x, y, GetSysColorBrush(COLOR_BTNSHADOW));
}

// A disc of the given diameter, drawn row by row.
void FillDisc(HDC dc, int x, int y, int diameter, HBRUSH brush) {
    const double r = diameter / 2.0;
    for (int row = 0; row < diameter; ++row) {
        const double dy = row + 0.5 - r;
        int half = 0;
        while (half < diameter && (half + 0.5) * (half + 0.5) + dy * dy <= r * r + 0.25) ++half;
        const int centre = x + diameter / 2;
        RECT span = {centre - half, y + row, centre + half + (diameter & 1), y + row + 1};
        FillRect(dc, &span, brush);
    }
}

void DrawRadioMark(HDC dc, int x, int y, UINT check, bool pushed, bool disabled) {
    FillDisc(dc, x, y, kMarkSize, GetSysColorBrush(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWFRAME));
    FillDisc(dc, x + 1, y + 1, kMarkSize - 2, GetSysColorBrush(pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    if (check) FillDisc(dc, x + 4, y + 4, kMarkSize - 8, GetSysColorBrush(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
}

void PaintCheckOrRadio(HWND hwnd, const ButtonState& s, HDC dc, const RECT& client, const std::u16string& text) {
    const DWORD style = StyleOf(hwnd);
    const DWORD type = style & BS_TYPEMASK;
    FillRect(dc, &client, ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC));
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    const int markX = leftText ? client.right - kMarkSize : client.left;
    int markY = client.top + (client.bottom - client.top - kMarkSize) / 2;
    if ((style & BS_VCENTER) == BS_TOP) markY = client.top;
    if ((style & BS_VCENTER) == BS_BOTTOM) markY = client.bottom - kMarkSize;
    const bool disabled = IsDisabled(hwnd);
    if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) DrawRadioMark(dc, markX, markY, s.check, s.pushed, disabled);
    else DrawCheckBox(dc, markX, markY, s.check, s.pushed, disabled);

    RECT area = client;
    if (leftText) area.right = markX - kTextGap;
    else area.left = markX + kMarkSize + kTextGap;
    const RECT used = DrawButtonText(dc, text, area, style, TextFormat(style, leftText ? DT_RIGHT : DT_LEFT));
    if (s.focused && !text.empty()) {
        RECT mark = {used.left - 1, used.top, used.right + 1, used.bottom};
        DrawFocusMark(dc, mark, GetSysColor(COLOR_WINDOWTEXT));
    }
}

void PaintGroupBox(HWND hwnd, HDC dc, const RECT& client, const std::u16string& text) {
    HBRUSH background = ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, background);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    RECT frame = client;
    frame.top += metrics.tmHeight / 2;
    DrawFrame(dc, frame, 1, GetSysColorBrush(COLOR_BTNSHADOW));
    if (text.empty()) return;
    RECT label = {client.left + 6, client.top, client.right - 6, client.top + metrics.tmHeight};
    RECT measured = label;
    DrawTextW(dc, text.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    // The label breaks the top line, with a little room either side.
    RECT gap = {label.left, label.top, std::min(measured.right + 4, label.right), label.bottom};
    FillRect(dc, &gap, background);
    label.left += 2;
    DrawTextW(dc, text.c_str(), -1, &label, DT_SINGLELINE | DT_END_ELLIPSIS);
}

// BS_OWNERDRAW: the parent draws it, told what state it is in.
void AskParentToDraw(HWND hwnd, const ButtonState& s, HDC dc, const RECT& client) {
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = UINT(GetWindowLongW(hwnd, GWL_ID));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) | (IsDisabled(hwnd) ? ODS_DISABLED : 0);
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = client;
    if (HWND parent = GetParent(hwnd)) SendMessageW(parent, WM_DRAWITEM, item.CtlID, LPARAM(&item));
}

}  // namespace

void PaintButton(HWND hwnd, const ButtonState& s, HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    HGDIOBJ previousFont = SelectObject(dc, ControlFont(s.font));
    const std::u16string text = TextOf(hwnd);
    switch (StyleOf(hwnd) & BS_TYPEMASK) {
    case BS_PUSHBUTTON: case BS_DEFPUSHBUTTON:
        PaintPushButton(hwnd, s, dc, client, text);
        break;
    case BS_OWNERDRAW: AskParentToDraw(hwnd, s, dc, client); break;
    case BS_GROUPBOX: PaintGroupBox(hwnd, dc, client, text); break;
    default: PaintCheckOrRadio(hwnd, s, dc, client, text); break;
    }
    SelectObject(dc, previousFont);
}
