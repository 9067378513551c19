// Windows BMP images decoded into straight-alpha 0xAARRGGBB pixels, top row
// first. The headers are checked here (sizes, depths, that the palette and
// the pixel rows lie inside the bytes); stb_image decodes what passes.
// Depths 1, 4, 8, 16, 24 and 32; bitfields; RLE8 and RLE4 (decoded here).
// A picture has at most 2048 x 2048 pixels (or as many in another shape), so
// what a few bytes of header can make the loader allocate is bounded.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    bool hasAlpha = false;  // a 32-bit image whose alpha bytes are not all zero
};

// A BMP file: "BM", the 14-byte file header, an info header, pixels.
bool DecodeBmpFile(const uint8_t* bytes, size_t size, DecodedImage* out);
// A BMP without its file header, as stored in a bitmap resource.
bool DecodeDib(const uint8_t* bytes, size_t size, DecodedImage* out);
// The bytes a DIB's header, masks and palette take before its pixels, and the
// bytes of its pixel rows; false for a header that is not usable.
bool DibLayout(const uint8_t* bytes, size_t size, size_t* headerBytes, size_t* pixelBytes);
