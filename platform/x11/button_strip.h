// The device shell's strip of four hardware buttons under the display: core
// X drawing in a window of its own, not a device window. A tap on a strip
// button is a hardware-button event, as a press of its key is.
#pragma once

#include <X11/Xlib.h>

#include "x11/driver.h"

constexpr int kStripButtons = 4;

void DrawButtonStrip();
bool IsButtonStrip(Window window);
// A press or release of the stylus on the strip: the strip shows the button
// held, and a release over the one pressed gives its event. True when `out`
// holds one.
bool StripButtonEvent(const XButtonEvent& b, DrvEvent* out);
