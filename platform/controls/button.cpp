// The class "BUTTON": push buttons, check boxes, radio buttons and group
// boxes. The stylus presses a button while it stays on it; lifting it there
// clicks: an automatic box or radio changes its check first, then the parent
// gets WM_COMMAND with BN_CLICKED. A disabled button does nothing.
#include <vector>

#include "controls/button.h"
#include "controls/control_common.h"
#include "gwe/system_classes.h"
#include "gwe/creation_order.h"

namespace {

StateTable<ButtonState>& Buttons() {
    static StateTable<ButtonState> table;
    return table;
}

DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }

// The highest check state a button of the type keeps.
UINT MaxCheck(DWORD type) {
    switch (type) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return BST_CHECKED;
    case BS_3STATE: case BS_AUTO3STATE: return BST_INDETERMINATE;
    default: return BST_UNCHECKED;
    }
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void SetCheck(HWND hwnd, ButtonState& s, UINT check) {
    const UINT max = MaxCheck(TypeOf(hwnd));
    if (check > max) check = max;
    if (check == s.check) return;
    s.check = check;
    Redraw(hwnd);
}

void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    Redraw(hwnd);
}

bool IsAutoRadio(HWND hwnd) {
    WCHAR name[16];
    return GetClassNameW(hwnd, name, 16) && lstrcmpiW(name, u"BUTTON") == 0 &&
           (StyleOf(hwnd) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// The parent's children in the order they were made: the order of a
// dialog's template, in which its groups are given.
std::vector<HWND> SiblingsInOrder(HWND hwnd) {
    std::vector<HWND> siblings;
    ChildrenInCreationOrder(GetParent(hwnd), &siblings);
    return siblings;
}

// Checks the radio and unchecks the other automatic radios of its group: the
// siblings from the one with WS_GROUP at or before it up to the next WS_GROUP.
void CheckInGroup(HWND hwnd) {
    const std::vector<HWND> siblings = SiblingsInOrder(hwnd);
    size_t at = 0;
    while (at < siblings.size() && siblings[at] != hwnd) ++at;
    if (at < siblings.size()) {
        size_t first = at;
        while (first > 0 && !(StyleOf(siblings[first]) & WS_GROUP)) --first;
        for (size_t i = first; i < siblings.size(); ++i) {
            if (i != first && (StyleOf(siblings[i]) & WS_GROUP)) break;
            if (siblings[i] != hwnd && IsAutoRadio(siblings[i])) SendMessageW(siblings[i], BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

void Click(HWND hwnd, ButtonState& s) {
    if (IsDisabled(hwnd)) return;
    switch (TypeOf(hwnd)) {
    case BS_GROUPBOX: return;
    case BS_AUTOCHECKBOX: SetCheck(hwnd, s, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: SetCheck(hwnd, s, (s.check + 1) % 3); break;
    case BS_AUTORADIOBUTTON: CheckInGroup(hwnd); break;
    default: break;
    }
    // The parent may destroy the button here: nothing of it is used after.
    NotifyParent(hwnd, BN_CLICKED);
}

void EndTracking(HWND hwnd, ButtonState& s) {
    s.tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

void OnButtonDown(HWND hwnd, ButtonState& s) {
    if (IsDisabled(hwnd) || TypeOf(hwnd) == BS_GROUPBOX) return;
    if (GetFocus() != hwnd) SetFocus(hwnd);
    s.tracking = true;
    SetCapture(hwnd);
    SetPushed(hwnd, s, true);
}

void OnButtonUp(HWND hwnd, ButtonState& s, LPARAM lParam) {
    if (!s.tracking) return;
    EndTracking(hwnd, s);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool inside = PointInRect(client, lParam);
    SetPushed(hwnd, s, false);
    if (inside) Click(hwnd, s);
}

void OnMouseMove(HWND hwnd, ButtonState& s, LPARAM lParam) {
    if (!s.tracking) return;
    RECT client;
    GetClientRect(hwnd, &client);
    SetPushed(hwnd, s, PointInRect(client, lParam));
}

void OnKeyDown(HWND hwnd, ButtonState& s, WPARAM key) {
    if (key != VK_SPACE || s.tracking || IsDisabled(hwnd) || TypeOf(hwnd) == BS_GROUPBOX) return;
    s.spaceDown = true;
    SetPushed(hwnd, s, true);
}

void OnKeyUp(HWND hwnd, ButtonState& s, WPARAM key) {
    if (key != VK_SPACE || !s.spaceDown) return;
    s.spaceDown = false;
    SetPushed(hwnd, s, false);
    Click(hwnd, s);
}

void CancelPress(HWND hwnd, ButtonState& s) {
    s.spaceDown = false;
    if (s.tracking) EndTracking(hwnd, s);
    SetPushed(hwnd, s, false);
}

LRESULT DialogCode(HWND hwnd) {
    switch (TypeOf(hwnd)) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    // The parent draws it: it is never made the default push button.
    case BS_OWNERDRAW: return DLGC_BUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

void OnPaint(HWND hwnd, const ButtonState& s) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc) PaintButton(hwnd, s, dc);
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        Buttons().Drop(hwnd);
        return 0;
    }
    ButtonState& s = message == WM_CREATE ? Buttons().Fresh(hwnd) : Buttons().Of(hwnd);
    switch (message) {
    case WM_CREATE: return 0;
    case WM_PAINT: OnPaint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;  // the whole face is drawn by WM_PAINT
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: OnButtonDown(hwnd, s); return 0;
    case WM_LBUTTONUP: OnButtonUp(hwnd, s, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, s, lParam); return 0;
    case WM_CAPTURECHANGED:
        if (s.tracking && HWND(lParam) != hwnd) {
            s.tracking = false;
            SetPushed(hwnd, s, false);
        }
        return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, s, wParam); return 0;
    case WM_KEYUP: OnKeyUp(hwnd, s, wParam); return 0;
    case WM_SETFOCUS:
        s.focused = true;
        Redraw(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        CancelPress(hwnd, s);
        Redraw(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (!wParam) CancelPress(hwnd, s);
        Redraw(hwnd);
        return 0;
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case WM_SETFONT:
        s.font = HFONT(wParam);
        if (LOWORD(lParam)) Redraw(hwnd);
        return 0;
    case WM_GETFONT: return LRESULT(ControlFont(s.font));
    case BM_GETCHECK: return s.check;
    case BM_SETCHECK: SetCheck(hwnd, s, UINT(wParam)); return 0;
    case BM_GETSTATE: return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hwnd, s, wParam != 0); return 0;
    case BM_SETSTYLE:
        SetWindowLongW(hwnd, GWL_STYLE, LONG_PTR((StyleOf(hwnd) & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK)));
        if (LOWORD(lParam)) Redraw(hwnd);
        return 0;
    case BM_CLICK: Click(hwnd, s); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

SystemClassRegistrar registrar({u"BUTTON", ButtonProc, 0, (HBRUSH)(COLOR_WINDOW + 1), 0});

}  // namespace
