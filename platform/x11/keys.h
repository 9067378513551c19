// X key symbols as the device's virtual keys.
#pragma once

#include <X11/Xlib.h>
#include <stdint.h>

// The virtual key of a key symbol, or 0 for a key the device does not have.
uint32_t VirtualKeyOf(KeySym symbol);
// The hardware button (1..4) that a key stands for, or 0.
int HardwareButtonOfKey(KeySym symbol);
