// The device screen as the platform's tools and tests reach it: the device
// shell sets the screen up, devctl and the tests tap it and read it, as a
// person would. Coordinates are device pixels of the whole screen.
#pragma once

#include <stdint.h>

#include <vector>

#include "device/gwe.h"

// Opens the display on first use; false without one.
bool ConnectScreen();

// The device shell's screen: a frame on the desktop holding the display
// (with the strip of hardware buttons under it when asked), or the root
// window of the server. The bare screen shows `background` below every
// window, and the keys F1..F4 become the hardware buttons of this process.
bool OpenShellScreen(bool useRoot, int width, int height, int scale, bool withButtons, COLORREF background);

// A stylus press or release at a point of the screen, through the server, so
// it reaches whichever window of any process lies there.
bool TapScreen(int x, int y, bool press);
// The screen as it is shown, 0x00RRGGBB, top-down rows.
bool ReadScreen(std::vector<uint32_t>* pixels, int* width, int* height);
// Waits until the server has carried out every request so far (what this
// process drew is on the screen).
void SyncScreen();
// What another client (a window manager) may do: the window's X window moves
// and changes size on the server, unflushed, and the window system hears of
// it only from the events that follow.
void MoveOnServerOnly(HWND hwnd, int x, int y, int width, int height);
// What another client may also put among the device's windows: a shown X
// window that carries no device identity (0 without a display).
uint32_t MakeForeignWindow(int x, int y, int width, int height);
void DestroyForeignWindow(uint32_t window);
// The X windows right below a window, device windows or not, as the server
// has them once every request so far is carried out.
size_t ServerChildCount(HWND hwnd);
// Whether the window's X window is mapped, as the server has it once every
// request so far is carried out.
bool MappedOnServer(HWND hwnd);
