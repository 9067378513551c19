// The settings program kivset.exe: its property sheet of three pages, the
// state the pages share and the message that asks a running launcher to
// reload its settings.
#pragma once

#include "device.h"

#include "messages.h"

// 1 once a page has written or deleted a registry value; read after the
// sheet has closed.
extern DWORD settingsChanged;

// One run of the sheet: read the settings, show the sheet, tell the launcher
// when something was written, free the settings.
void RunSettingsSheet(HWND hwndParent);
void ShowSettingsSheet(HINSTANCE hResources, HWND hwndParent);
// Appends a page to the header's page table of at most four pages; a page
// that cannot be made is left out.
void AddSheetPage(PROPSHEETHEADERW* header, UINT templateId, DLGPROC pageProc);
int CALLBACK SheetCallback(HWND hwndSheet, UINT message, LPARAM lParam);
void NotifyLauncher();

// The answer every page gives to the sheet's notifications: help with the
// page's topic, and `apply` (may be NULL) on OK.
INT_PTR HandlePageNotify(HWND page, const NMHDR* header, LPCWSTR helpTopic, void (*apply)(HWND page));

// Turns a filter string written as pairs separated and closed by '/' into the
// file dialog's list of NUL-ended strings. The buffer holds `chars`
// characters plus one spare terminator; it is loaded only while empty.
void LoadFilterList(UINT stringId, WCHAR* buffer, int chars);

// Runs the file dialog of a copy of `dialogTemplate` owned by the page, its
// file buffer starting with `startPath` and its title the string `titleId` of
// the resource module when that loads; a chosen path goes into the edit
// control. The dialog's result.
BOOL BrowseIntoEdit(HWND page, int editId, const OPENFILENAMEW* dialogTemplate, UINT titleId, LPCWSTR startPath);

// ---- General page ----
extern WCHAR startupLinkPath[MAX_PATH];
extern DWORD startupLinkFound;
extern WCHAR folderFilter[192 + 1];
extern const OPENFILENAMEW folderDialogTemplate;

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
BOOL BrowseForFolder(HWND page, int editId);
LPWSTR BuildStartupLinkPath(HWND hwnd, LPWSTR buffer);
void UpdateStartupLink(HWND page, LPWSTR path, BOOL create);

// ---- Start-button page ----
extern WCHAR bitmapFilter[192 + 1];
extern const OPENFILENAMEW bitmapDialogTemplate;

INT_PTR CALLBACK StartButtonPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
BOOL BrowseForBitmap(HWND page, int editId);

// ---- About page ----
INT_PTR CALLBACK AboutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
