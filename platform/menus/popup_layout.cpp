// Measuring the items of a level and placing its window on the screen. An
// owner-drawn item is measured once, by its owner, the first time it is
// shown; a menu never grows wider than the screen, a submenu opens beside
// the item that opened it where there is room, and a menu taller than the
// screen scrolls between two arrow strips.
#include "gdi/ui_fonts.h"
#include "menus/tracking_state.h"

namespace {

int TextHeight(HDC dc) {
    TEXTMETRICW metrics;
    if (GetTextMetricsW(dc, &metrics)) return metrics.tmHeight;
    return 14;
}

void MeasureItem(Tracking& tracking, MenuItem& item, HDC dc, int defaultHeight) {
    if (item.measured) return;
    if (item.flags & MF_SEPARATOR) {
        item.width = 0;
        item.height = kSeparatorHeight;
    } else if (item.flags & MF_OWNERDRAW) {
        MEASUREITEMSTRUCT measure = {};
        measure.CtlType = ODT_MENU;
        measure.itemID = item.submenu ? (UINT)(UINT_PTR)item.submenu : (UINT)item.id;
        measure.itemWidth = 0;
        measure.itemHeight = (UINT)defaultHeight;
        measure.itemData = item.data;
        SendMessageW(tracking.owner, WM_MEASUREITEM, 0, (LPARAM)&measure);
        item.width = (int)measure.itemWidth;
        // The arrow of a submenu gets a column of its own beside what the
        // owner draws, so that the widest text never touches it.
        if (item.submenu && item.width > 0) item.width += kSubmenuArrowWidth;
        item.height = (int)measure.itemHeight;
    } else {
        RECT rect = {0, 0, 0, 0};
        DrawTextW(dc, item.text.c_str(), -1, &rect, DT_SINGLELINE | DT_CALCRECT);
        item.width = kTextMarginLeft + (rect.right - rect.left) + kTextMarginRight;
        if (item.submenu) item.width += kSubmenuArrowWidth;
        item.height = defaultHeight;
    }
    if (item.width < 0) item.width = 0;
    if (item.height < 1) item.height = 1;
    item.measured = true;
}

// The left edge of a submenu `width` wide beside the item that opens it:
// right of it, else left of it, else against the screen edge on the side
// with more room, so that as much of the item as can stays in sight.
int SubmenuLeft(const RECT& item, int width, int screenWidth) {
    int right = item.right - 2;
    if (right + width <= screenWidth) return right;
    int left = item.left - width + 2;
    if (left >= 0) return left;
    return screenWidth - item.right >= item.left ? screenWidth - width : 0;
}

}  // namespace

HFONT MenuSystemFont() { return PlatformFont(false); }

int VisibleItemCount(const PopupLevel& level) {
    int room = (level.screen.bottom - level.screen.top) - 2 * kPopupBorder;
    if (level.scrolls) room -= 2 * kScrollStripHeight;
    int count = 0;
    for (size_t i = (size_t)level.first; i < level.heights.size(); ++i) {
        if (room < level.heights[i] && count > 0) break;
        room -= level.heights[i];
        ++count;
    }
    return count;
}

bool ItemRect(const PopupLevel& level, int index, RECT* rect) {
    if (index < level.first || index >= level.first + VisibleItemCount(level)) return false;
    int top = kPopupBorder + (level.scrolls ? kScrollStripHeight : 0);
    for (int i = level.first; i < index; ++i) top += level.heights[(size_t)i];
    rect->left = kPopupBorder;
    rect->right = kPopupBorder + level.width;
    rect->top = top;
    rect->bottom = top + level.heights[(size_t)index];
    return true;
}

HitKind HitTestLevel(const PopupLevel& level, POINT screen, int* item) {
    const RECT& r = level.screen;
    if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom) return kHitNone;
    int x = screen.x - r.left;
    int y = screen.y - r.top;
    if (level.scrolls) {
        if (y < kPopupBorder + kScrollStripHeight) return kHitScrollUp;
        if (y >= (r.bottom - r.top) - kPopupBorder - kScrollStripHeight) return kHitScrollDown;
    }
    int count = VisibleItemCount(level);
    for (int i = level.first; i < level.first + count; ++i) {
        RECT rect;
        if (ItemRect(level, i, &rect) && x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) {
            *item = i;
            return kHitItem;
        }
    }
    return kHitFrame;
}

bool MeasureLevel(Tracking& tracking, PopupLevel& level) {
    Menu* menu = FindMenu(level.menu);
    if (!menu || menu->items.empty()) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = dc ? SelectObject(dc, MenuSystemFont()) : nullptr;
    int defaultHeight = (dc ? TextHeight(dc) : 14) + 6;
    // The owner may do anything while it measures, even destroy the menu:
    // the items are looked up afresh after every question.
    for (size_t i = 0;; ++i) {
        menu = FindMenu(level.menu);
        if (!menu || i >= menu->items.size()) break;
        MeasureItem(tracking, menu->items[i], dc, defaultHeight);
    }
    if (dc) {
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    menu = FindMenu(level.menu);
    if (!menu || menu->items.empty()) return false;

    level.width = kMinPopupWidth;
    level.heights.clear();
    for (const MenuItem& item : menu->items) {
        if (item.width > level.width) level.width = item.width;
        level.heights.push_back(item.height);
    }
    // Items wider than the screen are cut by their drawing, with an ellipsis.
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    if (level.width > screenWidth - 2 * kPopupBorder) level.width = screenWidth - 2 * kPopupBorder;
    return true;
}

void PlaceLevel(PopupLevel& level, int x, int y, UINT flags, const RECT* parentItem) {
    int total = 0;
    for (int height : level.heights) total += height;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int width = level.width + 2 * kPopupBorder;
    int height = total + 2 * kPopupBorder;

    if (parentItem) {
        x = SubmenuLeft(*parentItem, width, screenWidth);
        y = parentItem->top - kPopupBorder;
        if (y + height > screenHeight) y = screenHeight - height;
    } else {
        if (flags & TPM_RIGHTALIGN) {
            x -= width;
        } else if (flags & TPM_CENTERALIGN) {
            x -= width / 2;
        }
        if (flags & TPM_BOTTOMALIGN) {
            y -= height;
        } else if (flags & TPM_VCENTERALIGN) {
            y -= height / 2;
        }
        if (y + height > screenHeight && y > screenHeight / 2) y = screenHeight - height;
    }
    if (x + width > screenWidth) x = screenWidth - width;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // What still does not fit below y scrolls.
    level.scrolls = y + height > screenHeight;
    if (level.scrolls) height = screenHeight - y;
    level.first = 0;
    level.screen = {x, y, x + width, y + height};
}
