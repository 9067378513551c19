// The device screen for the platform's tools and tests (gwe/screen_tools.h):
// the driver's calls, behind names the window system gives them.
#include "gwe/screen_tools.h"

#include "gwe/window.h"
#include "x11/driver.h"

bool ConnectScreen() { return DrvOpen(); }

bool OpenShellScreen(bool useRoot, int width, int height, int scale, bool withButtons, COLORREF background) {
    if (!DrvOpen() || !DrvOpenDeviceScreen(useRoot, width, height, scale, withButtons)) return false;
    DrvSetScreenBackground(uint32_t(GetRValue(background)) << 16 | uint32_t(GetGValue(background)) << 8 |
                           GetBValue(background));
    DrvGrabButtonKeys();
    return true;
}

bool TapScreen(int x, int y, bool press) { return DrvOpen() && DrvSendTap(x, y, press); }

bool ReadScreen(std::vector<uint32_t>* pixels, int* width, int* height) {
    return DrvOpen() && DrvGrabScreen(pixels, width, height);
}

void SyncScreen() {
    if (DrvIsOpen()) DrvSync();
}

uint32_t MakeForeignWindow(int x, int y, int width, int height) {
    if (!DrvOpen()) return 0;
    const XId window = DrvCreateWindow(DrvScreenWindow(), x, y, width, height);
    DrvShow(window, true);
    DrvFlush();
    return window;
}

void DestroyForeignWindow(uint32_t window) {
    if (DrvIsOpen() && window) DrvDestroyWindow(window);
}

size_t ServerChildCount(HWND hwnd) {
    if (!DrvIsOpen() || !IsWindowHandleValue(hwnd)) return 0;
    DrvSync();
    return DrvChildren(ToXId(hwnd)).size();
}

void MoveOnServerOnly(HWND hwnd, int x, int y, int width, int height) {
    if (DrvIsOpen() && IsWindowHandleValue(hwnd)) DrvMoveResize(ToXId(hwnd), x, y, width, height);
}

bool MappedOnServer(HWND hwnd) {
    if (!DrvIsOpen() || !IsWindowHandleValue(hwnd)) return false;
    DrvSync();
    return DrvMapped(ToXId(hwnd));
}
