// BMP pictures as files on the device and as bitmap resources (the same
// bytes without the file header): decoded, or refused, never read past.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "gdi/bmp_decode.h"

namespace {
void Check(bool decoded, const DecodedImage& image) {
    if (!decoded) return;
    // What a decoded picture promises its users.
    if (image.width <= 0 || image.height <= 0 || image.argb.size() != size_t(image.width) * size_t(image.height))
        abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodedImage file, dib;
    Check(DecodeBmpFile(data, size, &file), file);
    Check(DecodeDib(data, size, &dib), dib);
    size_t header, pixels;
    if (DibLayout(data, size, &header, &pixels) && header > size) abort();
    return 0;
}
