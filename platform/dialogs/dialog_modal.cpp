// The platform's one modal loop (dialogs/modal_run.h), and DialogBoxParamW
// on it: a dialog run until EndDialog. The owner is disabled meanwhile, taps
// meant for it are dropped and keys of the process go to the modal window; a
// WM_QUIT ends the loop and is posted again for the loop outside.
#include "dialogs/dialog_create.h"
#include "dialogs/modal_run.h"
#include "kernel/entry_guard.h"

bool IsPointerMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE ||
           message == WM_LBUTTONDBLCLK;
}

bool IsKeyMessage(UINT message) { return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR; }

bool IsWithin(HWND top, HWND hwnd) {
    for (int depth = 0; hwnd && depth < 32; ++depth, hwnd = GetParent(hwnd))
        if (hwnd == top) return true;
    return false;
}

HWND ModalOwnerOf(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    for (int depth = 0; hwnd && depth < 32 && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD); ++depth)
        hwnd = GetParent(hwnd);
    return hwnd;
}

void BeginModal(ModalRun* run, HWND owner) {
    run->owner = owner && IsWindow(owner) ? owner : nullptr;
    run->previousFocus = GetFocus();
    run->ownerDisabled = run->owner && IsWindowEnabled(run->owner);
    if (run->ownerDisabled) EnableWindow(run->owner, FALSE);
}

// Whether the owner hears WM_ENTERIDLE while the window waits for input: a
// dialog made with DS_NOIDLEMSG keeps quiet.
bool TellsOwnerOfIdle(const ModalRun* run, HWND window, bool isDialog) {
    return run->owner && !(isDialog && (GetWindowLongW(window, GWL_STYLE) & DS_NOIDLEMSG));
}

void RunModalLoop(ModalRun* run, HWND window) {
    // Only a dialog of the dialog manager knows its own keys.
    const bool isDialog = FindDialogState(window) != nullptr;
    const bool tellIdle = TellsOwnerOfIdle(run, window, isDialog);
    bool idleSent = false;
    while (!run->ended && IsWindow(window)) {
        MSG msg;
        // Once each time the queue runs dry, as a menu does; the owner may
        // end the dialog from there.
        if (tellIdle && !idleSent && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            idleSent = true;
            if (IsWindow(run->owner)) SendMessageW(run->owner, WM_ENTERIDLE, MSGF_DIALOGBOX, LPARAM(window));
            continue;
        }
        idleSent = false;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));  // for the loop outside
            run->quit = true;
            break;
        }
        if (run->preview && run->preview(run->context, &msg)) continue;
        if (IsKeyMessage(msg.message) && !IsWithin(window, msg.hwnd)) msg.hwnd = window;
        if (IsPointerMessage(msg.message) && run->owner && !IsWithin(window, msg.hwnd) && IsWithin(run->owner, msg.hwnd))
            continue;
        if (isDialog && IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void EndModal(ModalRun* run) {
    if (run->ownerDisabled && IsWindow(run->owner)) EnableWindow(run->owner, TRUE);
    run->ownerDisabled = false;
    if (run->owner && IsWindow(run->owner)) SetForegroundWindow(run->owner);
    if (run->previousFocus && IsWindow(run->previousFocus)) SetFocus(run->previousFocus);
    run->previousFocus = nullptr;
}

INT_PTR RunModalDialog(HINSTANCE instance, const uint8_t* bytes, size_t size, HWND parent, DLGPROC proc,
                       LPARAM param, ModalRun* run) {
    if (parent && !IsWindow(parent)) parent = nullptr;
    // The owner is disabled already while the dialog initialises.
    BeginModal(run, ModalOwnerOf(parent));
    HWND dialog = CreateDialogFromBytes(instance, bytes, size, parent, proc, param, run);
    if (!dialog) {
        EndModal(run);
        return -1;
    }
    if (!run->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetForegroundWindow(dialog);
        UpdateWindow(dialog);
    }
    RunModalLoop(run, dialog);
    if (DialogState* state = FindDialogState(dialog)) state->modal = nullptr;
    if (IsWindow(dialog)) DestroyWindow(dialog);
    EndModal(run);
    return run->result;
}

namespace {

// An owner that is given must be a window: the dialog is not shown, and the
// result is 0 (not -1), as programs have always been told.
bool IsOwnerRefused(HWND parent) {
    if (!parent || IsWindow(parent)) return false;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return true;
}

}  // namespace

extern "C" INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dlgTemplate, HWND parent,
                                           DLGPROC proc, LPARAM param) {
    return GuardEntry(INT_PTR(-1), [&]() -> INT_PTR {
        if (IsOwnerRefused(parent)) return 0;
        if (!dlgTemplate) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        ModalRun run;
        return RunModalDialog(instance, reinterpret_cast<const uint8_t*>(dlgTemplate),
                              TemplateSpan(instance, dlgTemplate), parent, proc, param, &run);
    });
}

extern "C" INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                                   LPARAM param) {
    return GuardEntry(INT_PTR(-1), [&]() -> INT_PTR {
        if (IsOwnerRefused(parent)) return 0;
        const uint8_t* bytes = nullptr;
        size_t size = 0;
        if (!FindDialogResource(instance, templateName, &bytes, &size)) return -1;
        ModalRun run;
        return RunModalDialog(instance, bytes, size, parent, proc, param, &run);
    });
}

// A modal dialog's loop ends with the result; a modeless dialog is hidden
// (its owner destroys it).
extern "C" BOOL EndDialog(HWND dialog, INT_PTR result) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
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
    });
}
