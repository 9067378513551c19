// The class "STATIC": text (wrapped, or one line with SS_LEFTNOWORDWRAP),
// an icon (SS_ICON) or a bitmap (SS_BITMAP) at its top-left, on the parent's
// background. With SS_NOTIFY a tap tells the parent (STN_CLICKED).
#include <string>

#include "controls/control_common.h"
#include "gwe/system_classes.h"

namespace {

struct StaticState {
    HFONT font = nullptr;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
};

StateTable<StaticState>& Statics() {
    static StateTable<StaticState> table;
    return table;
}

DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & SS_TYPEMASK; }

UINT TextFormat(DWORD style) {
    UINT format = 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT | DT_SINGLELINE; break;
    default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // Text with SS_CENTERIMAGE is one line in the middle of the height.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

void DrawBitmapAt(HDC dc, HBITMAP bitmap, const RECT& client, bool centre) {
    BITMAP info = {};
    if (!GetObjectW(bitmap, sizeof info, &info)) return;
    HDC source = CreateCompatibleDC(dc);
    if (!source) return;
    HGDIOBJ previous = SelectObject(source, bitmap);
    int x = client.left, y = client.top;
    if (centre) {
        x += (client.right - client.left - info.bmWidth) / 2;
        y += (client.bottom - client.top - info.bmHeight) / 2;
    }
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

void DrawIconAt(HDC dc, HICON icon, const RECT& client, bool centre) {
    int x = client.left, y = client.top;
    SIZE size = {};
    if (centre && GetIconSize(icon, &size)) {
        x += (client.right - client.left - size.cx) / 2;
        y += (client.bottom - client.top - size.cy) / 2;
    }
    DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

void OnPaint(HWND hwnd, const StaticState& s) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc) {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC));
        const DWORD style = StyleOf(hwnd);
        const bool centre = (style & SS_CENTERIMAGE) != 0;
        if (TypeOf(hwnd) == SS_ICON) {
            if (s.icon) DrawIconAt(dc, s.icon, client, centre);
        } else if (TypeOf(hwnd) == SS_BITMAP) {
            if (s.bitmap) DrawBitmapAt(dc, s.bitmap, client, centre);
        } else {
            HGDIOBJ previous = SelectObject(dc, ControlFont(s.font));
            const std::u16string text = TextOf(hwnd);
            DrawTextW(dc, text.c_str(), -1, &client, TextFormat(style));
            SelectObject(dc, previous);
        }
    }
    EndPaint(hwnd, &paint);
}

// STM_SETICON / STM_SETIMAGE: the previous image is returned, not destroyed
// (it belongs to the caller).
LRESULT SetImage(HWND hwnd, StaticState& s, UINT type, HANDLE image) {
    HANDLE previous = nullptr;
    if (type == IMAGE_ICON) {
        previous = s.icon;
        s.icon = HICON(image);
    } else if (type == IMAGE_BITMAP) {
        previous = s.bitmap;
        s.bitmap = HBITMAP(image);
    } else {
        return 0;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    return LRESULT(previous);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        Statics().Drop(hwnd);
        return 0;
    }
    StaticState& s = message == WM_CREATE ? Statics().Fresh(hwnd) : Statics().Of(hwnd);
    switch (message) {
    case WM_CREATE: return 0;
    case WM_PAINT: OnPaint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
        if ((StyleOf(hwnd) & SS_NOTIFY) && !IsDisabled(hwnd)) NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFONT:
        s.font = HFONT(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return LRESULT(ControlFont(s.font));
    case STM_SETICON: return SetImage(hwnd, s, IMAGE_ICON, HANDLE(wParam));
    case STM_GETICON: return LRESULT(s.icon);
    case STM_SETIMAGE: return SetImage(hwnd, s, UINT(wParam), HANDLE(lParam));
    case STM_GETIMAGE: return wParam == IMAGE_ICON ? LRESULT(s.icon) : wParam == IMAGE_BITMAP ? LRESULT(s.bitmap) : 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

SystemClassRegistrar registrar({u"STATIC", StaticProc, 0, (HBRUSH)(COLOR_WINDOW + 1), 0});

}  // namespace
