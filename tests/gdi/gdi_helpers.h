// Helpers of the drawing tests: a memory context over a fresh bitmap, the
// bounding box of pixels that differ from a background, BMP files written
// byte by byte, and an in-memory .res holding bitmaps and icons.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "device.h"

struct Canvas {
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    int width, height;
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    void Fill(COLORREF color);
};

// The smallest rectangle holding every pixel unlike `background`; empty
// (all zero) when there is none.
RECT InkBox(const Canvas& canvas, COLORREF background);

// A BMP file of the pixels (COLORREF values, top row first). Depths 1, 4 and 8
// get a palette of the distinct colours; 16 is 5-5-5, or 5-6-5 with
// bitfields; 24 and 32 are direct.
std::string MakeBmp(int bitCount, bool topDown, int width, int height, const std::vector<COLORREF>& pixels,
                    bool bitfields565 = false);
// A run-length coded BMP (RLE8 for 8 bits, RLE4 for 4): runs of equal
// pixels, and for RLE8 the first row's first three pixels as a literal run.
std::string MakeRleBmp(int bitCount, int width, int height, const std::vector<COLORREF>& pixels);
// A 32-bit icon image (header, BGRA rows bottom-up, AND mask) of straight-alpha pixels 0xAARRGGBB.
std::string MakeIconImage(int size, const std::vector<uint32_t>& argb);

// Builds a .res file: add resources, then Install() makes them the program's.
struct ResBuilder {
    void Add(WORD type, WORD name, const std::string& data);
    void Install();
    ResBuilder();
    std::string bytes;
};
