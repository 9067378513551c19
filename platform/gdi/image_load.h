// Shared pieces of the bitmap and icon loaders.
#pragma once

#include <stdint.h>

#include <vector>

#include "device/gdi.h"

HBITMAP BitmapFromImage(int width, int height, const uint32_t* argb);
// The bytes of a module's resource, or false.
bool ResourceBytes(HINSTANCE module, LPCWSTR name, LPCWSTR type, const uint8_t** bytes, size_t* size);
// The whole content of a device file (at most 64 MiB), or false.
bool ReadDeviceFile(LPCWSTR path, std::vector<uint8_t>* content);
// IMAGE_BITMAP for LoadImageW: a resource, or a device file with LR_LOADFROMFILE.
HBITMAP LoadBitmapImage(HINSTANCE module, LPCWSTR name, int cx, int cy, UINT flags);
