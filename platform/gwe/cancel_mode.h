// What a window's WM_CANCELMODE ends besides the capture: the menu it owns.
// The menus (which stand on the window system) tell it how, when they
// first track one, so that the window system needs nothing of them.
#pragma once

#include "device/gwe.h"

// Ends the menu that `owner` owns; false when it owns none.
typedef bool (*MenuEnder)(HWND owner);
void SetMenuEnder(MenuEnder ender);
// Ends the window's menu, if the menus have told how.
void EndMenuOf(HWND owner);
