// The file dialog's list of entries: one row per entry with its small shell
// icon, the selection highlighted. A tap selects, a tap on the selected row
// opens or confirms it, a stylus drag scrolls; the arrow keys, Page Up/Down,
// Home and End move the selection.
#include "commdlg/file_dialog.h"
#include "gwe/system_classes.h"

namespace {

enum { kRowHeight = 18, kIconSize = 16, kScrollBarWidth = 4, kDragSlop = 4 };

HIMAGELIST SmallIcons(const FolderEntry& entry, int* index) {
    SHFILEINFOW info = {};
    DWORD attributes = entry.folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    HIMAGELIST list = (HIMAGELIST)SHGetFileInfo(entry.name.c_str(), attributes, &info, sizeof(info),
                                                SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
    *index = info.iIcon;
    return list;
}

int RowAt(const FileDialog& dlg, int y) {
    if (y < 0) return -1;
    int row = dlg.topRow + y / kRowHeight;
    return row < int(dlg.entries.size()) ? row : -1;
}

void PaintList(HWND hwnd, FileDialog& dlg) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inside = {1, 1, client.right - 1, client.bottom - 1};
    FillRect(dc, &inside, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectObject(dc, dlg.font);
    int visible = ListVisibleRows(dlg);
    bool scrolls = int(dlg.entries.size()) > visible;
    int right = inside.right - (scrolls ? kScrollBarWidth + 1 : 0);
    bool focused = GetFocus() == hwnd;
    for (int row = dlg.topRow; row < int(dlg.entries.size()) && row < dlg.topRow + visible; ++row) {
        const FolderEntry& entry = dlg.entries[size_t(row)];
        int top = 1 + (row - dlg.topRow) * kRowHeight;
        RECT line = {inside.left, top, right, top + kRowHeight};
        bool selected = row == dlg.selected;
        if (selected) FillRect(dc, &line, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        int index = 0;
        HIMAGELIST icons = SmallIcons(entry, &index);
        if (icons) ImageList_Draw(icons, index, dc, line.left + 2, top + (kRowHeight - kIconSize) / 2, ILD_TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = {line.left + kIconSize + 6, top, right - 2, top + kRowHeight};
        DrawTextW(dc, entry.name.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (scrolls) {
        // Where the visible rows lie in the whole list.
        int track = inside.bottom - inside.top;
        int count = int(dlg.entries.size());
        int thumbTop = inside.top + track * dlg.topRow / count;
        int thumbBottom = inside.top + track * (dlg.topRow + visible) / count;
        if (thumbBottom > inside.bottom) thumbBottom = inside.bottom;
        RECT bar = {inside.right - kScrollBarWidth, inside.top, inside.right, inside.bottom};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
        RECT thumb = {bar.left, thumbTop, bar.right, thumbBottom};
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    SelectObject(dc, previous);
    EndPaint(hwnd, &paint);
}

void MoveSelection(FileDialog& dlg, WPARAM key) {
    int count = int(dlg.entries.size());
    if (count == 0) return;
    int page = ListVisibleRows(dlg) > 1 ? ListVisibleRows(dlg) - 1 : 1;
    int row = dlg.selected;
    switch (key) {
    case VK_UP: row = row < 0 ? 0 : row - 1; break;
    case VK_DOWN: row = row + 1; break;
    case VK_PRIOR: row = row < 0 ? 0 : row - page; break;
    case VK_NEXT: row = row < 0 ? page : row + page; break;
    case VK_HOME: row = 0; break;
    case VK_END: row = count - 1; break;
    default: return;
    }
    if (row < 0) row = 0;
    if (row >= count) row = count - 1;
    SelectRow(dlg, row);
}

// The stylus on the list: a tap selects a row, a tap on the selected row
// opens or confirms it, a drag beyond kDragSlop scrolls and selects nothing.
void OnPenDown(HWND hwnd, FileDialog& dlg, int y) {
    SetFocus(hwnd);
    SetCapture(hwnd);
    dlg.penDown = true;
    dlg.dragged = false;
    dlg.penStartY = y;
    dlg.penStartTop = dlg.topRow;
    dlg.penRow = RowAt(dlg, y - 1);
}

void OnPenMove(FileDialog& dlg, int y) {
    if (!dlg.penDown) return;
    int dy = y - dlg.penStartY;
    if (dy > kDragSlop || dy < -kDragSlop) dlg.dragged = true;
    // The list follows the stylus: dragging up shows the rows below.
    if (dlg.dragged) ScrollListTo(dlg, dlg.penStartTop - dy / kRowHeight);
}

// A tap counts only when it lifts on the row it went down on.
void OnPenUp(HWND hwnd, FileDialog& dlg, int y) {
    bool wasDown = dlg.penDown;
    dlg.penDown = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!wasDown) return;
    int row = RowAt(dlg, y - 1);
    if (dlg.dragged || row < 0 || row != dlg.penRow) return;
    if (row == dlg.selected)
        ActivateRow(dlg, row);
    else
        SelectRow(dlg, row);
}

void OnDoubleTap(FileDialog& dlg, int y) {
    int row = RowAt(dlg, y - 1);
    if (row >= 0) ActivateRow(dlg, row);
}

}  // namespace

const WCHAR FileListClass[] = u"FileDialogList";

static SystemClassRegistrar g_fileListClass({FileListClass, FileListProc, 0, (HBRUSH)(COLOR_WINDOW + 1), 0});

int ListRowHeight() { return kRowHeight; }

int ListVisibleRows(const FileDialog& dlg) {
    RECT client;
    if (!dlg.list || !GetClientRect(dlg.list, &client)) return 1;
    int rows = (client.bottom - 2) / kRowHeight;
    return rows > 0 ? rows : 1;
}

void ScrollListTo(FileDialog& dlg, int topRow) {
    int last = int(dlg.entries.size()) - ListVisibleRows(dlg);
    if (topRow > last) topRow = last;
    if (topRow < 0) topRow = 0;
    if (topRow == dlg.topRow) return;
    dlg.topRow = topRow;
    InvalidateRect(dlg.list, nullptr, FALSE);
}

LRESULT CALLBACK FileListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    FileDialog* dlg = FileDialogOf(hwnd);
    if (!dlg) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        PaintList(hwnd, *dlg);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        OnPenDown(hwnd, *dlg, GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnPenMove(*dlg, GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnPenUp(hwnd, *dlg, GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleTap(*dlg, GET_Y_LPARAM(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        dlg->penDown = false;
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            ActivateRow(*dlg, dlg->selected);
        } else {
            MoveSelection(*dlg, wParam);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
