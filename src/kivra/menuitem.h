// WM_MEASUREITEM and WM_DRAWITEM of the launcher's owner-drawn menu items:
// the small system icon and the display name in the menu font.
#pragma once

#include "device.h"

BOOL MeasureMenuItem(HWND window, MEASUREITEMSTRUCT* item);
BOOL DrawMenuItem(const DRAWITEMSTRUCT* item);
