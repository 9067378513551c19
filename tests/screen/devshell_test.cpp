// The device shell in its own frame (the hardware-button strip under the
// display) and its start-up: the StartUp folder's shortcuts run.
#include <string>

#include "screen_fixture.h"

// A server larger than the device, so that the shell opens a frame of
// 240 x (320 + strip) at its top left.
class FramedShellTest : public ScreenTest {
protected:
    int ScreenHeight() const override { return 400; }
    bool FramedShellFirst() const override { return true; }
};

TEST_F(FramedShellTest, StripButtonUnderTheDisplayPressesTheHardwareButton) {
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);  // the display, not the server
    BackgroundProgram peer;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "hotkey", "0xC2"}));
    Report report;
    ASSERT_TRUE(WaitForReport(WM_USER + 20, &report, 10000));
    ASSERT_EQ(report.wParam, WPARAM(TRUE));
    // The stylus on the second of four buttons, below the 320 rows of the display.
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "mousemove", "90", "338", "click", "1"}), 0);
    ASSERT_TRUE(WaitForReport(WM_USER + 21, &report));
    EXPECT_EQ(report.lParam, MAKELPARAM(MOD_WIN, VK_APP2));
}

TEST_F(FramedShellTest, ButtonKeysAreTheDevicesOnlyInsideItsFrame) {
    BackgroundProgram peer;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "hotkey", "0xC2"}));
    Report report;
    ASSERT_TRUE(WaitForReport(WM_USER + 20, &report, 10000));
    ASSERT_EQ(report.wParam, WPARAM(TRUE));
    // F2 with the stylus on the desktop beside the frame: the desktop's key.
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "mousemove", "100", "390", "key", "F2"}), 0);
    EXPECT_FALSE(WaitForReport(WM_USER + 21, nullptr, 1000));
    // Over the device, F2 is its second hardware button.
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "mousemove", "100", "100", "key", "F2"}), 0);
    ASSERT_TRUE(WaitForReport(WM_USER + 21, &report));
    EXPECT_EQ(report.lParam, MAKELPARAM(MOD_WIN, VK_APP2));
}

TEST_F(ScreenTest, ShellRunsTheStartUpFolder) {
    MakeHostDir("Windows/StartUp");
    ASSERT_EQ(RunProgram({"/bin/cp", Bin("screen_peer"), HostPath("Windows/peer.exe")}), 0);
    const std::string target = "\\Windows\\peer.exe";
    WriteHostFile("Windows/StartUp/peer.lnk", std::to_string(target.size()) + "#" + target);
    ASSERT_TRUE(shell_.Start({Bin("devshell"), "--root"}));
    EXPECT_TRUE(WaitForReport(WM_USER + 30, nullptr, 10000));
}

// Twice the size on the host: every device coordinate doubled in the driver.
class ScaledShellTest : public ScreenTest {
protected:
    int ScreenWidth() const override { return 480; }
    int ScreenHeight() const override { return 800; }
    bool FramedShellFirst() const override { return true; }
    int ShellScale() const override { return 2; }
};

TEST_F(ScaledShellTest, DeviceCoordinatesStayTheDevicesAtScaleTwo) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
    HWND taskbar = FindWindowW(u"HHTaskBar", u"");
    ASSERT_NE(taskbar, nullptr);
    RECT r;
    ASSERT_TRUE(GetWindowRect(taskbar, &r));
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 26);
    BackgroundProgram peer;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "child", "HHTaskBar"}));
    HWND button = nullptr;
    ASSERT_TRUE(WaitFor(5000, [&] { return (button = GetWindow(taskbar, GW_CHILD)) != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(button) != FALSE; }));
    Devctl({"tap", "12", "7"});
    Report report;
    ASSERT_TRUE(WaitForReport(WM_USER + 10, &report));
    EXPECT_EQ(GET_X_LPARAM(report.lParam), 12);
    EXPECT_EQ(GET_Y_LPARAM(report.lParam), 7);

    MakeHostDir("Temp");
    int code;
    Devctl({"screenshot", HostPath("Temp/shot.png")}, &code);
    EXPECT_EQ(code, 0);
    std::string identify;
    RunProgram({"/usr/bin/identify", "-format", "%wx%h", HostPath("Temp/shot.png")}, &identify);
    EXPECT_EQ(identify, "240x320");
    std::string desktop;  // the bare screen below the taskbar shows the desktop colour
    RunProgram({"/usr/bin/convert", HostPath("Temp/shot.png"), "-format", "%[hex:p{5,300}]", "info:"}, &desktop);
    EXPECT_EQ(desktop, "FFFFFF");
}

namespace {

// A red window with the folder's small icon of the system image list at (8, 8).
LRESULT CALLBACK IconWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    SHFILEINFO info{};
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfo(u"\\Windows", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ImageList_Draw(list, info.iIcon, dc, 8, 8, ILD_TRANSPARENT);
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

// Every device pixel of an icon of the system image list is a block of
// scale x scale on the host, as every other pixel of the screen is.
TEST_F(ScaledShellTest, TheSystemImageListsIconsAreScaledWithTheScreen) {
    HWND window = MakeWindow(u"IconProbe", IconWindowProc, WS_EX_TOPMOST, 40, 60, 32, 32);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    Pump();
    // The icon as the device draws it, in device pixels.
    COLORREF device[16][16];
    HDC dc = GetDC(window);
    bool drawn = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            device[y][x] = GetPixel(dc, 8 + x, 8 + y);
            drawn = drawn || device[y][x] != RGB(255, 0, 0);
        }
    ReleaseDC(window, dc);
    ASSERT_TRUE(drawn);
    // The host's screen, in its own pixels: the window is the first red there.
    const int width = ScreenWidth(), height = ScreenHeight(), s = ShellScale();
    std::string rgb;
    ASSERT_TRUE(WaitFor(5000, [&] {
        Pump();
        RunProgram({"/usr/bin/import", "-window", "root", "-depth", "8", "rgb:-"}, &rgb);
        if (rgb.size() != size_t(width) * height * 3) return false;
        auto at = [&](int x, int y) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(rgb.data()) + (size_t(y) * width + x) * 3;
            return RGB(p[0], p[1], p[2]);
        };
        int left = -1, top = -1;
        for (int y = 0; y < height && top < 0; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) == RGB(255, 0, 0)) {
                    left = x;
                    top = y;
                    break;
                }
        if (top < 0 || left + (8 + 16) * s > width || top + (8 + 16) * s > height) return false;
        for (int y = 0; y < 16 * s; ++y)
            for (int x = 0; x < 16 * s; ++x)
                if (at(left + 8 * s + x, top + 8 * s + y) != device[y / s][x / s]) return false;
        return true;
    }));
    DestroyWindow(window);
}

TEST_F(ScreenTest, SecondShellOnTheWholeScreenRefuses) {
    ASSERT_NE(StartShell(), nullptr);
    BackgroundProgram second;
    ASSERT_TRUE(second.Start({Bin("devshell"), "--root", "--no-startup"}));
    EXPECT_EQ(second.Wait(5000), 1);
    int code;
    std::string listing = Devctl({"windows"}, &code);
    size_t first = listing.find("HHTaskBar");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(listing.find("HHTaskBar", first + 1), std::string::npos);  // one taskbar
}

namespace {

POINT& LastTapOnTheScreen() {
    static POINT at = {-1, -1};
    return at;
}

LRESULT CALLBACK TapWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_LBUTTONDOWN) return DefWindowProcW(hwnd, message, wParam, lParam);
    const DWORD at = GetMessagePos();
    LastTapOnTheScreen() = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    return 0;
}

// A server wide enough for the shell's frame to be moved about on it.
class MovedFrameTest : public FramedShellTest {
protected:
    int ScreenWidth() const override { return 640; }
    int ScreenHeight() const override { return 480; }
};

}  // namespace

TEST_F(MovedFrameTest, TapsKeepTheirPlaceOnTheDeviceScreenWhereverTheFrameIsMoved) {
    HWND target = MakeWindow(u"TapTarget", TapWindowProc, 0, 0, 26, 240, 294);
    ASSERT_NE(target, nullptr);
    SetForegroundWindow(target);
    std::string frame;
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "search", "--name", "Orbilo device"}, &frame), 0);
    frame = frame.substr(0, frame.find('\n'));
    // Each tap at device (60, 100) after the frame went to a new place on the
    // desktop, and once more without a move in between.
    const struct {
        int frameX, frameY;
        bool move;
    } cases[] = {{0, 0, false}, {300, 40, true}, {300, 40, false}, {120, 90, true}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameX) + "," + std::to_string(c.frameY));
        if (c.move) {
            ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "windowmove", "--sync", frame, std::to_string(c.frameX),
                                  std::to_string(c.frameY)}),
                      0);
        }
        LastTapOnTheScreen() = {-1, -1};
        ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "mousemove", std::to_string(c.frameX + 60),
                              std::to_string(c.frameY + 100), "click", "1"}),
                  0);
        ASSERT_TRUE(PumpUntil([] { return LastTapOnTheScreen().x != -1; }));
        EXPECT_EQ(LastTapOnTheScreen().x, 60);
        EXPECT_EQ(LastTapOnTheScreen().y, 100);
    }
    DestroyWindow(target);
}
