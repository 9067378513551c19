// The system messages whose parameters are addresses in the sender's memory.
// They mean nothing in another process and, worse, become reads, writes or
// calls there: they are never posted, never cross to another process, and
// are dropped when one arrives from outside.
#pragma once

#include "device/gwe.h"

// Whether the message (below WM_USER) carries a pointer in wParam or lParam.
// WM_SETTINGCHANGE without its section name (lParam 0) carries none.
bool CarriesPointers(UINT message, WPARAM wParam, LPARAM lParam);
