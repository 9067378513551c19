// Helpers of the three control classes: fonts, parent colours, notifications.
#include "controls/control_common.h"

DWORD StyleOf(HWND hwnd) { return DWORD(GetWindowLongW(hwnd, GWL_STYLE)); }

bool IsDisabled(HWND hwnd) { return (StyleOf(hwnd) & WS_DISABLED) != 0; }

std::u16string TextOf(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    std::u16string text(size_t(length) + 1, u'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(size_t(copied > 0 ? copied : 0));
    return text;
}

HFONT ControlFont(HFONT chosen) {
    if (chosen && GetObjectType(chosen) == OBJ_FONT) return chosen;
    return reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    const WORD id = WORD(GetWindowLongW(control, GWL_ID));
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(control));
}

HBRUSH ParentBrush(HWND control, HDC dc, UINT ctlColorMessage) {
    SetTextColor(dc, GetSysColor(IsDisabled(control) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    HWND parent = GetParent(control);
    LRESULT answer = parent ? SendMessageW(parent, ctlColorMessage, WPARAM(dc), LPARAM(control)) : 0;
    if (answer) {
        // The parent may have asked for opaque text; its brush is behind the text anyway.
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<HBRUSH>(answer);
    }
    return GetSysColorBrush(COLOR_WINDOW);
}

void DrawFocusMark(HDC dc, const RECT& r, COLORREF color) {
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(dc, x, r.top, color);
        SetPixel(dc, x, r.bottom - 1, color);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, y, color);
        SetPixel(dc, r.right - 1, y, color);
    }
}

void DrawFrame(HDC dc, const RECT& r, int width, HBRUSH brush) {
    const RECT sides[4] = {{r.left, r.top, r.right, r.top + width},
                           {r.left, r.bottom - width, r.right, r.bottom},
                           {r.left, r.top, r.left + width, r.bottom},
                           {r.right - width, r.top, r.right, r.bottom}};
    for (const RECT& side : sides) FillRect(dc, &side, brush);
}

bool PointInRect(const RECT& r, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

MeasureDC::MeasureDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) previous_ = SelectObject(dc_, ControlFont(font));
}

MeasureDC::~MeasureDC() {
    if (!dc_) return;
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
}
