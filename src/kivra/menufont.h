// The font of the launcher's menu items: the platform's popup-menu font
// settings applied to one process-wide LOGFONTW.
#pragma once

#include "device.h"

// HKEY_LOCAL_MACHINE, read only.
extern const WCHAR PopupFontKey[];
extern LOGFONTW menuLogFont;

HFONT CreateMenuFont();
// Applies "Nm", "Ht", "It", "Wt" and "CS" of the open key; returns the
// status of the "Nm" read.
LONG ReadPopupFont(HKEY key, LOGFONTW* logfont);
void DeleteMenuFont();
