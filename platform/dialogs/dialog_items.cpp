// The controls of a dialog by their ids, their texts and check states, and
// dialog units.
#include "device.h"
#include "dialogs/dialog_state.h"
#include "gwe/creation_order.h"
#include "kernel/entry_guard.h"

namespace {

int Scale(int units, int base, int divisor) {
    const long long product = (long long)units * base;
    return int(product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor));
}

}  // namespace

// A direct child of the dialog, the first made with that id.
extern "C" HWND GetDlgItem(HWND dialog, int id) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        std::vector<HWND> children;
        if (!ChildrenInCreationOrder(dialog, &children)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        for (HWND child : children)
            if (int(GetWindowLongW(child, GWL_ID)) == id) return child;
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
        return nullptr;
    });
}

extern "C" int GetDlgCtrlID(HWND control) { return int(GetWindowLongW(control, GWL_ID)); }

extern "C" BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        HWND control = GetDlgItem(dialog, id);
        return control ? BOOL(SendMessageW(control, WM_SETTEXT, 0, LPARAM(text ? text : u""))) : FALSE;
    });
}

extern "C" UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size) {
    return GuardEntry(UINT(0), [&]() -> UINT {
        if (text && size > 0) text[0] = 0;
        HWND control = GetDlgItem(dialog, id);
        if (!control || !text || size <= 0) return 0;
        return UINT(SendMessageW(control, WM_GETTEXT, WPARAM(size), LPARAM(text)));
    });
}

extern "C" LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardEntry(LRESULT(0), [&]() -> LRESULT {
        HWND control = GetDlgItem(dialog, id);
        return control ? SendMessageW(control, message, wParam, lParam) : 0;
    });
}

extern "C" BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        HWND control = GetDlgItem(dialog, id);
        if (!control) return FALSE;
        SendMessageW(control, BM_SETCHECK, check, 0);
        return TRUE;
    });
}

extern "C" UINT IsDlgButtonChecked(HWND dialog, int id) {
    return GuardEntry(UINT(0), [&]() -> UINT {
        return UINT(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
    });
}

extern "C" BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DialogState* state = FindDialogState(dialog);
        if (!state || !rect) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        const SIZE u = state->baseUnits;
        *rect = {Scale(rect->left, u.cx, 4), Scale(rect->top, u.cy, 8), Scale(rect->right, u.cx, 4),
                 Scale(rect->bottom, u.cy, 8)};
        return TRUE;
    });
}

// The base units of the system font.
extern "C" LONG GetDialogBaseUnits(void) {
    return GuardEntry(LONG(0), [&]() -> LONG {
        static const SIZE units = FontBaseUnits(nullptr);
        return MAKELONG(units.cx, units.cy);
    });
}
