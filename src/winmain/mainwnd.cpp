// The main window: parked for good, shown only to own the popup menu.
// TrackPopupMenuEx and the message boxes dispatch messages while they run,
// so any handler here can be entered from inside another; menuTracking is
// the guard while the popup is up.
#include "appstate.h"
#include "kivra_res.h"
#include "launch.h"
#include "launcher.h"
#include "launcher_ids.h"
#include "menufont.h"
#include "menuitem.h"
#include "popupmenu.h"
#include "settings.h"
#include "shellhelpers.h"
#include "startbutton.h"

namespace {

// A reload or refresh asked for while the popup is tracked: the open popup
// still draws from the tree, so the tracking is ended first and the work
// is done once TrackPopupMenuEx has returned.
enum { kNothingPending = 0, kRefreshPending = 1, kReloadPending = 2 };
int pendingWork = kNothingPending;

// Set once WM_CREATE has let the creation go on. A creation that WM_CREATE
// refused still ends in WM_DESTROY; that must not post the quit, which
// would close the two error boxes that follow before anyone sees them.
bool mainWindowCreated = false;

void DeferWhileTracking(int work);
void PlaceOrParkStartButton();

// The reload can show message boxes (the WIS Bar warning, the error box),
// whose loops may deliver another reload request: that one is done again
// after the current one, never inside it, so that no picture is lost.
bool reloading = false;
bool reloadAgain = false;

void Reload() {
    if (reloading) {
        reloadAgain = true;
        return;
    }
    reloading = true;
    do {
        reloadAgain = false;
        FreeSettings();
        ReadSettings();
        if (!g_app.menuFolder) g_app.menuFolder = EmptyString;
        if (FindWisBar()) {
            g_app.flags |= wisBarPresent;
        } else {
            g_app.flags &= ~(DWORD)wisBarPresent;
        }
        FreeStartButtonBitmaps();
        PlaceOrParkStartButton();
        if (g_app.flags & menuTracking) {
            // A menu raised from inside one of those boxes is still up: its
            // tree goes once its tracking has ended.
            DeferWhileTracking(kRefreshPending);
        } else {
            RebuildMenu();
        }
    } while (reloadAgain);
    reloading = false;
}

void PlaceOrParkStartButton() {
    if (g_app.flags & useStartButton) {
        PlaceStartButton();
    } else {
        ParkStartButton();
    }
}

void DeferWhileTracking(int work) {
    if (work > pendingWork) pendingWork = work;
    EndMenu();
}

void RunPendingWork() {
    int work = pendingWork;
    pendingWork = kNothingPending;
    if (work == kReloadPending) Reload();
    if (work == kRefreshPending) RebuildMenu();
}

void OnAppButtonChange(HWND hwnd) {
    if (g_app.hotkeyVk != 0 && (g_app.flags & hotkeyRegistered)) {
        UnregisterHotKey(hwnd, IDH_APPKEY);
        g_app.flags &= ~(DWORD)hotkeyRegistered;
    }
    RegisterAppKey(hwnd);
}

void OnCommand(HWND hwnd, WPARAM wParam) {
    UINT id = LOWORD(wParam);
    switch (id) {
    case IDM_SETTINGS:
        RunSettingsProgram(hwnd);
        break;
    case IDM_EXIT:
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
        break;
    case IDM_HELP:
        ShowHelp(u"file:kivra.htm#Main_Contents");
        break;
    case IDM_REFRESH:
        if (g_app.flags & menuTracking) {
            DeferWhileTracking(kRefreshPending);
        } else {
            RebuildMenu();
        }
        break;
    default:
        LaunchMenuCommand(hwnd, id);
        break;
    }
}

void OnDestroy() {
    // Destroying the tracked menu ends the tracking without a command; the
    // tree goes only after the menu, whose items point into it.
    if (g_app.flags & menuTracking) EndMenu();
    if (g_app.hwndStartButton) DestroyWindow(g_app.hwndStartButton);
    FreeMenu();
    DeleteMenuFont();
    FreeStartButtonBitmaps();
    PostQuitMessage(0);
}

}  // namespace

LRESULT ShowMenu(HWND hwnd) {
    if (g_app.flags & menuTracking) {
        // From inside the menu loop: the tracked menu is replaced, which ends
        // its tracking; the tree stays, so identifiers stay the same.
        DestroyMenu(g_app.hMenu);
        g_app.hMenu = BuildMenuFromTree();
        return 0;
    }
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    if (!g_app.hMenu) {
        g_app.hMenu = BuildMenu();
        if (!g_app.hMenu) {
            ShowWindow(hwnd, SW_HIDE);
            return 0;
        }
    }
    g_app.flags |= menuTracking;
    TrackPopupMenuEx(g_app.hMenu, TPM_LEFTALIGN | TPM_TOPALIGN, 0, 26, hwnd, nullptr);
    g_app.flags &= ~(DWORD)menuTracking;
    ShowWindow(hwnd, SW_HIDE);
    RunPendingWork();
    return 0;
}

void PlaceStartButtonAtStartUp() {
    // The WIS Bar warning's loop may deliver a reload: it waits for this
    // placement, or the placement would overwrite the reload's pictures.
    reloading = true;
    reloadAgain = false;
    PlaceOrParkStartButton();
    reloading = false;
    if (reloadAgain) Reload();
}

void RebuildMenu() {
    FreeMenu();
    g_app.hMenu = BuildMenu();
}

void RunSettingsProgram(HWND hwnd) {
    static const WCHAR settingsProgram[] = u"kivset.exe";
    WCHAR path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    BOOL started = FALSE;
    if (length > 0 && length < MAX_PATH) {
        LPWSTR name = GetFileNamePart(path);
        // The settings program's name must fit where the launcher's stood.
        if ((name - path) + lstrlenW(settingsProgram) < MAX_PATH) {
            lstrcpyW(name, settingsProgram);
            PROCESS_INFORMATION process;
            started = CreateProcessW(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process);
            if (started) {
                CloseHandle(process.hThread);
                CloseHandle(process.hProcess);
            }
        }
    }
    if (!started) {
        if (LoadStringW(g_app.hResources, IDS_COMPONENTMISSING, path, MAX_PATH) == 0) path[0] = 0;
        MessageBoxW(hwnd, path, g_app.title, MB_OK | MB_ICONHAND);
    }
}

namespace {

// WM_CREATE: the start button as a child of the taskbar, and the menu font;
// -1 refuses the creation.
LRESULT OnCreate(HWND hwnd) {
    g_app.hwndMain = hwnd;
    g_app.hwndStartButton = CreateWindowExW(
        WS_EX_NODRAG | WS_EX_ABOVESTARTUP | WS_EX_NOACTIVATE | WS_EX_NOANIMATION | WS_EX_TOPMOST, StartButtonClass,
        g_app.title, WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, g_app.hwndTaskbar,
        nullptr, g_app.hInstance, nullptr);
    if (!g_app.hwndStartButton) return -1;
    CreateMenuFont();
    return 0;
}

}  // namespace

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        LRESULT result = OnCreate(hwnd);
        mainWindowCreated = result == 0;
        return result;
    }
    case WM_DESTROY:
        if (mainWindowCreated) {
            OnDestroy();
        } else {
            g_app.hwndMain = nullptr;  // the error boxes that follow have no owner
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_APPBUTTONCHANGE) OnAppButtonChange(hwnd);
        return 0;
    case WM_DRAWITEM:
        return DrawMenuItem((const DRAWITEMSTRUCT*)lParam);
    case WM_MEASUREITEM:
        return MeasureMenuItem(hwnd, (MEASUREITEMSTRUCT*)lParam);
    case WM_COMMAND:
        OnCommand(hwnd, wParam);
        return 0;
    case WM_HOTKEY:
    case WMU_SHOWMENU:
    case WMU_ANOTHERINSTANCE:
        return ShowMenu(hwnd);
    case WMU_CLOSEIFNOBUTTON:
        if (!(g_app.flags & useStartButton)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WMU_RELOAD:
        if (g_app.flags & menuTracking) {
            DeferWhileTracking(kReloadPending);
        } else {
            Reload();
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
