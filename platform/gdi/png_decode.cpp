// PNG decoding through libpng's simplified interface, which checks the
// file itself and reports damage as a failure.
#include "gdi/png_decode.h"

#include <png.h>
#include <string.h>

#include "kernel/plain_file.h"

namespace {
constexpr png_uint_32 kMaxSide = 4096;
// The file is read whole, through the platform's own reader of plain files;
// an icon of the largest side takes a few MB at most.
constexpr size_t kLargestFile = 16u << 20;

bool Finish(png_image& image, std::vector<uint32_t>* argb, int* width, int* height) {
    if (PNG_IMAGE_FAILED(image) || image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    // BGRA bytes are 0xAARRGGBB words on a little-endian host.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = int(image.width);
    *height = int(image.height);
    *argb = std::move(pixels);
    return true;
}
}  // namespace

bool DecodePngFile(const std::string& hostPath, std::vector<uint32_t>* argb, int* width, int* height) {
    std::vector<uint8_t> bytes;
    if (ReadHostPlainFile(hostPath, kLargestFile, &bytes) != PlainFile::Ok) return false;
    return DecodePngMemory(bytes.data(), bytes.size(), argb, width, height);
}

bool DecodePngMemory(const uint8_t* bytes, size_t size, std::vector<uint32_t>* argb, int* width, int* height) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
    return Finish(image, argb, width, height);
}
