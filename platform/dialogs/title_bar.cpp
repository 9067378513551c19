// Drawing of the one title bar that every top-level window of the platform
// wears: the caption colour, and the bold platform font for the text.
#include "dialogs/title_bar.h"

#include "gdi/ui_fonts.h"

void DrawTitleBar(HDC dc, const RECT& bar, LPCWSTR text) {
    FillRect(dc, &bar, GetSysColorBrush(COLOR_ACTIVECAPTION));
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectObject(dc, PlatformFont(true));
    RECT inside = {bar.left + 6, bar.top, bar.right - 6, bar.bottom};
    DrawTextW(dc, text ? text : u"", -1, &inside, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
}
