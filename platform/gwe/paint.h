// What the default window procedure needs of painting.
#pragma once

#include "device/gwe.h"

// Fills the update area with the class background; false without one.
bool EraseBackground(HWND hwnd, HDC dc);
