// Images with an alpha channel (0xAARRGGBB, straight alpha): scaling and
// blending onto a device context. Icons and image lists are made of them.
#pragma once

#include <stdint.h>

#include <vector>

#include "gdi/dc.h"

// Area-averaged scaling (alpha-weighted), for shrinking theme icons well.
std::vector<uint32_t> ScaleArgb(const uint32_t* argb, int width, int height, int newWidth, int newHeight);
// Blends the image at logical (x, y), clipped to the context.
void BlendArgb(DeviceContext& dc, int x, int y, const uint32_t* argb, int width, int height);
