// The settings sheet: one modal run of the three pages between reading and
// freeing the settings, and the reload request to the launcher afterwards.
#include "appstate.h"
#include "kivset.h"
#include "kivset_res.h"
#include "settings.h"

DWORD settingsChanged;

namespace {

// The page table lives with the header; the header's count indexes it.
constexpr UINT kMaxPages = 4;

struct SheetRecord {
    PROPSHEETHEADERW header;
    HPROPSHEETPAGE pages[kMaxPages];
};

}  // namespace

void RunSettingsSheet(HWND hwndParent) {
    ReadSettings();
    if (!g_app.menuFolder) g_app.menuFolder = EmptyString;
    settingsChanged = 0;
    ShowSettingsSheet(g_app.hResources, hwndParent);
    if (settingsChanged) {
        NotifyLauncher();
        settingsChanged = 0;
    }
    FreeSettings();
}

void ShowSettingsSheet(HINSTANCE hResources, HWND hwndParent) {
    SheetRecord sheet = {};
    PROPSHEETHEADERW& header = sheet.header;
    header.dwSize = PROPSHEETHEADER_DEVICE_SIZE;
    header.dwFlags = PSH_MAXIMIZE | PSH_USECALLBACK | PSH_USEHICON;
    header.hwndParent = hwndParent;
    header.hInstance = hResources;
    header.hIcon = (HICON)LoadImageW(hResources, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 16, 16, 0);
    header.pszCaption = MAKEINTRESOURCEW(IDS_SHEETCAPTION);
    header.nPages = 0;
    header.nStartPage = 0;
    header.phpage = sheet.pages;
    header.pfnCallback = SheetCallback;

    AddSheetPage(&header, IDD_GENERAL, GeneralPageProc);
    AddSheetPage(&header, IDD_STARTBUTTON, StartButtonPageProc);
    AddSheetPage(&header, IDD_ABOUT, AboutPageProc);

    // OK and cancel are told apart by what the pages did, not by the result.
    PropertySheetW(&header);
    if (header.hIcon) DestroyIcon(header.hIcon);
}

void AddSheetPage(PROPSHEETHEADERW* header, UINT templateId, DLGPROC pageProc) {
    if (header->nPages >= kMaxPages) return;
    PROPSHEETPAGEW page = {};
    page.dwSize = PROPSHEETPAGE_DEVICE_SIZE;
    page.dwFlags = PSP_DEFAULT;
    page.hInstance = header->hInstance;
    page.pszTemplate = MAKEINTRESOURCEW(templateId);
    page.pfnDlgProc = pageProc;
    page.lParam = 0;
    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page);
    if (!handle) return;
    header->phpage[header->nPages] = handle;
    header->nPages++;
}

int CALLBACK SheetCallback(HWND hwndSheet, UINT message, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case PSCB_INITIALIZED: {
        // An empty bar, so that the sheet keeps the device's frame; the bar
        // goes with the sheet window.
        SHMENUBARINFO bar = {};
        bar.cbSize = SHMENUBARINFO_DEVICE_SIZE;
        bar.hwndParent = hwndSheet;
        bar.dwFlags = SHCMBF_EMPTYBAR;
        bar.nToolBarId = 0;
        bar.hInstRes = nullptr;
        bar.nBmpId = 0;
        bar.cBmpImages = 0;
        SHCreateMenuBar(&bar);
        return 0;
    }
    case PSCB_GETVERSION:
        return COMCTL32_VERSION;
    default:
        return 0;
    }
}

void NotifyLauncher() {
    HWND launcher = FindWindowW(g_app.title, nullptr);
    if (launcher) PostMessageW(launcher, WMU_RELOAD, 0, 0);
}
