// The launcher kivra.exe: start-up, the parked main window and its messages.
#pragma once

#include "device.h"

// The hotkey of the hardware button assigned to the launcher.
#define IDH_APPKEY 901

BOOL InitInstance(HINSTANCE hInstance, BOOL silent);
BOOL CreateMainWindow(HINSTANCE hInstance);
void ExitInstance();
ATOM RegisterWindowClass(HINSTANCE hInstance, WNDPROC windowProc, LPCWSTR className);

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ShowMenu(HWND hwnd);
void RebuildMenu();
// Places or parks the start button at start-up; a reload asked for meanwhile
// runs once the placement is done.
void PlaceStartButtonAtStartUp();
void RunSettingsProgram(HWND hwnd);
// Registers the hardware-button hotkey when a key is assigned.
void RegisterAppKey(HWND hwnd);
// The start button's window class, registered by InitInstance.
extern const WCHAR StartButtonClass[];
