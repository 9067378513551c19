// The property sheet window: switching pages, the notifications that let a
// page refuse a switch, OK or cancel, and the messages a program sends the
// sheet (PSM_*). Taps on the title row's buttons and on the tabs arrive here.
#include "commctrl/page_template.h"
#include "commctrl/sheet_state.h"

namespace {

POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void Finish(SheetState& sheet, INT_PTR result) {
    sheet.run.result = result;
    sheet.run.ended = true;
    if (sheet.modeless) CloseSheet(&sheet);
}

void FocusPage(HWND page) {
    HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
    SetFocus(first ? first : page);
}

void PlacePage(const SheetState& sheet, HWND page) {
    const RECT& area = sheet.pageArea;
    SetWindowPos(page, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOACTIVATE);
}

// The index of a page given by handle (when there is one) or by index.
int PageIndex(const SheetState& sheet, WPARAM index, LPARAM handle) {
    if (handle) {
        for (size_t i = 0; i < sheet.pages.size(); ++i) {
            if (sheet.pages[i].handle == reinterpret_cast<HPROPSHEETPAGE>(handle)) return int(i);
        }
        return -1;
    }
    return index < sheet.pages.size() ? int(index) : -1;
}

bool AddPage(SheetState& sheet, HPROPSHEETPAGE handle) {
    _PSP* page = LivePage(handle);
    if (!page) return false;
    for (const SheetPage& existing : sheet.pages) {
        if (existing.handle == handle) return false;
    }
    SheetPage added;
    added.handle = handle;
    if (!FindPageTemplate(page, &added.source, &added.sourceSize)) return false;
    added.childTemplate = ChildPageTemplate(added.source, added.sourceSize);
    added.tabText = PageTabText(page, added.source, added.sourceSize);
    sheet.pages.push_back(std::move(added));
    LayoutSheet(sheet);
    InvalidateRect(sheet.window, &sheet.tabRow, FALSE);
    return true;
}

// Refused while page code of the sheet runs (a page being made, a
// notification, OK or cancel): the caller's page and index must stay valid.
bool RemovePage(SheetState& sheet, int index) {
    if (sheet.busy || sheet.inPage > 0 || SheetGone(sheet)) return false;
    if (index < 0 || index >= int(sheet.pages.size())) return false;
    if (index == sheet.current) {
        // Its neighbour takes its place; the page going away is not asked.
        int next = index + 1 < int(sheet.pages.size()) ? index + 1 : index - 1;
        if (next < 0 || !SetCurrentPage(sheet, next, false)) sheet.current = -1;
        if (SheetGone(sheet)) return false;  // the new page closed the sheet: its handles go with it
    }
    SheetPage removed = std::move(sheet.pages[size_t(index)]);
    sheet.pages.erase(sheet.pages.begin() + index);
    if (sheet.current > index) --sheet.current;
    if (removed.window && IsWindow(removed.window)) DestroyWindow(removed.window);
    DestroyPropertySheetPage(removed.handle);
    LayoutSheet(sheet);
    InvalidateRect(sheet.window, &sheet.tabRow, FALSE);
    return true;
}

void OnButtonUp(SheetState& sheet, POINT point) {
    SheetButton pressed = sheet.pressed;
    sheet.pressed = kNoButton;
    if (GetCapture() == sheet.window) ReleaseCapture();
    InvalidateRect(sheet.window, &sheet.titleRow, FALSE);
    if (pressed == kNoButton || ButtonAt(sheet, point) != pressed) return;
    if (pressed == kOkButton) PressOk(sheet);
    else if (pressed == kCloseButton) PressCancel(sheet);
    else PressHelp(sheet);
}

// Answers the messages a program sends the sheet.
LRESULT OnSheetMessage(SheetState& sheet, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case PSM_SETCURSEL: {
        int index = PageIndex(sheet, wParam, lParam);
        return index >= 0 && SwitchPage(sheet, index);
    }
    case PSM_GETCURRENTPAGEHWND:
        return sheet.current >= 0 && sheet.current < int(sheet.pages.size())
                   ? LRESULT(sheet.pages[size_t(sheet.current)].window)
                   : 0;
    case PSM_PRESSBUTTON:
        if (wParam == PSBTN_OK) PressOk(sheet);
        else if (wParam == PSBTN_CANCEL) PressCancel(sheet);
        else if (wParam == PSBTN_HELP) PressHelp(sheet);
        return 0;
    case PSM_CHANGED:
        return TRUE;  // the device's sheet has no Apply button to enable
    case PSM_ADDPAGE:
        return AddPage(sheet, reinterpret_cast<HPROPSHEETPAGE>(lParam));
    case PSM_REMOVEPAGE:
        return RemovePage(sheet, PageIndex(sheet, wParam, lParam));
    case PSM_GETTABCONTROL:
        return 0;  // the tabs are drawn by the sheet itself
    }
    return 0;
}

}  // namespace

SheetState* SheetOf(HWND hwnd) { return reinterpret_cast<SheetState*>(GetWindowLongW(hwnd, GWL_USERDATA)); }

LRESULT NotifyPage(SheetState& sheet, int index, UINT code) {
    if (SheetGone(sheet) || index < 0 || index >= int(sheet.pages.size())) return 0;
    HWND page = sheet.pages[size_t(index)].window;
    if (!page) return 0;
    PSHNOTIFY notify = {};
    notify.hdr.hwndFrom = sheet.window;
    notify.hdr.idFrom = 0;
    notify.hdr.code = code;
    ++sheet.inPage;
    LRESULT answer = SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
    --sheet.inPage;
    return answer;
}

bool MakePageWindow(SheetState& sheet, int index) {
    if (SheetGone(sheet) || index < 0 || index >= int(sheet.pages.size())) return false;
    _PSP* live = LivePage(sheet.pages[size_t(index)].handle);
    if (!live) return false;
    // The page's code may add pages, which moves the records: the page is
    // looked up again by index afterwards, and its template is a copy.
    std::vector<uint32_t> childTemplate = sheet.pages[size_t(index)].childTemplate;
    PROPSHEETPAGEW* record = PageRecord(live);
    ++sheet.inPage;
    HWND window = nullptr;
    if (AllowPageCreate(live))
        window = CreateDialogIndirectParamW(record->hInstance, reinterpret_cast<const DLGTEMPLATE*>(childTemplate.data()),
                                            sheet.window, record->pfnDlgProc, reinterpret_cast<LPARAM>(record));
    --sheet.inPage;
    if (!window) return false;
    if (SheetGone(sheet)) {  // closed by the page while it was made
        if (IsWindow(window)) DestroyWindow(window);
        return false;
    }
    sheet.pages[size_t(index)].window = window;
    ShowWindow(window, SW_HIDE);
    PlacePage(sheet, window);
    return true;
}

bool SetCurrentPage(SheetState& sheet, int index, bool askCurrent) {
    if (SheetGone(sheet) || index < 0 || index >= int(sheet.pages.size())) return false;
    if (index == sheet.current) return true;
    if (askCurrent && sheet.current >= 0 && NotifyPage(sheet, sheet.current, PSN_KILLACTIVE)) return false;
    if (SheetGone(sheet)) return false;
    if (!sheet.pages[size_t(index)].window && !MakePageWindow(sheet, index)) return false;
    if (NotifyPage(sheet, index, PSN_SETACTIVE) == -1 || SheetGone(sheet)) return false;
    int previous = sheet.current;
    sheet.current = index;
    HWND page = sheet.pages[size_t(index)].window;
    PlacePage(sheet, page);
    ShowWindow(page, SW_SHOW);
    if (previous >= 0 && sheet.pages[size_t(previous)].window) ShowWindow(sheet.pages[size_t(previous)].window, SW_HIDE);
    FocusPage(page);
    InvalidateRect(sheet.window, &sheet.tabRow, FALSE);
    return true;
}

bool SwitchPage(SheetState& sheet, int index) {
    if (sheet.busy || sheet.run.ended) return false;
    sheet.busy = true;
    bool switched = SetCurrentPage(sheet, index, true);
    sheet.busy = false;
    return switched;
}

// A page may close the sheet from any notification: the round stops there.
void PressOk(SheetState& sheet) {
    if (sheet.busy || sheet.run.ended) return;
    sheet.busy = true;
    bool valid = sheet.current < 0 || !NotifyPage(sheet, sheet.current, PSN_KILLACTIVE);
    for (size_t i = 0; valid && !SheetGone(sheet) && i < sheet.pages.size(); ++i) {
        if (!sheet.pages[i].window) continue;  // never shown: nothing to apply
        // A refusal ends the round: PSNRET_INVALID shows the page that
        // refused, PSNRET_INVALID_NOCHANGEPAGE keeps the page that is shown.
        LRESULT answer = NotifyPage(sheet, int(i), PSN_APPLY);
        if (answer == PSNRET_INVALID) SetCurrentPage(sheet, int(i), false);
        if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) valid = false;
    }
    sheet.busy = false;
    if (valid && !SheetGone(sheet)) Finish(sheet, 1);
}

void PressCancel(SheetState& sheet) {
    if (sheet.busy || sheet.run.ended) return;
    sheet.busy = true;
    bool leave = sheet.current < 0 || !NotifyPage(sheet, sheet.current, PSN_QUERYCANCEL);
    for (size_t i = 0; leave && !SheetGone(sheet) && i < sheet.pages.size(); ++i) {
        if (sheet.pages[i].window) NotifyPage(sheet, int(i), PSN_RESET);
    }
    sheet.busy = false;
    if (leave && !SheetGone(sheet)) Finish(sheet, 0);
}

void PressHelp(SheetState& sheet) {
    if (sheet.busy || sheet.run.ended || sheet.current < 0) return;
    sheet.busy = true;
    NotifyPage(sheet, sheet.current, PSN_HELP);
    sheet.busy = false;
}

bool HandleSheetKey(SheetState& sheet, const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    if (msg.hwnd != sheet.window && !IsChild(sheet.window, msg.hwnd)) return false;
    WPARAM key = msg.wParam;
    if (key == VK_F1) {
        PressHelp(sheet);
        return true;
    }
    if (key != VK_RETURN && key != VK_ESCAPE) return false;
    if (msg.hwnd != sheet.window) {
        MSG copy = msg;
        LRESULT code = SendMessageW(msg.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&copy));
        if (code & DLGC_WANTALLKEYS) return false;
        // Enter on a focused push button clicks it (the page's dialog does that).
        if (key == VK_RETURN && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return false;
    }
    if (key == VK_RETURN) PressOk(sheet);
    else PressCancel(sheet);
    return true;
}

// The handles, the icon and a modeless sheet's record, once no call of the
// sheet's procedure is running.
static void ReleaseSheet(SheetState* sheet) {
    for (SheetPage& page : sheet->pages) DestroyPropertySheetPage(page.handle);
    for (HPROPSHEETPAGE handle : sheet->leftOut) DestroyPropertySheetPage(handle);
    sheet->pages.clear();
    sheet->leftOut.clear();
    if (sheet->ownsIcon && sheet->icon) DestroyIcon(sheet->icon);
    sheet->icon = nullptr;
    if (sheet->modeless) delete sheet;
}

void CloseSheet(SheetState* sheet) {
    if (sheet->closed) return;
    sheet->closed = true;
    for (SheetPage& page : sheet->pages) {
        if (page.window && IsWindow(page.window)) DestroyWindow(page.window);
        page.window = nullptr;
    }
    if (sheet->window && IsWindow(sheet->window)) {
        SetWindowLongW(sheet->window, GWL_USERDATA, 0);
        DestroyWindow(sheet->window);
    }
    sheet->window = nullptr;
    EndModal(&sheet->run);  // the parent a modal sheet disabled
    if (sheet->holds == 0) ReleaseSheet(sheet);  // else when the procedure returns
}

namespace {

LRESULT OnSheetWindowMessage(SheetState* sheet, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintSheet(*sheet);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        LayoutSheet(*sheet);
        if (sheet->current >= 0) PlacePage(*sheet, sheet->pages[size_t(sheet->current)].window);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN: {
        POINT point = PointOf(lParam);
        int tab = TabAt(*sheet, point);
        if (tab >= 0) {
            SwitchPage(*sheet, tab);
            return 0;
        }
        sheet->pressed = ButtonAt(*sheet, point);
        if (sheet->pressed != kNoButton) SetCapture(hwnd);
        InvalidateRect(hwnd, &sheet->titleRow, FALSE);
        return 0;
    }
    case WM_LBUTTONUP:
        OnButtonUp(*sheet, PointOf(lParam));
        return 0;
    case WM_KEYDOWN: {
        MSG msg = {hwnd, message, wParam, lParam, 0, {0, 0}};
        HandleSheetKey(*sheet, msg);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) PressOk(*sheet);
        else if (LOWORD(wParam) == IDCANCEL) PressCancel(*sheet);
        return 0;
    case WM_CLOSE:
        PressCancel(*sheet);
        return 0;
    case WM_SETFOCUS:
        if (sheet->current >= 0 && sheet->pages[size_t(sheet->current)].window)
            FocusPage(sheet->pages[size_t(sheet->current)].window);
        return 0;
    case WM_DESTROY:
        // Destroyed by someone else (its owner, a modeless sheet's program):
        // the pages go with it, the handles and the record here.
        SetWindowLongW(hwnd, GWL_USERDATA, 0);
        sheet->window = nullptr;
        for (SheetPage& page : sheet->pages) page.window = nullptr;
        if (!sheet->run.ended) {
            sheet->run.ended = true;
            sheet->run.result = 0;
        }
        if (sheet->modeless) CloseSheet(sheet);
        return 0;
    }
    if (message >= PSM_SETCURSEL && message <= PSM_GETCURRENTPAGEHWND) return OnSheetMessage(*sheet, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

// A page may close a modeless sheet from inside any of these calls: its
// record stays until the outermost call returns.
LRESULT CALLBACK SheetWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SheetState* sheet = SheetOf(hwnd);
    if (!sheet) return DefWindowProcW(hwnd, message, wParam, lParam);
    ++sheet->holds;
    LRESULT result = OnSheetWindowMessage(sheet, hwnd, message, wParam, lParam);
    if (--sheet->holds == 0 && sheet->closed) ReleaseSheet(sheet);
    return result;
}
