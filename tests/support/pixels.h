// Reading back what a window shows, for tests of drawing.
#pragma once

#include "device.h"

// Whether any pixel of `area` of the window (client coordinates) is clearly
// coloured rather than black, white or grey; the window is painted first.
bool AreaHasColour(HWND window, const RECT& area);
