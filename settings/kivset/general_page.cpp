// The General page: the custom menu folder ("Menu Folder") and the startup
// shortcut that starts the launcher quietly when the device resets.
#include "appstate.h"
#include "kivset.h"
#include "kivset_res.h"
#include "satellite.h"
#include "settings.h"
#include "shellhelpers.h"

WCHAR startupLinkPath[MAX_PATH];
DWORD startupLinkFound;
WCHAR folderFilter[192 + 1];

const OPENFILENAMEW folderDialogTemplate = {
    OPENFILENAME_DEVICE_SIZE,  // lStructSize
    nullptr,                   // hwndOwner
    nullptr,                   // hInstance
    folderFilter,              // lpstrFilter
    nullptr,                   // lpstrCustomFilter
    0,                         // nMaxCustFilter
    0,                         // nFilterIndex
    nullptr,                   // lpstrFile
    0,                         // nMaxFile
    nullptr,                   // lpstrFileTitle
    0,                         // nMaxFileTitle
    nullptr,                   // lpstrInitialDir
    u"Custom menu folder",     // lpstrTitle
    OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NODEREFERENCELINKS | OFN_PROJECT,
    0,        // nFileOffset
    0,        // nFileExtension
    nullptr,  // lpstrDefExt
    0,        // lCustData
    nullptr,  // lpfnHook
    nullptr,  // lpTemplateName
};

namespace {

const WCHAR StartupLinkName[] = u"Orbilo.lnk";
const WCHAR LauncherFileName[] = u"kivra.exe";
// The longest StartUp folder that still leaves room for "\Orbilo.lnk".
constexpr int kMaxStartupFolderChars = 242;
// The target text up to the closing quotation mark must stay below this.
constexpr int kMaxTargetChars = 255;

BOOL IsChecked(HWND page, int id) {
    return SendDlgItemMessageW(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void EnableItem(HWND page, int id, BOOL enable) {
    EnableWindow(GetDlgItem(page, id), enable);
}

void ShowLinkFailure(HWND page, UINT messageId) {
    WCHAR message[MAX_PATH];
    if (LoadResourceString(messageId, message, MAX_PATH) == 0) message[0] = 0;
    MessageBoxW(page, message, g_app.title, MB_OK | MB_ICONHAND);
}

void OnInitGeneralPage(HWND page) {
    BOOL custom = (g_app.flags & hasCustomFolder) != 0;
    SendDlgItemMessageW(page, IDC_USECUSTOMFOLDER, BM_SETCHECK, custom ? BST_CHECKED : BST_UNCHECKED, 0);
    // OK stores at most a path's worth: the box takes no more than that.
    SendDlgItemMessageW(page, IDC_MENUFOLDER, EM_LIMITTEXT, MAX_PATH - 1, 0);
    SetDlgItemTextW(page, IDC_MENUFOLDER, g_app.menuFolder ? g_app.menuFolder : EmptyString);
    // A resource library's page may carry a control that this program does not use.
    HWND extra = GetDlgItem(page, IDC_LIBRARYEXTRA);
    if (extra) ShowWindow(extra, SW_HIDE);
    EnableItem(page, IDC_USECUSTOMFOLDER, TRUE);
    EnableItem(page, IDC_MENUFOLDER, custom);
    EnableItem(page, IDC_BROWSEFOLDER, custom);

    if (!BuildStartupLinkPath(page, startupLinkPath)) {
        EnableItem(page, IDC_LAUNCHATRESET, FALSE);
        return;
    }
    DWORD attributes = GetFileAttributesW(startupLinkPath);
    if (attributes == 0xFFFFFFFF) return;
    // A folder of that name is not ours to replace or delete.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        EnableItem(page, IDC_LAUNCHATRESET, FALSE);
        return;
    }
    SendDlgItemMessageW(page, IDC_LAUNCHATRESET, BM_SETCHECK, BST_CHECKED, 0);
    startupLinkFound = 1;
}

void OnGeneralCommand(HWND page, int id) {
    switch (id) {
    case IDC_USECUSTOMFOLDER: {
        BOOL custom = IsChecked(page, IDC_USECUSTOMFOLDER);
        EnableItem(page, IDC_MENUFOLDER, custom);
        EnableItem(page, IDC_BROWSEFOLDER, custom);
        break;
    }
    case IDC_BROWSEFOLDER:
        BrowseForFolder(page, IDC_MENUFOLDER);
        break;
    default:
        break;
    }
}

void ApplyGeneralPage(HWND page) {
    BOOL custom = IsChecked(page, IDC_USECUSTOMFOLDER);
    WCHAR text[MAX_PATH];
    if (GetDlgItemTextW(page, IDC_MENUFOLDER, text, MAX_PATH) == 0) text[0] = 0;

    if (custom) {
        BOOL unchanged = (g_app.flags & hasCustomFolder) && g_app.menuFolder && lstrcmpW(text, g_app.menuFolder) == 0;
        if (!unchanged) {
            SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", text);
            settingsChanged = 1;
            FreeAppString(&g_app.menuFolder);
            // The folder dialog starts from menuFolder: never leave it NULL.
            g_app.menuFolder = DuplicateStringOr(text, EmptyString);
        }
    } else if (g_app.flags & hasCustomFolder) {
        DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder");
        settingsChanged = 1;
    }

    // The shortcut needs no reload: the launcher does not read it.
    DWORD launch = IsChecked(page, IDC_LAUNCHATRESET) ? 1 : 0;
    if (launch != startupLinkFound) UpdateStartupLink(page, startupLinkPath, launch);
}

}  // namespace

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitGeneralPage(page);
        return TRUE;
    case WM_COMMAND:
        OnGeneralCommand(page, LOWORD(wParam));
        return FALSE;
    case WM_NOTIFY:
        return HandlePageNotify(page, (const NMHDR*)lParam, u"file:kivra.htm#general", ApplyGeneralPage);
    default:
        return FALSE;
    }
}

BOOL BrowseForFolder(HWND page, int editId) {
    LoadFilterList(IDS_FOLDERFILTER, folderFilter, 192);

    // The stored folder, not what the edit box shows now.
    return BrowseIntoEdit(page, editId, &folderDialogTemplate, IDS_FOLDERTITLE,
                          g_app.menuFolder ? g_app.menuFolder : EmptyString);
}

LPWSTR BuildStartupLinkPath(HWND hwnd, LPWSTR buffer) {
    if (!GetSpecialFolderPath(hwnd, CSIDL_STARTUP, buffer)) {
        buffer[0] = 0;
        return nullptr;
    }
    if (lstrlenW(buffer) > kMaxStartupFolderChars) {
        buffer[0] = 0;
        return nullptr;
    }
    lstrcatW(buffer, u"\\");
    lstrcatW(buffer, StartupLinkName);
    return buffer;
}

void UpdateStartupLink(HWND page, LPWSTR path, BOOL create) {
    if (!create) {
        if (!DeleteFileW(path)) ShowLinkFailure(page, IDS_LINKDELETEFAILED);
        return;
    }
    // "\"<our folder>\kivra.exe\" /s": the launcher lies beside this program.
    WCHAR target[MAX_PATH];
    target[0] = u'"';
    if (GetModuleFileNameW(g_app.hInstance, target + 1, MAX_PATH - 1) == 0) {
        ShowLinkFailure(page, IDS_LINKCREATEFAILED);
        return;
    }
    target[MAX_PATH - 1] = 0;
    // Past the quotation mark, so that a bare file name keeps it.
    LPWSTR name = GetFileNamePart(target + 1);
    if (int(name - target) + lstrlenW(LauncherFileName) >= kMaxTargetChars) return;
    lstrcpyW(name, LauncherFileName);
    lstrcatW(target, u"\" /s");
    if (!SHCreateShortcut(path, target)) ShowLinkFailure(page, IDS_LINKCREATEFAILED);
}
