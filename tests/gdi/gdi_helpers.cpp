/*
 * Wraps a bitmap selected into a memory DC, and lays out BMP, icon and .res bytes in strings,
 * field by field, so that a test knows what a loader should find. The file builders share two
 * small append helpers for the integer fields and return plain strings; the pictures they take are
 * vectors of pixels, top row first. Icon images go through the resource builder, whose finished
 * bytes are handed over as the program's resources.
 */
#include "gdi_helpers.h"

#include <string.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "kernel/modules.h"

Canvas::Canvas(int w, int h, COLORREF fill) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    // The bitmap selected before is kept because the destructor has to put it back: GDI does not
    // delete a bitmap that is still selected into a DC.
    previous = SelectObject(dc, bitmap);
    Fill(fill);
}

Canvas::~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void Canvas::Fill(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

RECT InkBox(const Canvas& c, COLORREF background) {
    // Starts inside out, so the first differing pixel sets all four sides. Right and bottom are
    // exclusive: a lone pixel at (3, 2) gives {3, 2, 4, 3}.
    RECT box{c.width, c.height, 0, 0};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.At(x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    // Any hit makes right at least 1, so 0 means that no pixel differed and the inside-out start
    // must not be returned.
    if (box.right == 0) box = RECT{0, 0, 0, 0};
    return box;
}

namespace {
// Both helpers copy the host's byte order, which has to be little-endian for these formats.
void Put16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }
void Put32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
}  // namespace

std::string MakeBmp(int bpp, bool topDown, int w, int h, const std::vector<COLORREF>& pixels, bool bitfields565) {
    std::vector<COLORREF> palette;
    // Palette order is the order of first appearance. The caller must keep to the colours the
    // depth can index, two for 1 bit; above 8 bits the palette stays empty.
    if (bpp <= 8)
        for (COLORREF c : pixels)
            if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
    size_t masks = bitfields565 ? 12 : 0;
    // Rows are padded to 32 bits: 25 pixels of 24 bits are 75 bytes, stored as 76.
    size_t rowBytes = ((size_t(w) * bpp + 31) / 32) * 4;
    size_t offBits = 14 + 40 + masks + palette.size() * 4;
    std::string s;
    s += "BM";
    Put32(s, uint32_t(offBits + rowBytes * h));
    Put32(s, 0);
    Put32(s, uint32_t(offBits));
    Put32(s, 40);
    Put32(s, uint32_t(w));
    // A negative height is how the format marks rows stored top first.
    Put32(s, uint32_t(topDown ? -h : h));
    Put16(s, 1);
    Put16(s, uint16_t(bpp));
    // Compression 3 is BI_BITFIELDS; the three channel masks then sit between the header and the
    // pixels, which is why offBits counts 12 more bytes.
    Put32(s, bitfields565 ? 3 : 0);
    Put32(s, uint32_t(rowBytes * h));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, uint32_t(palette.size()));
    Put32(s, 0);
    if (bitfields565) {
        Put32(s, 0xF800);
        Put32(s, 0x07E0);
        Put32(s, 0x001F);
    }
    // A COLORREF has red in its low byte while a palette entry starts with blue, so the two
    // channels change places.
    for (COLORREF c : palette) Put32(s, uint32_t(GetBValue(c)) | uint32_t(GetGValue(c)) << 8 | uint32_t(GetRValue(c)) << 16);
    for (int fileRow = 0; fileRow < h; ++fileRow) {
        int y = topDown ? fileRow : h - 1 - fileRow;
        // Zero filling matters: depths 1 and 4 OR their bits in, and the row padding and the
        // fourth byte of 32-bit pixels are never written.
        std::string row(rowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            COLORREF c = pixels[size_t(y) * w + x];
            uint8_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            size_t index = size_t(std::find(palette.begin(), palette.end(), c) - palette.begin());
            switch (bpp) {
            // The leftmost pixel takes the highest bit: x = 2 shifts by 5. At 4 bits, an even x
            // takes the high half of the byte.
            case 1: row[x / 8] = char(row[x / 8] | (index << (7 - x % 8))); break;
            case 4: row[x / 2] = char(row[x / 2] | (index << (x % 2 ? 0 : 4))); break;
            case 8: row[x] = char(index); break;
            case 16: {
                uint16_t v = bitfields565 ? uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                                          : uint16_t((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
                memcpy(&row[x * 2], &v, 2);
                break;
            }
            case 24:
                row[x * 3] = char(b);
                row[x * 3 + 1] = char(g);
                row[x * 3 + 2] = char(r);
                break;
            case 32:
                row[x * 4] = char(b);
                row[x * 4 + 1] = char(g);
                row[x * 4 + 2] = char(r);
                break;
            }
        }
        s += row;
    }
    return s;
}

std::string MakeRleBmp(int bpp, int w, int h, const std::vector<COLORREF>& pixels) {
    std::vector<COLORREF> palette;
    for (COLORREF c : pixels)
        if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
    auto index = [&](int x, int y) {
        return int(std::find(palette.begin(), palette.end(), pixels[size_t(y) * w + x]) - palette.begin());
    };
    std::string data;
    for (int y = h - 1; y >= 0; --y) {
        int x = 0;
        // Count 0 followed by 3 announces three literal indexes. Row 0 is the last one written, as
        // the file runs bottom-up.
        if (bpp == 8 && y == 0 && w >= 3) {
            data += std::string("\0\3", 2);
            for (int i = 0; i < 3; ++i) data += char(index(i, y));
            data += '\0';  // padding to 16 bits
            x = 3;
        }
        while (x < w) {
            int run = 1;
            while (x + run < w && index(x + run, y) == index(x, y)) ++run;
            // The run length is stored in one byte, so rows may be at most 255 pixels wide.
            data += char(run);
            // An RLE4 run alternates between the two halves of its byte, so a solid run repeats
            // the index: 2 becomes 0x22.
            data += char(bpp == 8 ? index(x, y) : index(x, y) << 4 | index(x, y));
            x += run;
        }
        data += std::string("\0\0", 2);  // end of line
    }
    data += std::string("\0\1", 2);  // end of bitmap
    size_t offBits = 14 + 40 + palette.size() * 4;
    std::string s;
    s += "BM";
    Put32(s, uint32_t(offBits + data.size()));
    Put32(s, 0);
    Put32(s, uint32_t(offBits));
    Put32(s, 40);
    Put32(s, uint32_t(w));
    Put32(s, uint32_t(h));
    Put16(s, 1);
    Put16(s, uint16_t(bpp));
    Put32(s, bpp == 8 ? 1 : 2);
    Put32(s, uint32_t(data.size()));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, uint32_t(palette.size()));
    Put32(s, 0);
    for (COLORREF c : palette) Put32(s, uint32_t(GetBValue(c)) | uint32_t(GetGValue(c)) << 8 | uint32_t(GetRValue(c)) << 16);
    return s + data;
}

std::string MakeIconImage(int size, const std::vector<uint32_t>& argb) {
    std::string s;
    Put32(s, 40);
    Put32(s, uint32_t(size));
    // An icon's header counts the colour rows and the mask rows together, hence twice the height.
    Put32(s, uint32_t(size * 2));
    Put16(s, 1);
    Put16(s, 32);
    Put32(s, 0);
    Put32(s, 0);
    for (int i = 0; i < 4; ++i) Put32(s, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) Put32(s, argb[size_t(y) * size + x]);
    // The mask has one bit per pixel, padded to 32 bits per row, and is all zero, so transparency
    // comes from the alpha alone.
    size_t maskRow = ((size_t(size) + 31) / 32) * 4;
    s += std::string(maskRow * size, '\0');
    return s;
}

ResBuilder::ResBuilder() {
    // The empty first entry that marks a .res file.
    Put32(bytes, 0);
    Put32(bytes, 32);
    Put32(bytes, 0xFFFF);
    Put32(bytes, 0xFFFF);
    bytes += std::string(16, '\0');
}

void ResBuilder::Add(WORD type, WORD name, const std::string& data) {
    // The size field holds the length without the padding added at the end; data of 5 bytes is
    // followed by three zeros so that the next entry starts on a multiple of four.
    Put32(bytes, uint32_t(data.size()));
    Put32(bytes, 32);
    // 0xFFFF says that a number follows instead of a string, for the type and again for the name.
    Put16(bytes, 0xFFFF);
    Put16(bytes, type);
    Put16(bytes, 0xFFFF);
    Put16(bytes, name);
    Put32(bytes, 0);       // data version
    Put16(bytes, 0x1030);  // memory flags
    Put16(bytes, 0x0409);  // language
    Put32(bytes, 0);
    Put32(bytes, 0);
    bytes += data;
    while (bytes.size() % 4) bytes += '\0';
}

void ResBuilder::Install() {
    // The program's resources must outlive every lookup: keep them for the process.
    static std::string kept;
    // One string serves every builder, so a later Install replaces the bytes of an earlier one.
    kept = bytes;
    ASSERT_TRUE(SetProgramResources(kept.data(), kept.size()));
}
