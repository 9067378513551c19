// Message box icons: a red disc with a white cross (an error), a yellow
// triangle with a black exclamation mark (a warning), a blue disc with a
// white mark (a question or an information).
#include "msgbox/box_icons.h"

namespace {

enum { kSize = 32 };

bool InDisc(int px, int py) {
    int dx = 2 * px + 1 - kSize;
    int dy = 2 * py + 1 - kSize;
    return dx * dx + dy * dy <= (kSize - 2) * (kSize - 2);
}

bool InCross(int px, int py) {
    if (px < 9 || px > 22 || py < 9 || py > 22) return false;
    int a = px - py;
    int b = px + py - (kSize - 1);
    return (a >= -2 && a <= 2) || (b >= -2 && b <= 2);
}

// A triangle with its tip at the top middle and its base on row 29.
bool InTriangle(int px, int py, int inset) {
    if (py < 2 + inset || py > 29 - inset) return false;
    int half = (py - 2) / 2 + 1 - inset;
    return px >= kSize / 2 - half && px < kSize / 2 + half;
}

bool InExclamation(int px, int py) {
    bool stem = px >= 15 && px <= 16 && py >= 10 && py <= 21;
    bool dot = px >= 15 && px <= 16 && py >= 24 && py <= 25;
    return stem || dot;
}

bool InInformation(int px, int py) {
    bool dot = px >= 14 && px <= 17 && py >= 7 && py <= 10;
    bool stem = px >= 14 && px <= 17 && py >= 13 && py <= 24;
    return dot || stem;
}

bool InQuestion(int px, int py) {
    int dx = 2 * px + 1 - kSize;
    int dy = 2 * py + 1 - 26;
    int r2 = dx * dx + dy * dy;
    bool hook = r2 >= 36 && r2 <= 100 && !(py > 13 && px < 16);
    bool stem = px >= 15 && px <= 16 && py >= 17 && py <= 20;
    bool dot = px >= 15 && px <= 16 && py >= 23 && py <= 24;
    return hook || stem || dot;
}

}  // namespace

void DrawBoxIcon(HDC dc, int x, int y, UINT icon) {
    const COLORREF white = RGB(255, 255, 255);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            COLORREF color = CLR_INVALID;
            if (icon == MB_ICONHAND) {
                if (InDisc(px, py)) color = InCross(px, py) ? white : RGB(204, 0, 0);
            } else if (icon == MB_ICONEXCLAMATION) {
                if (InTriangle(px, py, 0)) color = RGB(0, 0, 0);
                if (InTriangle(px, py, 2)) color = InExclamation(px, py) ? RGB(0, 0, 0) : RGB(255, 204, 0);
            } else if (icon == MB_ICONQUESTION || icon == MB_ICONASTERISK) {
                bool mark = icon == MB_ICONQUESTION ? InQuestion(px, py) : InInformation(px, py);
                if (InDisc(px, py)) color = mark ? white : RGB(0, 64, 160);
            }
            if (color != CLR_INVALID) SetPixel(dc, x + px, y + py, color);
        }
    }
}
