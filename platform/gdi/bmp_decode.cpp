// BMP decoding (see bmp_decode.h). stb_image reads the formats; the checks
// in front of it make sure it is only handed complete, sane files, because
// it fills missing bytes with zeros instead of failing.
#include "gdi/bmp_decode.h"

#include <string.h>

#include "kernel/byte_reader.h"

#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {
constexpr int kMaxSide = 16384;
constexpr uint32_t kCoreHeader = 12;

bool Decode(const uint8_t* file, size_t size, bool checkAlpha, size_t pixelOffset, size_t pixelBytes,
            DecodedImage* out) {
    if (size > size_t(INT32_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(file, int(size), &w, &h, &channels, 4);
    if (!rgba) return false;
    out->width = w;
    out->height = h;
    out->argb.resize(size_t(w) * h);
    out->hasAlpha = false;
    if (checkAlpha)
        for (size_t i = 3; i < pixelBytes; i += 4)
            if (file[pixelOffset + i]) {
                out->hasAlpha = true;
                break;
            }
    for (size_t i = 0; i < out->argb.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        uint32_t alpha = out->hasAlpha ? p[3] : 255;
        out->argb[i] = alpha << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return true;
}
}  // namespace

bool DibLayout(const uint8_t* bytes, size_t size, size_t* headerBytes, size_t* pixelBytes) {
    ByteReader r{bytes, size};
    if (!r.Has(0, 4)) return false;
    uint32_t headerSize = r.U32(0);
    if (headerSize != kCoreHeader && (headerSize < 40 || headerSize > 1024)) return false;
    if (!r.Has(0, headerSize)) return false;
    int64_t width, height;
    uint32_t planes, bpp, compression = 0, colorsUsed = 0;
    size_t paletteEntry = 4;
    if (headerSize == kCoreHeader) {
        width = r.U16(4);
        height = int16_t(r.U16(6));
        planes = r.U16(8);
        bpp = r.U16(10);
        paletteEntry = 3;
    } else {
        width = int32_t(r.U32(4));
        height = int32_t(r.U32(8));
        planes = r.U16(12);
        bpp = r.U16(14);
        compression = r.U32(16);
        colorsUsed = r.U32(32);
    }
    if (width <= 0 || width > kMaxSide || height == 0 || height > kMaxSide || height < -kMaxSide || planes != 1)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    // Run-length compressed files are refused: the decoder cannot check them.
    size_t masks = 0;
    if (compression == 3) {  // BI_BITFIELDS
        if (bpp != 16 && bpp != 32) return false;
        if (headerSize == 40) masks = 12;
    } else if (compression != 0) {
        return false;
    }
    size_t palette = 0;
    if (bpp <= 8) {
        uint32_t most = 1u << bpp;
        palette = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
    } else if (colorsUsed <= 256) {
        palette = colorsUsed;
    } else {
        return false;
    }
    size_t header = headerSize + masks + palette * paletteEntry;
    size_t rowBytes = ((size_t(width) * bpp + 31) / 32) * 4;
    size_t rows = size_t(height < 0 ? -height : height);
    *headerBytes = header;
    *pixelBytes = rowBytes * rows;
    return header <= size;
}

bool DecodeDib(const uint8_t* bytes, size_t size, DecodedImage* out) {
    size_t header, pixels;
    if (!DibLayout(bytes, size, &header, &pixels) || pixels > size - header) return false;
    // A file header in front, so the decoder finds the pixels where they are.
    std::vector<uint8_t> file(14 + header + pixels);
    uint32_t offBits = uint32_t(14 + header);
    uint32_t fileSize = uint32_t(file.size());
    file[0] = 'B';
    file[1] = 'M';
    memcpy(&file[2], &fileSize, 4);
    memcpy(&file[10], &offBits, 4);
    memcpy(&file[14], bytes, header + pixels);
    uint32_t bpp = ByteReader{bytes, size}.U32(0) == kCoreHeader ? ByteReader{bytes, size}.U16(10)
                                                                   : ByteReader{bytes, size}.U16(14);
    return Decode(file.data(), file.size(), bpp == 32, 14 + header, pixels, out);
}

bool DecodeBmpFile(const uint8_t* bytes, size_t size, DecodedImage* out) {
    ByteReader r{bytes, size};
    if (!r.Has(0, 14) || bytes[0] != 'B' || bytes[1] != 'M') return false;
    size_t header, pixels;
    if (!DibLayout(bytes + 14, size - 14, &header, &pixels)) return false;
    // The pixels start where the file header says (at least after the palette).
    size_t offBits = r.U32(10);
    if (offBits < 14 + header || offBits > size || pixels > size - offBits) return false;
    ByteReader info{bytes + 14, size - 14};
    uint32_t bpp = info.U32(0) == kCoreHeader ? info.U16(10) : info.U16(14);
    return Decode(bytes, size, bpp == 32, offBits, pixels, out);
}
