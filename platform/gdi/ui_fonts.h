// The fonts of the platform's own windows (message boxes, sheets, file
// dialogs): the device's plain system font and its bold form for titles.
// They live as long as the process; nobody deletes them.
#pragma once

#include "device/gdi.h"

HFONT PlatformFont(bool bold);
