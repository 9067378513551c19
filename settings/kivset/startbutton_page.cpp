// The start-button page "Blenk": whether the launcher puts its button on the
// taskbar ("Start Button") and which external bitmap it shows there
// ("Start Button Bitmap").
#include "appstate.h"
#include "kivset.h"
#include "kivset_res.h"
#include "satellite.h"
#include "settings.h"
#include "shellhelpers.h"

WCHAR bitmapFilter[192 + 1];

const OPENFILENAMEW bitmapDialogTemplate = {
    OPENFILENAME_DEVICE_SIZE,  // lStructSize
    nullptr,                   // hwndOwner
    nullptr,                   // hInstance
    bitmapFilter,              // lpstrFilter
    nullptr,                   // lpstrCustomFilter
    0,                         // nMaxCustFilter
    0,                         // nFilterIndex
    nullptr,                   // lpstrFile
    0,                         // nMaxFile
    nullptr,                   // lpstrFileTitle
    0,                         // nMaxFileTitle
    nullptr,                   // lpstrInitialDir
    u"External skin",          // lpstrTitle
    OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NODEREFERENCELINKS,
    0,        // nFileOffset
    0,        // nFileExtension
    nullptr,  // lpstrDefExt
    0,        // lCustData
    nullptr,  // lpfnHook
    nullptr,  // lpTemplateName
};

namespace {

BOOL IsChecked(HWND page, int id) {
    return SendDlgItemMessageW(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND page, int id, BOOL checked) {
    SendDlgItemMessageW(page, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void EnableItem(HWND page, int id, BOOL enable) {
    EnableWindow(GetDlgItem(page, id), enable);
}

void OnInitStartButtonPage(HWND page) {
    BOOL useButton = (g_app.flags & useStartButton) != 0;
    BOOL useSkin = useButton && g_app.startButtonBitmap;
    EnableItem(page, IDC_USESTARTBUTTON, TRUE);
    SetChecked(page, IDC_USESTARTBUTTON, useButton);
    EnableItem(page, IDC_USESKIN, useButton);
    SetChecked(page, IDC_USESKIN, useSkin);
    EnableItem(page, IDC_SKINPATH, useSkin);
    EnableItem(page, IDC_BROWSESKIN, useSkin);
    // OK stores at most a path's worth: the box takes no more than that.
    SendDlgItemMessageW(page, IDC_SKINPATH, EM_LIMITTEXT, MAX_PATH - 1, 0);
    // Shown even while the button is off, so the user sees what is stored.
    if (g_app.startButtonBitmap) SetDlgItemTextW(page, IDC_SKINPATH, g_app.startButtonBitmap);
}

void OnStartButtonCommand(HWND page, int id) {
    switch (id) {
    case IDC_USESTARTBUTTON: {
        BOOL useButton = IsChecked(page, IDC_USESTARTBUTTON);
        EnableItem(page, IDC_USESKIN, useButton);
        if (!useButton) SetChecked(page, IDC_USESKIN, FALSE);
    }
        [[fallthrough]];
    case IDC_USESKIN: {
        BOOL useSkin = IsChecked(page, IDC_USESKIN);
        EnableItem(page, IDC_SKINPATH, useSkin);
        EnableItem(page, IDC_BROWSESKIN, useSkin);
        break;
    }
    case IDC_BROWSESKIN:
        BrowseForBitmap(page, IDC_SKINPATH);
        break;
    default:
        break;
    }
}

void ApplyStartButtonPage(HWND page) {
    BOOL useButton = IsChecked(page, IDC_USESTARTBUTTON);
    if (useButton != ((g_app.flags & useStartButton) != 0)) {
        if (useButton) {
            g_app.flags |= useStartButton;
        } else {
            g_app.flags &= ~DWORD(useStartButton);
        }
        SetRegDword(HKEY_CURRENT_USER, SettingsKey, u"Start Button", useButton ? 1 : 0);
        settingsChanged = 1;
    }

    BOOL useSkin = IsChecked(page, IDC_USESKIN);
    WCHAR text[MAX_PATH];
    text[0] = 0;
    if (useSkin && GetDlgItemTextW(page, IDC_SKINPATH, text, MAX_PATH) == 0) text[0] = 0;

    LPCWSTR stored = g_app.startButtonBitmap;
    BOOL unchanged = useSkin ? (stored && lstrcmpW(text, stored) == 0) : !stored;
    if (unchanged) return;

    settingsChanged = 1;
    FreeAppString(&g_app.startButtonBitmap);
    if (useSkin) {
        // The registry gets the path even when the copy cannot be made: the
        // copy only mirrors it, and NULL stands for "none" to every reader.
        g_app.startButtonBitmap = DuplicateString(text);
        SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Start Button Bitmap", text);
    } else {
        DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Start Button Bitmap");
    }
}

}  // namespace

INT_PTR CALLBACK StartButtonPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitStartButtonPage(page);
        return TRUE;
    case WM_COMMAND:
        OnStartButtonCommand(page, LOWORD(wParam));
        return FALSE;
    case WM_NOTIFY:
        return HandlePageNotify(page, (const NMHDR*)lParam, u"file:kivra.htm#blenk", ApplyStartButtonPage);
    default:
        return FALSE;
    }
}

BOOL BrowseForBitmap(HWND page, int editId) {
    LoadFilterList(IDS_BMPFILTER, bitmapFilter, 192);

    // The dialog always opens with an empty file name.
    return BrowseIntoEdit(page, editId, &bitmapDialogTemplate, IDS_SKINTITLE, u"");
}
