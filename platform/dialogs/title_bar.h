// The title bar of the platform's own top-level windows (dialogs, message
// boxes, the file dialog): one look for all of them.
#pragma once

#include "device/gdi.h"

constexpr int kTitleBarHeight = 20;

// Fills `bar` in the caption colour and writes `text` in it, bold, cut with an
// ellipsis when it does not fit. The device context's text colour and
// background mode are left changed.
void DrawTitleBar(HDC dc, const RECT& bar, LPCWSTR text);
