// Device API: popup menus and message boxes. Menus are objects of the
// process, named by handles that stay invalid once destroyed; a popup menu is
// shown by TrackPopupMenuEx, which runs a nested message loop. MessageBoxW
// shows a modal box with a nested message loop of its own.
#pragma once

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Menu items ----
#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_UNCHECKED 0x0000
#define MF_BYCOMMAND 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MF_OWNERDRAW 0x0100
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800

HMENU CreatePopupMenu(void);
HMENU CreateMenu(void);
// With MF_POPUP, item is the submenu's handle; the submenu then belongs to
// the menu and is destroyed with it. With MF_OWNERDRAW, text is the item's
// data, handed back in WM_MEASUREITEM and WM_DRAWITEM.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
// position is an index with MF_BYPOSITION (-1 or past the end appends),
// else a command identifier to insert before.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
#define AppendMenu AppendMenuW
#define InsertMenu InsertMenuW
// Destroys the menu and its submenus; its handle and theirs become invalid.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// -1 for an invalid menu.
int GetMenuItemCount(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
// The identifier of the item at position; -1 (all bits) for a submenu item
// or an invalid position.
UINT GetMenuItemID(HMENU menu, int position);
// Return the previous state (MF_GRAYED / MF_CHECKED), or -1 (all bits) when
// the item does not exist.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);

// ---- Reading items back ----
#define MFT_STRING MF_STRING
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_SEPARATOR MF_SEPARATOR
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_GRAYED 0x0003
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED

#define MIIM_STATE 0x0001
#define MIIM_ID 0x0002
#define MIIM_SUBMENU 0x0004
#define MIIM_CHECKMARKS 0x0008
#define MIIM_TYPE 0x0010
#define MIIM_DATA 0x0020

typedef struct tagMENUITEMINFOW {
    UINT cbSize;  // sizeof(MENUITEMINFOW), else the call fails
    UINT fMask;   // MIIM_ bits: which of the members below are filled
    UINT fType;   // MFT_ bits
    UINT fState;  // MF_GRAYED, MF_DISABLED, MF_CHECKED as the item has them
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;  // an owner-drawn item's data
    LPWSTR dwTypeData;     // with MIIM_TYPE, a buffer for a text item's text
    UINT cch;              // its size in characters; becomes the length copied
} MENUITEMINFOW, *LPMENUITEMINFOW;
typedef MENUITEMINFOW MENUITEMINFO;

// The item at a position (byPosition) or with a command identifier (searched
// in the submenus too). With MIIM_TYPE and a text item, the text is copied
// into dwTypeData (at most cch - 1 characters, terminated) and cch becomes the
// characters copied; without a buffer or with cch 0, cch becomes the text's
// length. FALSE for an invalid menu, a missing item or a wrong cbSize.
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
#define GetMenuItemInfo GetMenuItemInfoW
// The text of an item (flags MF_BYCOMMAND or MF_BYPOSITION), at most
// maxCount - 1 characters and terminated; returns the characters copied, or
// with no buffer or maxCount 0 the text's length. 0 when the item does not
// exist or has no text.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);
#define GetMenuString GetMenuStringW

// ---- Tracking a popup menu ----
#define TPM_LEFTALIGN 0x0000
#define TPM_TOPALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_VCENTERALIGN 0x0010
#define TPM_BOTTOMALIGN 0x0020
#define TPM_HORIZONTAL 0x0000
#define TPM_VERTICAL 0x0040
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100

typedef struct tagTPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

// Shows the menu at (x, y) in screen coordinates and runs a nested message
// loop until an item is chosen, a tap lands outside the menu, Escape closes
// it, the menu is destroyed, or WM_QUIT arrives (which is posted again).
// Owner-drawn items are measured and drawn by the owner window. Without
// TPM_RETURNCMD a chosen item is posted to the owner as WM_COMMAND and the
// result is TRUE when the menu was shown; with it the result is the chosen
// identifier, or 0. Only one menu is tracked at a time in a process.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
// Ends the tracking under way, without a command.
BOOL EndMenu(void);

// ---- Message boxes ----
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0L
#define MB_APPLMODAL 0x00000000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

#define IDOK 1
#define IDCANCEL 2

// A modal box of the class "Dialog" whose window text is the caption (an
// absent caption gives "Error"); the text stands in a child window of the
// class "static". It is owned by owner (none: centred on the screen), which
// is disabled while the box is up. Enter or a tap on OK gives IDOK; with
// MB_OKCANCEL, Escape or Cancel gives IDCANCEL (without it, Escape gives
// IDOK). Messages of the process are dispatched while it is open. 0 when the
// box cannot be shown.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
#define MessageBox MessageBoxW

#ifdef __cplusplus
}
#endif
