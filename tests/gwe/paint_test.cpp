// Painting through the window's surface onto the X screen, and hotkeys of one process.
#include <vector>

#include "gwe/screen_tools.h"
#include "window_fixture.h"

namespace {

uint32_t ScreenPixel(int x, int y) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!ReadScreen(&pixels, &w, &h) || x >= w || y >= h) return 0xDEADBEEF;
    return pixels[size_t(y) * w + x];
}

LRESULT CALLBACK RedSquareProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) {
            RECT r = {10, 10, 20, 20};
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dc, &r, red);
            DeleteObject(red);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(WindowTest, PaintedPixelsReachTheScreen) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RedSquareProc;
    wc.lpszClassName = u"RedSquare";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND hwnd = CreateWindowExW(0, u"RedSquare", u"", WS_POPUP | WS_VISIBLE, 30, 40, 60, 60, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    Drain();
    EXPECT_EQ(ScreenPixel(45, 55), 0xFF0000u);  // the square at (10, 10) of the window
    EXPECT_EQ(ScreenPixel(32, 42), 0xFFFFFFu);  // the white class background
    EXPECT_EQ(ScreenPixel(5, 5), 0x000000u);    // the bare screen

    // A device context from GetDC draws outside WM_PAINT and shows on release.
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    RECT r = {0, 0, 5, 5};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &r, blue);
    DeleteObject(blue);
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    EXPECT_EQ(ScreenPixel(31, 41), 0x0000FFu);
}

TEST_F(WindowTest, SecondRegistrationOfAHeldHotKeyFails) {
    HWND a = Make(u"a");
    HWND b = Make(u"b");
    ASSERT_TRUE(RegisterHotKey(a, 901, MOD_WIN, VK_APP1));
    EXPECT_FALSE(RegisterHotKey(b, 902, MOD_WIN, VK_APP1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
    EXPECT_TRUE(RegisterHotKey(b, 902, MOD_WIN, VK_APP2));  // another key is free
    EXPECT_FALSE(UnregisterHotKey(b, 999));
    EXPECT_TRUE(UnregisterHotKey(a, 901));
    EXPECT_TRUE(RegisterHotKey(b, 903, MOD_WIN, VK_APP1));
    // A destroyed window lets its keys go.
    DestroyWindow(b);
    EXPECT_TRUE(RegisterHotKey(a, 904, MOD_WIN, VK_APP1));
    EXPECT_TRUE(RegisterHotKey(a, 905, MOD_WIN, VK_APP2));
}

// The exposure of mapping a window that was painted right after is already
// painted over: one WM_PAINT. Uncovering it later asks for paint again.
TEST_F(WindowTest, ExposureAlreadyPaintedOverAsksForNoSecondPaint) {
    HWND hwnd = Make(u"w", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 100, 100);
    UpdateWindow(hwnd);
    EXPECT_EQ(Count(hwnd, WM_PAINT), 1);
    SyncScreen();
    Drain();
    Sleep(50);
    Drain();
    EXPECT_EQ(Count(hwnd, WM_PAINT), 1);

    HWND cover = Make(u"cover", WS_POPUP | WS_VISIBLE, nullptr, 10, 10, 30, 30);
    UpdateWindow(cover);
    DestroyWindow(cover);
    SyncScreen();
    MSG msg;
    SetTimer(nullptr, 0, 2000, nullptr);
    while (Count(hwnd, WM_PAINT) < 2 && GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_TIMER)
        DispatchMessageW(&msg);
    EXPECT_EQ(Count(hwnd, WM_PAINT), 2);
}
