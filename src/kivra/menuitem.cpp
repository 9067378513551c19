// Measuring and drawing of the owner-drawn items. Selection and greying are
// not looked at here: they show through the colours that the platform has
// set in the device context before it asks for the item.
#include "menuitem.h"

#include "appstate.h"
#include "menutree.h"

BOOL MeasureMenuItem(HWND window, MEASUREITEMSTRUCT* item) {
    (void)window;
    const MenuEntry* entry = (const MenuEntry*)item->itemData;
    if (!entry) return FALSE;
    HDC dc = GetDC(g_app.hwndMain);
    if (!dc) return FALSE;
    HGDIOBJ previous = SelectObject(dc, g_app.hMenuFont);
    SIZE size = {0, 0};
    GetTextExtentExPointW(dc, entry->displayName, lstrlenW(entry->displayName), 0, nullptr, nullptr, &size);
    item->itemWidth = g_app.cxIcon + size.cx + 6;
    item->itemHeight = (g_app.cyIcon > size.cy ? g_app.cyIcon : size.cy) + 2;
    if (entry->flags & MEF_FOLDER) item->itemWidth += 8;
    SelectObject(dc, previous);
    ReleaseDC(g_app.hwndMain, dc);
    return TRUE;
}

BOOL DrawMenuItem(const DRAWITEMSTRUCT* item) {
    const MenuEntry* entry = (const MenuEntry*)item->itemData;
    if (!entry) return TRUE;
    HDC dc = item->hDC;
    RECT rect = item->rcItem;
    HGDIOBJ previous = SelectObject(dc, g_app.hMenuFont);
    HBRUSH brush = CreateSolidBrush(GetBkColor(dc));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    ImageList_Draw(g_app.hSysImageList, entry->iconIndex, dc, rect.left + 3, rect.top + 1, ILD_TRANSPARENT);
    rect.left += g_app.cxIcon + 6;
    rect.top += 1;
    rect.bottom -= 1;
    // Names are shown as written ("Tom & Jerry" has no mnemonic), and a name
    // wider than the menu can be ends in an ellipsis.
    DrawTextW(dc, entry->displayName, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
    return TRUE;
}
