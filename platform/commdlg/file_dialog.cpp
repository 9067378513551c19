// GetOpenFileNameW / GetSaveFileNameW: a modal dialog that fills the screen
// below the taskbar, run through the dialog manager's modal loop: the owner
// is disabled, and the keys of the process are the dialog's (Escape cancels,
// Enter confirms or opens, Tab moves the focus, the arrows and Page Up/Down
// move through the list).
#include "commdlg/file_dialog.h"
#include "commdlg/ofn_record.h"
#include "dialogs/modal_run.h"
#include "kernel/entry_guard.h"

namespace {

const WCHAR DialogClass[] = u"Dialog";
const int kTaskbarHeight = 26;

DWORD g_lastError = 0;

// A window of the class "Dialog" run by the file dialog's own procedure:
// the class is the platform's when it is there, else registered here.
HWND MakeDialogWindow(const FileDialog& dlg, HWND owner) {
    WNDCLASSW existing;
    bool foreign = true;
    if (!GetClassInfoW(nullptr, DialogClass, &existing)) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = FileDialogProc;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = DialogClass;
        if (!RegisterClassW(&wc)) return nullptr;
        foreign = false;
    } else {
        foreign = existing.lpfnWndProc != FileDialogProc;
    }
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN) - kTaskbarHeight;
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, DialogClass, dlg.title.c_str(), WS_POPUP, 0, kTaskbarHeight, width,
                                height, owner, nullptr, nullptr, nullptr);
    if (hwnd && foreign) SetWindowLongW(hwnd, GWL_WNDPROC, (LONG_PTR)FileDialogProc);
    return hwnd;
}

// The children that take the focus, in Tab order.
void MoveFocus(FileDialog& dlg, bool backwards) {
    HWND order[] = {dlg.nameBox, dlg.list, dlg.okButton, dlg.cancelButton};
    const int count = 4;
    HWND focus = GetFocus();
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (order[i] == focus) at = i;
    int next = at < 0 ? 0 : (at + (backwards ? count - 1 : 1)) % count;
    SetFocus(order[next]);
}

// Keys that mean the same wherever the focus is in the dialog. True when
// the key has been handled.
bool HandleDialogKey(FileDialog& dlg, const MSG& msg) {
    if (msg.message == WM_CHAR) {
        // Enter, Escape and Tab act on WM_KEYDOWN; their characters go nowhere.
        return msg.wParam == u'\r' || msg.wParam == 0x1B || msg.wParam == u'\t';
    }
    if (msg.message != WM_KEYDOWN) return false;
    // The key is for the control it was sent to, else for the one with the focus.
    HWND focus = IsWithin(dlg.dialog, msg.hwnd) ? msg.hwnd : GetFocus();
    switch (msg.wParam) {
    case VK_ESCAPE:
        CancelDialog(dlg);
        return true;
    case VK_RETURN:
        if (focus == dlg.cancelButton) {
            CancelDialog(dlg);
        } else if (focus == dlg.list && dlg.selected >= 0) {
            ActivateRow(dlg, dlg.selected);
        } else {
            ConfirmChoice(dlg);
        }
        return true;
    case VK_TAB:
        MoveFocus(dlg, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        // The name box has one line: these keys always move through the list.
        SendMessageW(dlg.list, WM_KEYDOWN, msg.wParam, msg.lParam);
        return true;
    }
    return false;
}

// The dialog's look at each message of the modal loop: every key of the
// process is the dialog's while it is up, those it does not take go on only
// inside it.
bool PreviewMessage(void* context, MSG* msg) {
    if (!IsKeyMessage(msg->message)) return false;
    FileDialog& dlg = *static_cast<FileDialog*>(context);
    const bool inside = IsWithin(dlg.dialog, msg->hwnd);
    return HandleDialogKey(dlg, *msg) || !inside;
}

BOOL RunFileDialog(LPOPENFILENAMEW ofn, bool save) {
    g_lastError = CheckFileRecord(ofn);
    if (g_lastError) return FALSE;

    FileDialog dlg;
    dlg.ofn = ofn;
    dlg.save = save;
    dlg.project = (ofn->Flags & OFN_PROJECT) != 0;
    if (ofn->lpstrTitle && *ofn->lpstrTitle)
        dlg.title = ofn->lpstrTitle;
    else
        dlg.title = dlg.project ? u"Select Folder" : save ? u"Save As" : u"Open";
    dlg.filters = ParseFilter(ofn->lpstrFilter);
    if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= dlg.filters.size()) dlg.filterIndex = ofn->nFilterIndex - 1;
    StartPlace start = FindStartPlace(ofn);

    // The owner given may be a page inside a sheet: the sheet itself is
    // what the dialog keeps from taking input.
    HWND owner = ModalOwnerOf(ofn->hwndOwner);
    dlg.dialog = MakeDialogWindow(dlg, owner);
    if (!dlg.dialog) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    SetWindowLongW(dlg.dialog, GWL_USERDATA, (LONG_PTR)&dlg);
    if (!BuildFileDialog(dlg)) {
        SetWindowLongW(dlg.dialog, GWL_USERDATA, 0);
        DestroyWindow(dlg.dialog);
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    OpenFolder(dlg, start.folder);
    if (!start.name.empty()) {
        SetWindowTextW(dlg.nameBox, start.name.c_str());
        for (size_t i = 0; i < dlg.entries.size(); ++i) {
            if (!dlg.entries[i].folder && lstrcmpiW(dlg.entries[i].name.c_str(), start.name.c_str()) == 0)
                SelectRow(dlg, int(i));
        }
    }

    dlg.run.preview = PreviewMessage;
    dlg.run.context = &dlg;
    BeginModal(&dlg.run, owner);
    RECT r;
    GetWindowRect(dlg.dialog, &r);
    SetWindowPos(dlg.dialog, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
    SetForegroundWindow(dlg.dialog);
    SetFocus(dlg.nameBox);
    UpdateWindow(dlg.dialog);

    RunModalLoop(&dlg.run, dlg.dialog);
    if (dlg.run.quit) {
        dlg.result = FALSE;
        dlg.error = 0;
    }
    if (IsWindow(dlg.dialog)) {
        SetWindowLongW(dlg.dialog, GWL_USERDATA, 0);
        if (IsWindow(dlg.list)) SetWindowLongW(dlg.list, GWL_USERDATA, 0);
        DestroyWindow(dlg.dialog);
    }
    EndModal(&dlg.run);
    g_lastError = dlg.result ? 0 : dlg.error;
    return dlg.result;
}

}  // namespace

FileDialog* FileDialogOf(HWND hwnd) { return (FileDialog*)GetWindowLongW(hwnd, GWL_USERDATA); }

extern "C" BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL { return RunFileDialog(ofn, false); });
}

extern "C" BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL { return RunFileDialog(ofn, true); });
}

extern "C" DWORD CommDlgExtendedError(void) { return g_lastError; }
