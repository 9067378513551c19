// The class "Dialog" and its procedure DefDlgProcW. The dialog procedure
// (DWL_DLGPROC) sees every message first; what it leaves (returns FALSE) gets
// the dialog's default handling: a white background, a title bar for a
// top-level dialog with a caption, Escape's IDCANCEL for WM_CLOSE, the
// default push button and moving the focus between controls.
#include "device.h"
#include "dialogs/dialog_state.h"
#include "dialogs/title_bar.h"
#include "gwe/system_classes.h"
#include "kernel/entry_guard.h"

namespace {

// Messages whose result is the dialog procedure's own return value rather
// than DWL_MSGRESULT.
bool ResultIsReturnValue(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return true;
    default:
        return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

void PaintFrame(HWND dialog, HDC dc) {
    const DWORD style = DWORD(GetWindowLongW(dialog, GWL_STYLE));
    const POINT origin = DialogOrigin(style);
    if (origin.x == 0 && origin.y == 0) return;
    RECT client;
    GetClientRect(dialog, &client);
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    RECT edges[4] = {{0, 0, client.right, 1},
                     {0, client.bottom - 1, client.right, client.bottom},
                     {0, 0, 1, client.bottom},
                     {client.right - 1, 0, client.right, client.bottom}};
    for (const RECT& edge : edges) FillRect(dc, &edge, frame);
    if (origin.y < kDialogCaptionHeight) return;
    RECT caption = {1, 1, client.right - 1, kDialogCaptionHeight};
    WCHAR title[256] = {};
    GetWindowTextW(dialog, title, 256);
    DrawTitleBar(dc, caption, title);
}

void Paint(HWND dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    if (dc) PaintFrame(dialog, dc);
    EndPaint(dialog, &paint);
}

bool EraseBackground(HWND dialog, HDC dc) {
    if (!dc) return false;
    HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, WPARAM(dc), LPARAM(dialog)));
    if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
    RECT client;
    GetClientRect(dialog, &client);
    return FillRect(dc, &client, brush) != 0;
}

// A push button that becomes the default one, or stops being it, shows it.
void MarkDefault(HWND dialog, int id, bool isDefault) {
    HWND button = GetDlgItem(dialog, id);
    if (!button) return;
    const UINT code = UINT(SendMessageW(button, WM_GETDLGCODE, 0, 0));
    if (isDefault && (code & DLGC_UNDEFPUSHBUTTON)) SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    if (!isDefault && (code & DLGC_DEFPUSHBUTTON)) SendMessageW(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = FindDialogState(dialog);
    switch (message) {
    case WM_ERASEBKGND:
        return EraseBackground(dialog, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_PAINT:
        Paint(dialog);
        return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Controls lie on the dialog's white.
        if (message != WM_CTLCOLORDLG) SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return LRESULT(GetSysColorBrush(COLOR_WINDOW));
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        return 0;
    }
    case WM_SETFONT:
        if (state) state->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return state ? LRESULT(state->font) : 0;
    case DM_GETDEFID:
        return state && state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (!state) return FALSE;
        if (state->defaultId && state->defaultId != int(wParam)) MarkDefault(dialog, state->defaultId, false);
        state->defaultId = int(wParam);
        if (wParam) MarkDefault(dialog, int(wParam), true);
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target) {
            if (state) state->lastFocus = target;
            SetFocus(target);
            // Moving onto an edit box selects its text, ready to be typed over.
            if (UINT(SendMessageW(target, WM_GETDLGCODE, 0, 0)) & DLGC_HASSETSEL) SendMessageW(target, EM_SETSEL, 0, -1);
        }
        return 0;
    }
    case WM_SETFOCUS: {
        // The focus goes on to the control that had it, else the first tab stop.
        HWND target = state && state->lastFocus && IsChild(dialog, state->lastFocus)
                          ? state->lastFocus
                          : GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (target && target != dialog) SetFocus(target);
        return 0;
    }
    case WM_DESTROY:
        DropDialogState(dialog);
        return 0;
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

SystemClassRegistrar g_dialogClass({u"Dialog", DefDlgProcW, 0, (HBRUSH)(COLOR_WINDOW + 1), 0});

}  // namespace

extern "C" LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardEntry(LRESULT(0), [&]() -> LRESULT {
        DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLongW(dialog, DWL_DLGPROC));
        if (proc) {
            // The procedure sets DWL_MSGRESULT just before it answers.
            SetWindowLongW(dialog, DWL_MSGRESULT, 0);
            INT_PTR handled = proc(dialog, message, wParam, lParam);
            if (handled || !IsWindow(dialog)) {
                if (message == WM_DESTROY) DropDialogState(dialog);
                if (ResultIsReturnValue(message)) return handled;
                return IsWindow(dialog) ? GetWindowLongW(dialog, DWL_MSGRESULT) : 0;
            }
        }
        return DefaultHandling(dialog, message, wParam, lParam);
    });
}
