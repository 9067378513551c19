// The device's keyboard is small: letters, digits, the editing and arrow keys
// and the function keys; F1..F4 stand in for the hardware buttons.
#include "x11/keys.h"

#include <X11/keysym.h>

uint32_t VirtualKeyOf(KeySym symbol) {
    if (symbol >= XK_a && symbol <= XK_z) return uint32_t('A' + (symbol - XK_a));
    if (symbol >= XK_A && symbol <= XK_Z) return uint32_t('A' + (symbol - XK_A));
    if (symbol >= XK_0 && symbol <= XK_9) return uint32_t('0' + (symbol - XK_0));
    if (symbol >= XK_F1 && symbol <= XK_F12) return uint32_t(0x70 + (symbol - XK_F1));
    switch (symbol) {
    case XK_BackSpace: return 0x08;
    case XK_Tab: return 0x09;
    case XK_Return: case XK_KP_Enter: return 0x0D;
    case XK_Shift_L: case XK_Shift_R: return 0x10;
    case XK_Control_L: case XK_Control_R: return 0x11;
    case XK_Alt_L: case XK_Alt_R: return 0x12;
    case XK_Escape: return 0x1B;
    case XK_space: return 0x20;
    case XK_Prior: return 0x21;
    case XK_Next: return 0x22;
    case XK_End: return 0x23;
    case XK_Home: return 0x24;
    case XK_Left: return 0x25;
    case XK_Up: return 0x26;
    case XK_Right: return 0x27;
    case XK_Down: return 0x28;
    case XK_Insert: case XK_KP_Insert: return 0x2D;
    case XK_Delete: return 0x2E;
    case XK_Super_L: return 0x5B;
    default: return 0;
    }
}

int HardwareButtonOfKey(KeySym symbol) {
    if (symbol >= XK_F1 && symbol <= XK_F4) return int(symbol - XK_F1) + 1;
    return 0;
}
