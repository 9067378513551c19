// The state of a "BUTTON" window, shared by its procedure and its painting.
#pragma once

#include "device.h"

struct ButtonState {
    UINT check = BST_UNCHECKED;  // BST_CHECKED or BST_INDETERMINATE for the boxes and radios
    bool pushed = false;         // drawn pressed (stylus on it, Space held, or BM_SETSTATE)
    bool tracking = false;       // the stylus went down on it and has not been lifted
    bool spaceDown = false;      // Space pressed while it had the focus
    bool focused = false;
    HFONT font = nullptr;  // from WM_SETFONT; null for the system font
};

void PaintButton(HWND hwnd, const ButtonState& state, HDC dc);
