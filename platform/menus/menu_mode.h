// Menu mode as the rest of the window system sees it: a window that is told
// to cancel its modes (WM_CANCELMODE) ends the menu it owns.
#pragma once

#include "device.h"

// Ends the tracking of the popup menu that `owner` owns; false when it owns
// none.
bool EndMenuOwnedBy(HWND owner);
