#include "pixels.h"

#include <stdlib.h>

bool AreaHasColour(HWND window, const RECT& area) {
    UpdateWindow(window);
    HDC dc = GetDC(window);
    bool coloured = false;
    for (int y = area.top; y < area.bottom && !coloured; ++y) {
        for (int x = area.left; x < area.right && !coloured; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            coloured = abs(r - g) > 80 || abs(g - b) > 80 || abs(r - b) > 80;
        }
    }
    ReleaseDC(window, dc);
    return coloured;
}
