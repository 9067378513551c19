// Menu mode as the window system sees it (through gwe/cancel_mode.h): a
// window that is told to cancel its modes (WM_CANCELMODE) ends the menu it
// owns.
#pragma once

#include "device.h"

// Ends the tracking of the popup menu that `owner` owns; false when it owns
// none.
bool EndMenuOwnedBy(HWND owner);
