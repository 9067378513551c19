// BMP decoding (see bmp_decode.h). stb_image reads the formats; the checks
// in front of it make sure it is only handed complete, sane files, because
// it fills missing bytes with zeros instead of failing. stb_image has no
// run-length decoding, so RLE8 and RLE4 pixels are expanded here first.
#include "gdi/bmp_decode.h"

#include <string.h>

#include <algorithm>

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
// Pixels of one picture at most (16 MiB of ARGB): dozens of device screens,
// and a bound on what a header of a few bytes can make the loader allocate.
constexpr uint64_t kMaxPixels = uint64_t(2048) * 2048;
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

namespace {
struct DibInfo {
    size_t header = 0;   // info header, masks and palette
    size_t pixels = 0;   // bytes of uncompressed rows
    size_t palette = 0;  // entries
    size_t paletteAt = 0;
    size_t paletteEntry = 4;
    uint32_t bpp = 0;
    uint32_t compression = 0;
    int width = 0;
    int height = 0;
};

// The colour of palette entry `index` (blue, green, red in the file); an
// index past the palette is black, as the device draws it.
uint32_t PaletteColour(const uint8_t* dib, const DibInfo& info, unsigned index) {
    if (index >= info.palette) return 0xFF000000u;
    const uint8_t* p = dib + info.paletteAt + index * info.paletteEntry;
    return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Decodes run-length coded pixels (RLE8 or RLE4) straight into the picture:
// one index per pixel, then one lookup into the palette, so a picture costs
// its pixels once whatever its stream says. Runs are clipped at the right
// edge; data that ends inside a run, or an escape that needs bytes which are
// not there, is damage. The work is bounded by the stream and the pixels.
bool DecodeRle(const uint8_t* dib, const DibInfo& info, const uint8_t* data, size_t size, DecodedImage* out) {
    const int width = info.width, height = info.height;
    const bool eight = info.bpp == 8;
    std::vector<uint8_t> index(size_t(width) * height, 0);
    auto put = [&](int64_t x, int y, unsigned value) {
        // Rows are stored bottom-up; the picture is top row first.
        if (x < width && y < height) index[size_t(height - 1 - y) * width + size_t(x)] = uint8_t(value);
    };
    int64_t x = 0;
    int y = 0;
    size_t at = 0;
    bool ended = false;
    while (at + 2 <= size && y < height) {
        uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count && x + i < width; ++i) put(x + i, y, eight ? value : (i % 2 ? value & 0x0F : value >> 4));
            x += count;
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            ended = true;
            break;
        } else if (value == 2) {  // delta
            if (at + 2 > size) return false;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {  // a literal run of `value` pixels, padded to 16 bits
            size_t bytes = eight ? value : (size_t(value) + 1) / 2;
            if (at + bytes > size) return false;
            for (int i = 0; i < value && x + i < width; ++i)
                put(x + i, y, eight ? data[at + size_t(i)] : (i % 2 ? data[at + size_t(i) / 2] & 0x0F : data[at + size_t(i) / 2] >> 4));
            x += value;
            at += (bytes + 1) & ~size_t(1);
        }
    }
    if (!ended && y < height) return false;  // every row ended, with or without the end mark
    out->width = width;
    out->height = height;
    out->hasAlpha = false;
    out->argb.resize(index.size());
    for (size_t i = 0; i < index.size(); ++i) out->argb[i] = PaletteColour(dib, info, index[i]);
    return true;
}

bool ReadDibInfo(const uint8_t* bytes, size_t size, DibInfo* info) {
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
    if (uint64_t(width) * uint64_t(height < 0 ? -height : height) > kMaxPixels) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    size_t masks = 0;
    if (compression == 3) {  // BI_BITFIELDS
        if (bpp != 16 && bpp != 32) return false;
        if (headerSize == 40) masks = 12;
    } else if (compression == 1 || compression == 2) {  // RLE8, RLE4: bottom-up only
        if (bpp != (compression == 1 ? 8u : 4u) || height < 0) return false;
    } else if (compression != 0) {
        return false;
    }
    // A palette larger than the depth can index is damage, not a hint.
    size_t palette = 0;
    if (bpp <= 8) {
        uint32_t most = 1u << bpp;
        if (colorsUsed > most) return false;
        palette = colorsUsed == 0 ? most : colorsUsed;
    } else if (colorsUsed <= 256) {
        palette = colorsUsed;
    } else {
        return false;
    }
    info->paletteAt = headerSize + masks;
    info->paletteEntry = paletteEntry;
    info->palette = palette;
    info->header = headerSize + masks + palette * paletteEntry;
    info->bpp = bpp;
    info->compression = compression;
    info->width = int(width);
    info->height = int(height);
    size_t rowBytes = ((size_t(width) * bpp + 31) / 32) * 4;
    info->pixels = rowBytes * size_t(height < 0 ? -height : height);
    return info->header <= size;
}

bool IsRunLength(const DibInfo& info) { return info.compression == 1 || info.compression == 2; }

// Decodes a DIB whose header and palette are `bytes` and whose plain rows
// are at `pixels`. The decoder is given a file laid out the plain way: the
// file header, the info header, a palette of every entry the depth can
// index (those the file lacks black, so no index reads an unset colour) or
// none for deeper pixels, then the rows.
bool DecodeRows(const uint8_t* bytes, const DibInfo& info, const uint8_t* pixels, size_t available,
                DecodedImage* out) {
    if (info.pixels > available) return false;
    const size_t entries = info.bpp <= 8 ? size_t(1) << info.bpp : 0;
    const size_t header = info.paletteAt + entries * info.paletteEntry;
    std::vector<uint8_t> file(14 + header + info.pixels, 0);
    uint32_t offBits = uint32_t(14 + header);
    uint32_t fileSize = uint32_t(file.size());
    file[0] = 'B';
    file[1] = 'M';
    memcpy(&file[2], &fileSize, 4);
    memcpy(&file[10], &offBits, 4);
    memcpy(&file[14], bytes, std::min(info.header, header));
    memcpy(&file[14 + header], pixels, info.pixels);
    return Decode(file.data(), file.size(), info.bpp == 32, 14 + header, info.pixels, out);
}

// A file already laid out that way needs no copy.
bool IsPlainLayout(const DibInfo& info, size_t offBits) {
    return offBits == 14 + info.header && info.palette == (info.bpp <= 8 ? size_t(1) << info.bpp : 0);
}
}  // namespace

bool DibLayout(const uint8_t* bytes, size_t size, size_t* headerBytes, size_t* pixelBytes) {
    DibInfo info;
    if (!ReadDibInfo(bytes, size, &info)) return false;
    *headerBytes = info.header;
    *pixelBytes = info.pixels;
    return true;
}

bool DecodeDib(const uint8_t* bytes, size_t size, DecodedImage* out) {
    DibInfo info;
    if (!ReadDibInfo(bytes, size, &info)) return false;
    if (IsRunLength(info)) return DecodeRle(bytes, info, bytes + info.header, size - info.header, out);
    return DecodeRows(bytes, info, bytes + info.header, size - info.header, out);
}

bool DecodeBmpFile(const uint8_t* bytes, size_t size, DecodedImage* out) {
    ByteReader r{bytes, size};
    if (!r.Has(0, 14) || bytes[0] != 'B' || bytes[1] != 'M') return false;
    DibInfo info;
    if (!ReadDibInfo(bytes + 14, size - 14, &info)) return false;
    // The pixels start where the file header says (at least after the palette).
    size_t offBits = r.U32(10);
    if (offBits < 14 + info.header || offBits > size) return false;
    if (IsRunLength(info)) return DecodeRle(bytes + 14, info, bytes + offBits, size - offBits, out);
    if (info.pixels > size - offBits) return false;
    if (IsPlainLayout(info, offBits)) return Decode(bytes, size, info.bpp == 32, offBits, info.pixels, out);
    return DecodeRows(bytes + 14, info, bytes + offBits, size - offBits, out);
}
