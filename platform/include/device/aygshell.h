// Device API: aygshell, the Pocket PC shell's extensions.
#pragma once

#include "types.h"
#include "gwe.h"

#ifdef __cplusplus
extern "C" {
#endif

// The hardware application buttons: button N sends the virtual key 0xC0 + N.
#define VK_APP1 0xC1
#define VK_APP2 0xC2
#define VK_APP3 0xC3
#define VK_APP4 0xC4

// The virtual key of the lowest-numbered hardware button assigned to the
// program whose file name is exeName (letter case does not count), else 0.
// Also an export of the built-in library "aygshell.dll".
BYTE SHGetAppKeyAssoc(LPCWSTR exeName);

// ---- The menu bar at the foot of the screen ----
// dwSize is the record's size on the device (32 bytes) or sizeof it here.
#define SHMENUBARINFO_DEVICE_SIZE 32
typedef struct tagSHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;  // out: the menu bar window
} SHMENUBARINFO, *PSHMENUBARINFO;
#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
// The bar is a window of the class "menu_worker" along the bottom of the
// screen, owned by hwndParent and destroyed with it. Only empty bars are
// made: a bar from a toolbar resource fails.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

#ifdef __cplusplus
}
#endif
