// The icons of the message boxes, 32 x 32, drawn pixel by pixel so that
// they look the same on every device.
#pragma once

#include "device.h"

// icon: MB_ICONHAND, MB_ICONEXCLAMATION, MB_ICONQUESTION or
// MB_ICONASTERISK; nothing is drawn for 0.
void DrawBoxIcon(HDC dc, int x, int y, UINT icon);
