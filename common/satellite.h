// The satellite resource library kivra.dll: an optional resource-only library
// beside the programs that supplies their texts, page templates and icon, so
// that a translation can be installed without touching the programs. A few
// resources never come from it: the title, which names the launcher's window
// class by which both programs find it, the settings program's caption for
// finding an open sheet, and the launcher's default start-button picture.
#pragma once

#include "device.h"

#define IDS_TITLE 1
#define IDS_SHEETCAPTION 122
#define IDB_STARTBUTTON 102

// At start-up, with g_app.hInstance set: hResources becomes the library
// "kivra.dll", loaded by its bare name, or the program's own module when the
// library does not load. TRUE when the library was bound.
BOOL BindResourceModule(void);
// At exit: frees the library when hResources is not the program's own module;
// hResources is then the own module again.
void ReleaseResourceModule(void);

// A string from hResources. When the library is bound and lacks the string,
// the result is 0 and an empty buffer: there is no second lookup in the
// program's own module.
int LoadResourceString(UINT id, LPWSTR buffer, int bufferMax);

// Always from the program's own module, whatever the library holds.
int LoadTitleString(LPWSTR buffer, int bufferMax);
int LoadSheetSearchCaption(LPWSTR buffer, int bufferMax);
HBITMAP LoadDefaultStartButtonBitmap(void);
