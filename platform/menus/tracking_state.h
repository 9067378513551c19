// The state of the one popup menu that a process tracks at a time: the
// open levels of the cascade, each a top-level window of the platform.
#pragma once

#include <vector>

#include "device.h"
#include "menus/menu_objects.h"

// Sizes of the popup frame, in pixels. The frame is a line with a strip of
// the menu's colour inside it: an item drawn to its last column (the widest
// name) stays clear of the line. kPopupBorder is the whole distance from the
// window's edge to the items.
enum {
    kPopupFrame = 1,
    kPopupInset = 1,
    kPopupBorder = kPopupFrame + kPopupInset,
    kScrollStripHeight = 12,
    kSeparatorHeight = 7,
    kTextMarginLeft = 8,
    kTextMarginRight = 8,
    kSubmenuArrowWidth = 10,
    kMinPopupWidth = 40,
};

struct PopupLevel {
    HMENU menu = nullptr;
    HWND window = nullptr;
    RECT screen = {0, 0, 0, 0};  // the window's rectangle on the screen
    int width = 0;               // width of every item
    std::vector<int> heights;    // height of each item
    int selected = -1;
    // A menu taller than the screen scrolls: `first` is the first item
    // shown, between two strips with arrows.
    bool scrolls = false;
    int first = 0;
    int scrollDirection = 0;  // -1 or 1 while the stylus rests on a strip
};

struct Tracking {
    HWND owner = nullptr;
    UINT flags = 0;
    std::vector<PopupLevel> levels;
    bool done = false;
    bool chosen = false;
    UINT_PTR command = 0;
};

// The tracking under way, or null.
Tracking* CurrentTracking();

// The class of the popup windows.
extern const WCHAR PopupClassName[];
LRESULT CALLBACK PopupWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Layout (popup_layout.cpp). Measuring sizes the items (asking the owner
// for owner-drawn ones) and gives the level its width and item heights;
// false for a menu without items. Placing then puts the level's window at
// the point by `flags`, or beside `parentItem` for a submenu.
bool MeasureLevel(Tracking& tracking, PopupLevel& level);
void PlaceLevel(PopupLevel& level, int x, int y, UINT flags, const RECT* parentItem);
// The item rectangle in the level's client coordinates; false when hidden.
bool ItemRect(const PopupLevel& level, int index, RECT* rect);
// How many items fit from `first` on.
int VisibleItemCount(const PopupLevel& level);
// Where a point of the screen lies in a level.
enum HitKind { kHitNone, kHitItem, kHitScrollUp, kHitScrollDown, kHitFrame };
HitKind HitTestLevel(const PopupLevel& level, POINT screen, int* item);
// The font of string items.
HFONT MenuSystemFont();

// Painting (popup_paint.cpp).
void PaintLevel(Tracking& tracking, PopupLevel& level, HDC dc);
