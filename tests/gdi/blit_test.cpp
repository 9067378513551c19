// BitBlt, StretchBlt and TransparentImage: pixel results, clipping at every
// edge of both rectangles, and the colour key.
#include <gtest/gtest.h>

#include "device.h"
#include "gdi_helpers.h"

namespace {
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255),
               kGreen = RGB(0, 255, 0);

// A 4 x 4 source whose pixel (x, y) is RGB(x * 10, y * 10, 200).
void PaintGradient(Canvas& c) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) SetPixel(c.dc, x, y, RGB(x * 10, y * 10, 200));
}
}  // namespace

TEST(BitBlt, CopiesAndClipsAtEveryEdge) {
    struct Case {
        const char* what;
        int x, y, w, h, sx, sy;
        RECT expectInk;  // destination pixels that change
    } cases[] = {
        {"inside", 2, 3, 4, 4, 0, 0, {2, 3, 6, 7}},
        {"past the left and top", -2, -1, 4, 4, 0, 0, {0, 0, 2, 3}},
        {"past the right and bottom", 8, 9, 4, 4, 0, 0, {8, 9, 10, 10}},
        {"source past its right and bottom", 0, 0, 4, 4, 2, 3, {0, 0, 2, 1}},
        {"source before its left and top", 0, 0, 4, 4, -1, -2, {1, 2, 4, 4}},
        {"empty", 3, 3, 0, 5, 0, 0, {0, 0, 0, 0}},
    };
    Canvas source(4, 4);
    PaintGradient(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas dest(10, 10, kWhite);
        EXPECT_TRUE(BitBlt(dest.dc, c.x, c.y, c.w, c.h, source.dc, c.sx, c.sy, SRCCOPY));
        RECT ink = InkBox(dest, kWhite);
        EXPECT_EQ(ink.left, c.expectInk.left);
        EXPECT_EQ(ink.top, c.expectInk.top);
        EXPECT_EQ(ink.right, c.expectInk.right);
        EXPECT_EQ(ink.bottom, c.expectInk.bottom);
        // Every copied pixel is the source pixel it came from.
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = ink.left; x < ink.right; ++x) {
                int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
                EXPECT_EQ(dest.At(x, y), RGB(sx * 10, sy * 10, 200)) << x << "," << y;
            }
    }
}

TEST(BitBlt, PatternCopyUsesTheSelectedBrushAndOverlapIsSafe) {
    Canvas dest(6, 6, kWhite);
    HBRUSH brush = CreateSolidBrush(kGreen);
    HGDIOBJ old = SelectObject(dest.dc, brush);
    EXPECT_TRUE(BitBlt(dest.dc, 1, 1, 2, 2, nullptr, 0, 0, PATCOPY));
    EXPECT_EQ(dest.At(1, 1), kGreen);
    EXPECT_EQ(dest.At(2, 2), kGreen);
    EXPECT_EQ(dest.At(3, 3), kWhite);
    SelectObject(dest.dc, old);
    DeleteObject(brush);
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));  // a copy needs a source

    // Copy a surface onto itself, shifted by one: no smearing.
    Canvas self(6, 1);
    for (int x = 0; x < 6; ++x) SetPixel(self.dc, x, 0, RGB(x, 0, 0));
    BitBlt(self.dc, 1, 0, 5, 1, self.dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 6; ++x) EXPECT_EQ(self.At(x, 0), RGB(x - 1, 0, 0));
}

TEST(StretchBlt, NearestPixelDoublesAndMirrors) {
    Canvas source(2, 2);
    SetPixel(source.dc, 0, 0, kRed);
    SetPixel(source.dc, 1, 0, kBlue);
    SetPixel(source.dc, 0, 1, kGreen);
    SetPixel(source.dc, 1, 1, kWhite);
    Canvas dest(4, 4, RGB(1, 1, 1));
    EXPECT_TRUE(StretchBlt(dest.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dest.At(0, 0), kRed);
    EXPECT_EQ(dest.At(1, 1), kRed);
    EXPECT_EQ(dest.At(2, 0), kBlue);
    EXPECT_EQ(dest.At(3, 1), kBlue);
    EXPECT_EQ(dest.At(0, 3), kGreen);
    EXPECT_EQ(dest.At(3, 3), kWhite);
    // A negative source width mirrors left and right.
    EXPECT_TRUE(StretchBlt(dest.dc, 0, 0, 2, 2, source.dc, 2, 0, -2, 2, SRCCOPY));
    EXPECT_EQ(dest.At(0, 0), kBlue);
    EXPECT_EQ(dest.At(1, 0), kRed);
}

TEST(TransparentImage, LeavesTheKeyColourOutAndClips) {
    // A 4 x 2 picture whose magenta pixels must show the background.
    const COLORREF key = RGB(255, 0, 255);
    Canvas picture(4, 2, key);
    SetPixel(picture.dc, 1, 0, kRed);
    SetPixel(picture.dc, 2, 1, kBlue);
    Canvas dest(6, 4, kGreen);
    EXPECT_TRUE(TransparentImage(dest.dc, 1, 1, 4, 2, picture.dc, 0, 0, 4, 2, key));
    EXPECT_EQ(dest.At(2, 1), kRed);
    EXPECT_EQ(dest.At(3, 2), kBlue);
    EXPECT_EQ(dest.At(1, 1), kGreen);
    EXPECT_EQ(dest.At(4, 2), kGreen);
    EXPECT_EQ(InkBox(dest, kGreen).right, 4);

    // The bitmap itself can be the source; clipped at the left edge.
    Canvas dest2(6, 4, kGreen);
    EXPECT_TRUE(TransparentImage(dest2.dc, -1, 0, 4, 2, picture.bitmap, 0, 0, 4, 2, key));
    EXPECT_EQ(dest2.At(0, 0), kRed);
    EXPECT_EQ(dest2.At(1, 1), kBlue);
    RECT ink = InkBox(dest2, kGreen);
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.right, 2);

    // The bottom-left pixel as the key, as a start button over a background does.
    Canvas dest3(4, 2, kWhite);
    COLORREF corner = GetPixel(picture.dc, 0, 1);
    EXPECT_TRUE(TransparentBlt(dest3.dc, 0, 0, 4, 2, picture.dc, 0, 0, 4, 2, corner));
    EXPECT_EQ(InkBox(dest3, kWhite).right, 3);
}

TEST(Extremes, CoordinatesNearTheIntegerLimitsAreClippedSafely) {
    Canvas dest(8, 8, kWhite);
    Canvas source(4, 4, kRed);
    const int big = INT32_MAX, small = INT32_MIN;
    RECT r{small, small, big, big};
    EXPECT_TRUE(FillRect(dest.dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(dest.At(7, 7), RGB(0, 0, 0));
    dest.Fill(kWhite);
    for (int x : {small, small + 1, -5, big - 1, big})
        for (int w : {small, -3, 3, big}) {
            BitBlt(dest.dc, x, x, w, w, source.dc, x, x / 2, SRCCOPY);
            StretchBlt(dest.dc, 0, 0, 8, 8, source.dc, x, x, w, w, SRCCOPY);
            TransparentImage(dest.dc, x, 0, w, 4, source.dc, 0, 0, 4, 4, kWhite);
        }
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 4, 4, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dest.At(3, 3), kRed);
    SetPixel(dest.dc, big, small, kBlue);
    TextOutW(dest.dc, big, big, u"x", 1);
    RECT t{small, small, big, big};
    DrawTextW(dest.dc, u"text", -1, &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    HPEN fat = CreatePen(PS_SOLID, big, kBlue);
    HGDIOBJ old = SelectObject(dest.dc, fat);
    MoveToEx(dest.dc, small, small, nullptr);
    LineTo(dest.dc, big, big);
    SelectObject(dest.dc, old);
    DeleteObject(fat);
}
