// Device contexts and objects: selection, deletion while selected, stock
// and system-colour brushes, pixels, and contexts over a window surface.
#include <gtest/gtest.h>

#include <vector>

#include "device.h"
#include "gdi/surface.h"
#include "gdi_helpers.h"

// These tests call the GDI functions and judge them by return values, object types and pixels read
// back, mostly over memory bitmaps and once over a plain pixel vector. SelectObject hands back the
// object it replaces, and the tests usually select that one again before deleting their own,
// because a selected object outlives its deletion. GetObjectType giving 0 is the sign that a
// handle is dead. A COLORREF keeps red in its low byte while surface memory holds 0xRRGGBB, so
// checks on raw memory compare with hex values instead of RGB().
TEST(MemoryContext, StartsWithOnePixelBitmapAndSelectReturnsPrevious) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 4);
    HGDIOBJ original = SelectObject(dc, bitmap);
    ASSERT_NE(original, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(original, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 4);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // Putting the first bitmap back also releases the 8x4 one, so that DeleteObject below destroys
    // it at once.
    EXPECT_EQ(SelectObject(dc, original), bitmap);

    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    EXPECT_EQ(GetObjectType(oldBrush), DWORD(OBJ_BRUSH));
    EXPECT_EQ(SelectObject(dc, oldBrush), brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_TRUE(DeleteDC(dc));
    // The handle died with the first call, so a second deletion must fail rather than touch freed
    // state.
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(MemoryContext, BitmapCanBeInOnlyOneContext) {
    Canvas a(4, 4);
    HDC other = CreateCompatibleDC(nullptr);
    // The bitmap is still selected in the canvas's context, so this selection is refused and
    // returns null.
    EXPECT_EQ(SelectObject(other, a.bitmap), nullptr);
    DeleteDC(other);
}

TEST(MemoryContext, ObjectDeletedWhileSelectedLivesUntilDeselected) {
    Canvas canvas(4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    HGDIOBJ old = SelectObject(canvas.dc, brush);
    // Deletion reports success at once, but the object itself stays until the context lets go of
    // it.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), DWORD(OBJ_BRUSH));  // still selected, still usable
    // PATCOPY paints with the selected brush alone and reads no source, which is why the source
    // context may be null.
    EXPECT_TRUE(BitBlt(canvas.dc, 0, 0, 4, 4, nullptr, 0, 0, PATCOPY));
    EXPECT_EQ(canvas.At(3, 3), RGB(10, 20, 30));
    SelectObject(canvas.dc, old);
    EXPECT_EQ(GetObjectType(brush), 0u);  // gone with the deselection

    // A bitmap deleted while selected goes when its context does.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    SelectObject(dc, bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    // SetPixel returns the colour it stored, which shows the deleted bitmap still takes drawing.
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(5, 6, 7)), RGB(5, 6, 7));
    DeleteDC(dc);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
}

TEST(MemoryContext, StockObjectsAreNeverDeleted) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    ASSERT_NE(white, nullptr);
    // Deleting a stock object reports success and does nothing: the handle keeps its type, and
    // asking again gives the same one.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObjectType(white), DWORD(OBJ_BRUSH));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), DWORD(OBJ_FONT));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), DWORD(OBJ_PEN));
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));
    int notAnObject = 0;
    // The address of a local variable is a non-null handle that was never given out, so it has to
    // be told apart from real objects.
    EXPECT_FALSE(DeleteObject(&notAnObject));
}

TEST(FillRect, SolidStockAndSystemColourBrushes) {
    Canvas canvas(10, 10, RGB(0, 0, 0));
    struct Case {
        // Either a real brush handle or a system colour index plus one cast to a handle; the added
        // one keeps colour index 0 from looking like null.
        HBRUSH brush;
        COLORREF expected;
    } cases[] = {
        {reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), RGB(255, 255, 255)},
        {reinterpret_cast<HBRUSH>(uintptr_t(COLOR_HIGHLIGHT + 1)), GetSysColor(COLOR_HIGHLIGHT)},
        {GetSysColorBrush(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)},
        {reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), RGB(0, 0, 0)},
    };
    // All cases paint the same rectangle without clearing between them. The black brush comes last
    // so that it has to cover the button colour; on the fresh black canvas it would pass without
    // painting.
    for (const Case& c : cases) {
        // Covers columns 2 to 5 and rows 3 to 7, so (2, 3) and (5, 7) are its opposite corners.
        RECT r{2, 3, 6, 8};
        EXPECT_TRUE(FillRect(canvas.dc, &r, c.brush));
        EXPECT_EQ(canvas.At(2, 3), c.expected);
        EXPECT_EQ(canvas.At(5, 7), c.expected);
    }
    canvas.Fill(RGB(0, 0, 0));
    RECT r{2, 3, 6, 8};
    FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(canvas.At(1, 3), RGB(0, 0, 0));  // right and bottom edges are exclusive
    EXPECT_EQ(canvas.At(6, 3), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(2, 8), RGB(0, 0, 0));
    // A rectangle beyond the surface is clipped, not a crash.
    RECT huge{-100, -100, 1000, 1000};
    EXPECT_TRUE(FillRect(canvas.dc, &huge, GetSysColorBrush(COLOR_WINDOW)));
    // InkBox bounds the pixels that differ from the given colour; a right edge of 0 means none do,
    // so the whole canvas was filled.
    EXPECT_EQ(InkBox(canvas, GetSysColor(COLOR_WINDOW)).right, 0);
}

TEST(SystemColours, PocketPcScheme) {
    EXPECT_EQ(GetSysColor(COLOR_MENU), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_MENUTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_MENU));
    EXPECT_NE(GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_MENUTEXT));
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColorBrush(200), nullptr);
}

TEST(Pixels, ColourOrderInMemoryIsRgbAndOutsideIsInvalid) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = -2;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    SetPixel(dc, 1, 0, RGB(0x11, 0x22, 0x33));
    // The mask drops the unused top byte. RGB(0x11, 0x22, 0x33) is 0x332211 as a COLORREF, so red
    // and blue change places on the way to memory.
    EXPECT_EQ(static_cast<uint32_t*>(bits)[1] & 0xFFFFFF, 0x112233u);
    // Rows are three 32-bit pixels wide with no padding, so row 1 starts at index 3.
    static_cast<uint32_t*>(bits)[3 + 2] = 0x00AABBCC;  // row 1, column 2
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(GetPixel(dc, 3, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, 0, 2, 0), CLR_INVALID);
    SelectObject(dc, old);
    DeleteObject(dib);

    // A bottom-up section keeps its last row first in memory.
    info.bmiHeader.biHeight = 2;
    dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, dib);
    SetPixel(dc, 0, 1, RGB(0x44, 0x55, 0x66));
    // With two rows stored bottom-up, row 1 is the one at the start of the memory.
    EXPECT_EQ(static_cast<uint32_t*>(bits)[0] & 0xFFFFFF, 0x445566u);
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
}

TEST(SurfaceContext, OriginAndClipOfAWindowSurface) {
    std::vector<uint32_t> pixels(20 * 10, 0);
    Surface surface{pixels.data(), 20, 10, 20 * 4};
    // Origin and clip are both in surface coordinates; the clip spans columns 5 to 14 and rows 2
    // to 7.
    HDC dc = GdiCreateSurfaceDC(surface, POINT{5, 2}, RECT{5, 2, 15, 8});
    ASSERT_NE(dc, nullptr);
    Surface back{};
    ASSERT_TRUE(GdiGetDCSurface(dc, &back));
    EXPECT_EQ(back.pixels, pixels.data());
    // Shifted by the origin this runs from (-45, -48) to (55, 52), more than the whole surface, so
    // only the clip limits the fill.
    RECT all{-50, -50, 50, 50};
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    int painted = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 5 && x < 15 && y >= 2 && y < 8;
            EXPECT_EQ(pixels[size_t(y) * 20 + x], inside ? 0xFFFFFFu : 0u) << x << "," << y;
            painted += inside;
        }
    // Ten columns by six rows.
    EXPECT_EQ(painted, 60);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(pixels[2 * 20 + 5], 0xFF0000u);  // logical (0, 0) is surface (5, 2)
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(GdiGetDCSurface(dc, &back));
}

TEST(Lines, RectangleOutlineAndFillAndLineEndpoint) {
    Canvas canvas(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
    // Right and bottom are exclusive: the outline runs along columns 1 and 5 and rows 1 and 4,
    // leaving (6, 5) white.
    EXPECT_TRUE(Rectangle(canvas.dc, 1, 1, 6, 5));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(5, 4), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(3, 2), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(6, 5), RGB(255, 255, 255));
    MoveToEx(canvas.dc, 0, 8, nullptr);
    LineTo(canvas.dc, 5, 8);
    EXPECT_EQ(canvas.At(0, 8), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(4, 8), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(5, 8), RGB(255, 255, 255));  // the end point is not drawn
    // A line to a far-away point is drawn where it crosses the surface, at once.
    MoveToEx(canvas.dc, 0, 9, nullptr);
    // Stepping through two billion points would stall the test, so the line has to be cut to the
    // ten columns of the canvas.
    EXPECT_TRUE(LineTo(canvas.dc, 2000000000, 9));
    EXPECT_EQ(canvas.At(9, 9), RGB(255, 0, 0));
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}
