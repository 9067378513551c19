// The display driver: the only part of the platform that speaks to the X
// server. Every device window is an X window; the window system (gwe) knows
// nothing of X and sees windows as 32-bit ids, device coordinates and plain
// events. Device coordinates are multiplied by the scale here and nowhere else.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "x11/question.h"

typedef uint32_t XId;

// Opens the connection on first use (DISPLAY) and finds the device screen:
// DEVICE_SCREEN in the environment, else the window named by the root
// window's _DEVICE_SCREEN property, else the root window. False without a
// display. A connection lost later ends the program with exit code 1.
bool DrvOpen();
bool DrvIsOpen();
int DrvConnectionFd();
XId DrvScreenWindow();
int DrvScreenWidth();   // device pixels
int DrvScreenHeight();
int DrvScale();

// Device windows. Geometry is in device pixels relative to the parent.
XId DrvCreateWindow(XId parent, int x, int y, int width, int height);
void DrvDestroyWindow(XId window);
void DrvMoveResize(XId window, int x, int y, int width, int height);
void DrvShow(XId window, bool show);
void DrvRaise(XId window);
void DrvLower(XId window);
// Puts the window right under a sibling in the stacking order.
void DrvPlaceBelow(XId window, XId sibling);
// How many requests this process has made that change which windows there
// are or their stacking order: an answer about the stacking asked before
// the last of them is out of date.
uint64_t DrvStackingChanges();
void DrvSetInputFocus(XId window);
// A window that is shown but not mapped on the server (one wholly off the
// screen) cannot take the keyboard or the stylus itself: a window of this
// process's own, an input-only pixel outside the root's corner, takes them
// for it. Keys that come to it are told as the held window's. The stand-in
// is made and mapped at its first use, and stays. It keeps the keyboard for
// the window when the window is mapped later, until the keyboard moves on.
XId DrvStandIn();
void DrvSetInputFocusForHeld(XId held);
// The window the stand-in last took the keyboard for, 0 after another
// DrvSetInputFocus or after letting go.
XId DrvStandInFor();
// The keyboard goes where it would if the held window were unmapped: to the
// window under the pointer, if the stand-in still has it.
void DrvLetGoOfStandIn();
bool DrvWindowExists(XId window);
bool DrvMapped(XId window);
// Children of a window, bottom of the stacking order first.
std::vector<XId> DrvChildren(XId window);
XId DrvParent(XId window);
// Where the window's origin lies in device screen coordinates.
bool DrvScreenOrigin(XId window, int* x, int* y);
// The deepest window under a point of the device screen.
XId DrvWindowAt(int x, int y);

// Questions sent now whose answers are taken later: several asked one after
// another cost one wait for the server instead of one each. Each question
// is taken or dropped once; the answers are those the plain calls give.
DrvQuestion DrvAskChildren(XId window);
DrvQuestion DrvAskNumbers(XId window, const char* name);
bool DrvTakeChildren(DrvQuestion question, std::vector<XId>* children);
bool DrvTakeNumbers(DrvQuestion question, std::vector<uint32_t>* values);
void DrvDropAnswer(DrvQuestion question);
// Sends the questions asked so far without waiting for their answers.
void DrvSendQuestions();

// Changes that other processes make to the screen are told to this one from
// the first call on: windows coming, going, moving and restacking on it, and
// its properties (the foreground among them). With the properties of each
// window passed to DrvWatchProperties, they are counted by
// DrvScreenChanges: an answer asked before the count last grew may be out
// of date. The first call waits for the server once.
void DrvWatchScreen();
void DrvWatchProperties(XId window);
uint64_t DrvScreenChanges();

// Properties of device windows: text (UTF-8) and lists of 32-bit numbers.
void DrvSetText(XId window, const char* name, const std::string& value);
bool DrvGetText(XId window, const char* name, std::string* value);
void DrvSetNumbers(XId window, const char* name, const std::vector<uint32_t>& values);
bool DrvGetNumbers(XId window, const char* name, std::vector<uint32_t>* values);
void DrvDeleteProperty(XId window, const char* name);
// Holds every other client off while a property is read and rewritten.
void DrvGrabServer();
void DrvUngrabServer();

// Puts a rectangle of a 0x00RRGGBB surface (device pixels, top-down rows) to
// the window at the same place. Returns the number of the request (0 for
// none), which events made before it carry a lower number than.
unsigned long DrvPutPixels(XId window, const uint32_t* pixels, int stride, int left, int top, int right, int bottom);
// Reads the device screen as it is shown, in device pixels.
bool DrvGrabScreen(std::vector<uint32_t>* pixels, int* width, int* height);

// Private message of the device to a window of any process. The caller has
// found the window a device window; one gone since loses the message, as
// it would have a moment later.
void DrvSendMessage(XId window, uint32_t message, uint32_t wParam, uint32_t lParam);
// A stylus press or release at a point of the device screen, as a person
// would make it (devctl tap).
bool DrvSendTap(int x, int y, bool press);

// The clipboard, shared with the host desktop as its CLIPBOARD selection in
// UTF-8. Owning it with null text is an empty clipboard that is this
// process's. Reading waits a moment for another owner's answer.
void DrvOwnClipboard(const std::string* utf8);
bool DrvClipboardIsOurs();
bool DrvReadClipboard(std::string* utf8);
bool DrvClipboardOffersText();

// The stylus is held to one window while captured.
void DrvGrabPointer(XId window);
void DrvUngrabPointer();

enum DrvEventKind {
    kDrvNone,
    kDrvMessage,      // message, wParam, lParam
    kDrvButtonDown,   // x, y in the window
    kDrvButtonUp,
    kDrvMotion,
    kDrvKeyDown,      // vk, ch (UTF-16 unit or 0)
    kDrvKeyUp,
    kDrvExpose,       // x, y, width, height, serial
    kDrvDestroyed,    // the X window is gone
    kDrvHardwareButton,  // button 1..4 (strip or key)
    kDrvScreenClosed,    // the desktop frame of the device was closed
    kDrvWheel,           // a notch of the wheel: button 4 (away from the user) or 5; x, y in the window
};

struct DrvEvent {
    DrvEventKind kind = kDrvNone;
    XId window = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int rootX = 0, rootY = 0;  // device screen coordinates of a pointer event
    uint32_t message = 0, wParam = 0, lParam = 0;
    uint32_t vk = 0;
    uint16_t ch = 0;
    int button = 0;
    uint32_t time = 0;
    unsigned long serial = 0;  // of an exposure: the last request the server had carried out
};

// The next event that has already arrived, without waiting.
bool DrvNextEvent(DrvEvent* event);
// Whether events already read from the connection wait in this process: any
// request that waits for the server's answer can bring them along, and they
// wake no poll() on the connection.
bool DrvEventsQueued();
void DrvFlush();
// While held, DrvFlush sends nothing: what was asked goes out in one piece
// when the last hold is let go. Waiting for an answer sends it all anyway.
void DrvHoldFlushes();
void DrvReleaseFlushes();
// Waits until the server has carried out every request so far.
void DrvSync();

// The device shell's own screen: a frame on the desktop holding the display
// (and, when asked, a strip of four hardware buttons under it), or the root
// window of the server. Publishes the screen for every other process.
XId DrvOpenDeviceScreen(bool useRoot, int width, int height, int scale, bool withButtons);
// The colour (0x00RRGGBB) the bare device screen shows below every window:
// the screen's own background, so it covers no window and takes no tap.
void DrvSetScreenBackground(uint32_t rgb);
// Keys F1..F4 become hardware-button events for this process: on the whole
// server with the root screen, inside the device's frame otherwise.
void DrvGrabButtonKeys();
