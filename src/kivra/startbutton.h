// The start button: a picture window at the left end of the taskbar that
// raises the menu when the stylus goes down on it, with the WIS Bar
// cooperation (its logo, its background, centring in its bar).
#pragma once

#include "device.h"

// "Software\WIS\WIS Bar" under HKEY_CURRENT_USER, read only.
extern const WCHAR WisBarKey[];

BOOL FindWisBar();
HBITMAP ChooseStartButtonBitmap();
HBITMAP LoadBmpFile(LPCWSTR path, INT* width, INT* height);
void PlaceStartButton();
// Puts the button beyond the taskbar's area, where it gets no taps.
void ParkStartButton();
void FreeStartButtonBitmaps();
LRESULT CALLBACK StartButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
