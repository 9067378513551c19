// The beginning of a value, however large the value is, for the device's
// tools: a person looks at the first bytes of a huge value and its size
// without the tool holding the rest.
#pragma once

#include "device/types.h"

// Reads the first bytes of the value, at most `room`, into `data`: *read is
// how many, *size the value's whole size, *type its type. The status codes
// of RegQueryValueExW; ERROR_SUCCESS however little of the value fits.
LONG ReadValueHead(HKEY key, const WCHAR* valueName, DWORD* type, BYTE* data, DWORD room, DWORD* read, DWORD* size);
