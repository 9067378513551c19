// Modal dialogs: DialogBoxParamW runs a nested message loop until EndDialog.
// Its owner is disabled meanwhile, taps meant for the owner are dropped and
// keys of the process go to the dialog; a WM_QUIT ends the loop and is posted
// again for the loop outside.
#include "device.h"
#include "dialogs/dialog_create.h"

namespace {

bool IsPointerMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE ||
           message == WM_LBUTTONDBLCLK;
}

bool IsKeyMessage(UINT message) { return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR; }

// Whether hwnd is `top` or lies below it (as a child or an owned window).
bool IsWithin(HWND top, HWND hwnd) {
    for (int depth = 0; hwnd && depth < 32; ++depth, hwnd = GetParent(hwnd))
        if (hwnd == top) return true;
    return false;
}

HWND TopLevelOf(HWND hwnd) {
    for (int depth = 0; hwnd && depth < 32 && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD); ++depth)
        hwnd = GetParent(hwnd);
    return hwnd;
}

INT_PTR RunModal(HINSTANCE instance, const uint8_t* bytes, size_t size, HWND parent, DLGPROC proc, LPARAM param) {
    if (parent && !IsWindow(parent)) parent = nullptr;
    HWND owner = TopLevelOf(parent);
    ModalRun run;
    HWND previousFocus = GetFocus();
    // The owner is disabled already while the dialog initialises.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    HWND dialog = CreateDialogFromBytes(instance, bytes, size, parent, proc, param, &run);
    if (!dialog) {
        if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
        return -1;
    }
    if (!run.ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetForegroundWindow(dialog);
        UpdateWindow(dialog);
    }
    while (!run.ended && IsWindow(dialog)) {
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));  // for the loop outside
            break;
        }
        if (IsKeyMessage(msg.message) && !IsWithin(dialog, msg.hwnd)) msg.hwnd = dialog;
        if (IsPointerMessage(msg.message) && owner && !IsWithin(dialog, msg.hwnd) && IsWithin(owner, msg.hwnd))
            continue;
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (DialogState* state = FindDialogState(dialog)) state->modal = nullptr;
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (owner && IsWindow(owner)) SetForegroundWindow(owner);
    if (previousFocus && IsWindow(previousFocus)) SetFocus(previousFocus);
    return run.result;
}

}  // namespace

extern "C" INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dlgTemplate, HWND parent,
                                           DLGPROC proc, LPARAM param) {
    if (!dlgTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return RunModal(instance, reinterpret_cast<const uint8_t*>(dlgTemplate), TemplateSpan(instance, dlgTemplate),
                    parent, proc, param);
}

extern "C" INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                                   LPARAM param) {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!FindDialogResource(instance, templateName, &bytes, &size)) return -1;
    return RunModal(instance, bytes, size, parent, proc, param);
}

// A modal dialog's loop ends with the result; a modeless dialog is hidden
// (its owner destroys it).
extern "C" BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = FindDialogState(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (state->modal) {
        state->modal->ended = true;
        state->modal->result = result;
    }
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
