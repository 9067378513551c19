// Screenshots as PNG files, written by libpng's simplified API from the
// screen's 0x00RRGGBB pixels.
#include "devctl/png_writer.h"

#include <png.h>
#include <stdio.h>
#include <string.h>

#include <memory>

bool WritePng(const char* path, const std::vector<uint32_t>& pixels, int width, int height, std::string* error) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        rgb[i * 3] = png_byte(pixels[i] >> 16);
        rgb[i * 3 + 1] = png_byte(pixels[i] >> 8);
        rgb[i * 3 + 2] = png_byte(pixels[i]);
    }
    if (!png_image_write_to_file(&image, path, 0, rgb.data(), width * 3, nullptr)) {
        *error = image.message[0] ? image.message : "cannot be written";
        png_image_free(&image);
        return false;
    }
    return true;
}
