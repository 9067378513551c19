// Keyboard navigation in a dialog: Tab and Shift+Tab between tab stops,
// arrows within a group, Enter for the default button and Escape for
// IDCANCEL, unless the control with the focus asks for the key itself
// (WM_GETDLGCODE).
#include <algorithm>

#include "device.h"
#include "dialogs/dialog_state.h"
#include "kernel/entry_guard.h"

namespace {

bool HasStyle(HWND hwnd, DWORD bits) { return (DWORD(GetWindowLongW(hwnd, GWL_STYLE)) & bits) != 0; }

// The control of the dialog's order that is `control` or holds it.
std::vector<HWND>::const_iterator Locate(const std::vector<HWND>& controls, HWND control) {
    for (int depth = 0; control && depth < 16; ++depth) {
        auto it = std::find(controls.begin(), controls.end(), control);
        if (it != controls.end()) return it;
        control = GetParent(control);
    }
    return controls.end();
}

// The dialog itself or a window inside it.
bool IsWithinDialog(HWND dialog, HWND hwnd) { return hwnd == dialog || IsChild(dialog, hwnd); }

void MoveFocus(HWND dialog, HWND target) {
    if (!target) return;
    SendMessageW(dialog, WM_NEXTDLGCTL, WPARAM(target), TRUE);
}

// WM_COMMAND for a button id, as a tap on it would give; nothing for a
// disabled button.
void Command(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(control));
}

// Enter: a push button with the focus is clicked (it tells its own parent,
// also on a page inside the dialog); else the default button's command, or
// IDOK when there is none.
void PressEnter(HWND dialog, HWND focus, UINT focusCode) {
    if (focus && focus != dialog && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (IsWindowEnabled(focus)) SendMessageW(focus, BM_CLICK, 0, 0);
        return;
    }
    const LRESULT defId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    Command(dialog, HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK);
}

bool HandleKey(HWND dialog, const MSG& msg) {
    HWND focus = msg.hwnd;
    const UINT code = focus != dialog ? UINT(SendMessageW(focus, WM_GETDLGCODE, msg.wParam, LPARAM(&msg))) : 0;
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
    if (DialogState* state = FindDialogState(dialog))
        if (focus != dialog) state->lastFocus = focus;
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        MoveFocus(dialog, GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return false;
        HWND next = GetNextDlgGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        if (!next || next == focus) return true;
        MoveFocus(dialog, next);
        // An arrow onto a radio button picks it, as a tap would.
        if (UINT(SendMessageW(next, WM_GETDLGCODE, 0, 0)) & DLGC_RADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
        return true;
    }
    case VK_RETURN:
        PressEnter(dialog, focus, code);
        return true;
    case VK_ESCAPE:
        Command(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

}  // namespace

extern "C" HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        const std::vector<HWND> controls = DialogControls(dialog);
        const int n = int(controls.size());
        if (n == 0) return nullptr;
        auto at = Locate(controls, control);
        int start = at == controls.end() ? (previous ? 0 : n - 1) : int(at - controls.begin());
        for (int step = 1; step <= n; ++step) {
            const int i = ((previous ? start - step : start + step) % n + n) % n;
            HWND candidate = controls[size_t(i)];
            if (HasStyle(candidate, WS_TABSTOP) && IsControlUsable(dialog, candidate)) return candidate;
        }
        return at == controls.end() ? nullptr : control;
    });
}

extern "C" HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        const std::vector<HWND> controls = DialogControls(dialog);
        auto at = Locate(controls, control);
        if (at == controls.end()) return GetNextDlgTabItem(dialog, nullptr, FALSE);
        // The group: back to its first control (WS_GROUP), on to the next group.
        size_t first = size_t(at - controls.begin());
        while (first > 0 && !HasStyle(controls[first], WS_GROUP)) --first;
        size_t end = size_t(at - controls.begin()) + 1;
        while (end < controls.size() && !HasStyle(controls[end], WS_GROUP)) ++end;
        const int n = int(end - first), start = int(at - controls.begin() - first);
        for (int step = 1; step < n; ++step) {
            const int i = ((previous ? start - step : start + step) % n + n) % n;
            HWND candidate = controls[first + size_t(i)];
            if (IsControlUsable(dialog, candidate)) return candidate;
        }
        return control;
    });
}

extern "C" BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!dialog || !msg || !IsWithinDialog(dialog, msg->hwnd)) return FALSE;
        if (msg->message == WM_KEYDOWN && HandleKey(dialog, *msg)) return TRUE;
        // Any other message of the dialog goes its usual way.
        TranslateMessage(msg);
        DispatchMessageW(msg);
        return TRUE;
    });
}
