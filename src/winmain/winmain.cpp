// Start-up and shutdown of the launcher: the silent switch, the single
// instance, the two window classes, the parked main window, the hotkey.
#include "appstate.h"
#include "errorreport.h"
#include "kivra_res.h"
#include "launcher.h"
#include "launcher_ids.h"
#include "menutree.h"
#include "popupmenu.h"
#include "satellite.h"
#include "settings.h"
#include "shellhelpers.h"
#include "startbutton.h"

const WCHAR StartButtonClass[] = u"Orbilo Start Button";

namespace {

BOOL IsSilentStart(LPCWSTR cmdLine) {
    return cmdLine && cmdLine[0] == u'/' && (cmdLine[1] == u's' || cmdLine[1] == u'S');
}

void ParkWindow(HWND hwnd) {
    MoveWindow(hwnd, -30, -30, 10, 10, FALSE);
}

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    (void)hPrevInstance;
    (void)nCmdShow;
    BOOL silent = IsSilentStart(lpCmdLine);
    if (!InitInstance(hInstance, silent)) return 0;
    if (!CreateMainWindow(hInstance)) {
        ReportError(IDS_INITFAILED, __FILE__, __LINE__);
        return 0;
    }
    RegisterAppKey(g_app.hwndMain);
    if (silent) {
        // Only the tree: the popup menu is built on the first request.
        DWORD counter = IDM_FIRSTITEM;
        g_app.menuTree = ScanMenuFolder(g_app.menuFolder, counter, nullptr, TRUE);
    } else {
        PostMessageW(g_app.hwndMain, WMU_SHOWMENU, 0, 0);
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    ExitInstance();
    return (int)msg.wParam;
}

void RegisterAppKey(HWND hwnd) {
    g_app.hotkeyVk = LOBYTE(QueryAppKey(u"kivra.exe"));
    if (g_app.hotkeyVk == 0) return;
    if (RegisterHotKey(hwnd, IDH_APPKEY, MOD_WIN, g_app.hotkeyVk)) {
        g_app.flags |= hotkeyRegistered;
    } else {
        g_app.flags &= ~(DWORD)hotkeyRegistered;
    }
}

BOOL InitInstance(HINSTANCE hInstance, BOOL silent) {
    g_app.hInstance = hInstance;
    BindResourceModule();

    WCHAR title[20];
    if (LoadStringW(hInstance, IDS_TITLE, title, 20) == 0) title[0] = 0;
    g_app.title = DuplicateStringOr(title, EmptyString);
    g_app.hwndTaskbar = FindWindowW(u"HHTaskBar", u"");

    HWND running = FindWindowW(g_app.title, nullptr);
    if (running) {
        if (!silent) PostMessageW(running, WMU_ANOTHERINSTANCE, 0, 0);
        return FALSE;
    }

    SHFILEINFO info;
    g_app.hSysImageList =
        (HIMAGELIST)SHGetFileInfo(u"\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    ImageList_GetIconSize(g_app.hSysImageList, &g_app.cxIcon, &g_app.cyIcon);

    if (!LOWORD(RegisterWindowClass(hInstance, MainWndProc, g_app.title))) return FALSE;
    if (!LOWORD(RegisterWindowClass(hInstance, StartButtonWndProc, StartButtonClass))) return FALSE;
    if (FindWisBar()) g_app.flags |= wisBarPresent;
    BindAppKeyAssoc();
    return TRUE;
}

ATOM RegisterWindowClass(HINSTANCE hInstance, WNDPROC windowProc, LPCWSTR className) {
    WNDCLASSW wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = windowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = nullptr;
    wc.hCursor = nullptr;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = className;
    return RegisterClassW(&wc);
}

BOOL CreateMainWindow(HINSTANCE hInstance) {
    WCHAR folder[MAX_PATH];
    if (GetSpecialFolderPath(nullptr, CSIDL_PROGRAMS, folder)) {
        g_app.defaultMenuFolder = DuplicateStringOr(folder, EmptyString);
    } else {
        g_app.defaultMenuFolder = EmptyString;
    }
    ReadSettings();
    if (!g_app.menuFolder) g_app.menuFolder = EmptyString;
    g_app.hwndMain = CreateWindowExW(WS_EX_NOANIMATION, g_app.title, g_app.title, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, nullptr);
    if (!g_app.hwndMain) {
        ReportError(IDS_INITFAILED, __FILE__, __LINE__);
        return FALSE;
    }
    PlaceStartButtonAtStartUp();
    ParkWindow(g_app.hwndMain);
    ShowWindow(g_app.hwndStartButton, SW_SHOW);
    UpdateWindow(g_app.hwndStartButton);
    return TRUE;
}

void ExitInstance() {
    FreeAppString(&g_app.title);
    FreeAppString(&g_app.defaultMenuFolder);
    FreeSettings();
    UnbindAppKeyAssoc();
    ReleaseResourceModule();
}
