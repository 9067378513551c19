// The device shell on the whole screen: the taskbar as devctl lists it, and
// screenshots that show what programs drew.
#include <png.h>
#include <string.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace {

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
};

bool ReadPng(const std::string& path, Png* png) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    png->width = int(image.width);
    png->height = int(image.height);
    png->rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, png->rgb.data(), 0, nullptr) != 0;
}

// Draws a grey background, a 20 x 20 bitmap whose magenta border is the
// colour key around a green square, and a line of black text.
LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all = {0, 0, 200, 100};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, grey);
    DeleteObject(grey);

    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 20, 20);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT whole = {0, 0, 20, 20}, inner = {5, 5, 15, 15};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255)), green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(memory, &whole, magenta);
    FillRect(memory, &inner, green);
    SelectObject(memory, old);
    TransparentImage(dc, 10, 10, 20, 20, bitmap, 0, 0, 20, 20, RGB(255, 0, 255));
    DeleteObject(magenta);
    DeleteObject(green);
    DeleteObject(bitmap);
    DeleteDC(memory);

    RECT text = {40, 10, 200, 40};
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, u"Orbilo", -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

TEST_F(ScreenTest, DevctlListsTheTaskbarOfTheShell) {
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_TRUE(SetWindowTextW(home_, u"Gr\u00F6\u00DFe \"q\""));  // read by another process
    int code;
    std::string listing = Devctl({"windows"}, &code);
    ASSERT_EQ(code, 0);
    EXPECT_NE(listing.find("class=\"HHTaskBar\" text=\"\" x=0 y=0 width=240 height=26 parent=0x00000000"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("class=\"Home\" text=\"Gr\u00F6\u00DFe \\\"q\\\"\" x=0 y=0 width=10 height=10"),
              std::string::npos)
        << listing;
}

TEST_F(ScreenTest, ScreenshotShowsWhatWasDrawn) {
    ASSERT_NE(StartShell(), nullptr);
    HWND hwnd = MakeWindow(u"Picture", PictureProc, 0, 20, 100, 200, 100);
    ASSERT_NE(hwnd, nullptr);
    UpdateWindow(hwnd);
    Pump();

    MakeHostDir("Temp");
    const std::string file = HostPath("Temp/shot.png");
    int code;
    Devctl({"screenshot", file}, &code);
    ASSERT_EQ(code, 0);
    Png png;
    ASSERT_TRUE(ReadPng(file, &png));
    ASSERT_EQ(png.width, 240);
    ASSERT_EQ(png.height, 320);
    EXPECT_EQ(png.At(2, 2), 0x000080u);                // the taskbar
    EXPECT_EQ(png.At(20 + 10 + 2, 100 + 10 + 2), 0x808080u);  // key colour: the background shows
    EXPECT_EQ(png.At(20 + 10 + 10, 100 + 10 + 10), 0x00FF00u);  // the bitmap's own pixels
    int dark = 0;
    for (int y = 110; y < 140; ++y)
        for (int x = 60; x < 220; ++x) dark += png.At(x, y) < 0x404040u;
    EXPECT_GT(dark, 20);  // the text
    EXPECT_EQ(png.At(5, 300), 0xFFFFFFu);  // the desktop, in the device's background colour

    // Where a window was, the desktop shows again.
    ASSERT_TRUE(DestroyWindow(hwnd));
    Devctl({"screenshot", file}, &code);
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(ReadPng(file, &png));
    EXPECT_EQ(png.At(20 + 10 + 10, 100 + 10 + 10), 0xFFFFFFu);
    EXPECT_EQ(png.At(2, 2), 0x000080u);  // the taskbar stays above it
}

TEST_F(ScreenTest, DevctlRefusesATapOffTheScreen) {
    int code;
    Devctl({"tap", "240", "10"}, &code);
    EXPECT_EQ(code, 1);
    Devctl({"tap", "x", "10"}, &code);
    EXPECT_EQ(code, 64);
}
