// PropertySheetW: gathers the pages, makes the sheet window (a top-level
// window of the class "Dialog" whose text is the caption), shows the start
// page and, unless PSH_MODELESS, runs the dialog manager's modal loop until
// OK or cancel. Every page handle given to the sheet is destroyed by it.
#include <string.h>

#include "commctrl/page_template.h"
#include "commctrl/sheet_state.h"
#include "kernel/entry_guard.h"

namespace {

const WCHAR kDialogClass[] = u"Dialog";
const WCHAR kMenuBarClass[] = u"menu_worker";
const WCHAR kPropertiesSuffix[] = u" Properties";

bool IsAcceptedHeaderSize(DWORD size) { return size == PROPSHEETHEADER_DEVICE_SIZE || size == sizeof(PROPSHEETHEADERW); }

std::u16string SheetCaption(const PROPSHEETHEADERW& header) {
    std::u16string caption;
    if (header.pszCaption && IS_INTRESOURCE(header.pszCaption)) {
        WCHAR buffer[256] = {0};
        if (LoadStringW(header.hInstance, UINT(uintptr_t(header.pszCaption)), buffer, 256)) caption = buffer;
    } else if (header.pszCaption) {
        caption = header.pszCaption;
    }
    if (header.dwFlags & PSH_PROPTITLE) caption += kPropertiesSuffix;
    return caption;
}

void TakeIcon(SheetState& sheet, const PROPSHEETHEADERW& header) {
    if (header.dwFlags & PSH_USEHICON) {
        sheet.icon = header.hIcon;
    } else if ((header.dwFlags & PSH_USEICONID) && header.pszIcon) {
        sheet.icon = (HICON)LoadImageW(header.hInstance, header.pszIcon, IMAGE_ICON, 16, 16, 0);
        sheet.ownsIcon = sheet.icon != nullptr;
    }
}

// The pages in order, each with its template; a page whose template cannot
// be found is left out (its handle is still the sheet's to destroy).
void GatherPages(SheetState& sheet, const PROPSHEETHEADERW& header) {
    // PSH_PROPSHEETPAGE: records one after another, each dwSize long (the
    // device's size stands for the whole record here).
    const uint8_t* record = reinterpret_cast<const uint8_t*>(header.ppsp);
    for (UINT i = 0; i < header.nPages; ++i) {
        HPROPSHEETPAGE handle = nullptr;
        if (header.dwFlags & PSH_PROPSHEETPAGE) {
            const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(record);
            size_t size = page->dwSize == PROPSHEETPAGE_DEVICE_SIZE ? sizeof(PROPSHEETPAGEW) : page->dwSize;
            if (size < sizeof(PROPSHEETPAGEW) || size > 0x10000) break;  // where the next one lies is unknown
            handle = CreatePropertySheetPageW(page);
            record += size;
        } else {
            handle = LivePage(header.phpage[i]);
        }
        _PSP* page = LivePage(handle);
        if (!page) continue;
        SheetPage added;
        added.handle = handle;
        if (!FindPageTemplate(page, &added.source, &added.sourceSize)) {
            sheet.leftOut.push_back(handle);
            continue;
        }
        added.childTemplate = ChildPageTemplate(added.source, added.sourceSize);
        added.tabText = PageTabText(page, added.source, added.sourceSize);
        sheet.pages.push_back(std::move(added));
    }
}

// The template of the sheet itself, for the callback's PSCB_PRECREATE: a
// captioned modal frame without items, in the pages' "System" 9 pt.
std::vector<uint16_t> SheetTemplate(const SheetState& sheet) {
    DLGTEMPLATE head = {};
    head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    std::vector<uint16_t> words(sizeof(DLGTEMPLATE) / 2, 0);
    memcpy(words.data(), &head, sizeof(DLGTEMPLATE));
    words.push_back(0);  // no menu
    words.push_back(0);  // the default class
    for (char16_t c : sheet.caption) words.push_back(c);
    words.push_back(0);
    words.push_back(9);
    for (char16_t c : std::u16string(u"System")) words.push_back(c);
    words.push_back(0);
    return words;
}

int AskCallback(const SheetState& sheet, HWND hwnd, UINT message, LPARAM lParam) {
    return sheet.callback ? sheet.callback(hwnd, message, lParam) : 0;
}

// The top of a menu bar the sheet's program shows for it at the foot of the
// screen, or -1.
int MenuBarTop(HWND sheetWindow) {
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        WCHAR name[32] = {0};
        if (!GetClassNameW(w, name, 32) || lstrcmpiW(name, kMenuBarClass) != 0) continue;
        if (GetWindow(w, GW_OWNER) != sheetWindow || !IsWindowVisible(w)) continue;
        RECT rect;
        if (GetWindowRect(w, &rect)) return rect.top;
    }
    return -1;
}

// The area below the taskbar, the sheet's room on the screen.
RECT WorkArea() {
    RECT area = {0, 0, 0, 0};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) && area.bottom > area.top && area.right > area.left)
        return area;
    return {0, GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// PSH_MAXIMIZE: the whole work area above the menu bar. Otherwise the largest
// page with the title row and the tabs, centred in the work area.
RECT SheetRect(const SheetState& sheet) {
    RECT area = WorkArea();
    if (sheet.flags & PSH_MAXIMIZE) {
        int bar = MenuBarTop(sheet.window);
        if (bar > area.top && bar < area.bottom) area.bottom = bar;
        return area;
    }
    int width = 0, height = 0;
    HWND measure = sheet.current >= 0 ? sheet.pages[size_t(sheet.current)].window : nullptr;
    for (const SheetPage& page : sheet.pages) {
        int cx = 0, cy = 0;
        DialogTemplateExtent(page.source, &cx, &cy);
        RECT r = {0, 0, cx, cy};
        if (measure) MapDialogRect(measure, &r);
        if (r.right > width) width = r.right;
        if (r.bottom > height) height = r.bottom;
    }
    if (!sheet.pages.empty()) {
        const RECT& lastTab = sheet.pages.back().tab;
        if (lastTab.right > width) width = lastTab.right;
    }
    height += kSheetTitleHeight + kSheetTabHeight;
    int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    if (width > areaWidth) width = areaWidth;
    if (height > areaHeight) height = areaHeight;
    RECT rect;
    rect.left = area.left + (areaWidth - width) / 2;
    rect.top = area.top + (areaHeight - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

void MoveSheet(SheetState& sheet, const RECT& rect) {
    SetWindowPos(sheet.window, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    LayoutSheet(sheet);
    if (sheet.current >= 0) {
        const RECT& area = sheet.pageArea;
        SetWindowPos(sheet.pages[size_t(sheet.current)].window, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOACTIVATE);
    }
}

// The start page, or the first after it that can be shown.
bool ShowStartPage(SheetState& sheet, UINT start) {
    if (start >= sheet.pages.size()) start = 0;
    for (size_t tried = 0; tried < sheet.pages.size(); ++tried) {
        if (SetCurrentPage(sheet, int((start + tried) % sheet.pages.size()), false)) return true;
    }
    return false;
}

// The sheet's look at each message of the modal loop: its own keys, then
// the current page's dialog keys.
bool PreviewMessage(void* context, MSG* msg) {
    SheetState& sheet = *static_cast<SheetState*>(context);
    if (HandleSheetKey(sheet, *msg)) return true;
    if (sheet.current < 0) return false;
    HWND page = sheet.pages[size_t(sheet.current)].window;
    return page && (msg->hwnd == page || IsChild(page, msg->hwnd)) && IsDialogMessageW(page, msg);
}

void RunSheetModally(SheetState& sheet) {
    sheet.run.preview = PreviewMessage;
    sheet.run.context = &sheet;
    RunModalLoop(&sheet.run, sheet.window);
    if (!sheet.run.quit) return;
    // WM_QUIT cancels the sheet.
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        if (sheet.pages[i].window) NotifyPage(sheet, int(i), PSN_RESET);
    }
    sheet.run.result = 0;
}

}  // namespace

extern "C" INT_PTR PropertySheetW(LPCPROPSHEETHEADERW given) {
    return GuardEntry(INT_PTR(-1), [&]() -> INT_PTR {
        if (!given || !IsAcceptedHeaderSize(given->dwSize)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        const PROPSHEETHEADERW& header = *given;
        if ((header.dwFlags & PSH_PROPSHEETPAGE) ? !header.ppsp && header.nPages : !header.phpage && header.nPages) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        auto* sheet = new SheetState;
        sheet->flags = header.dwFlags;
        sheet->instance = header.hInstance;
        sheet->parent = header.hwndParent && IsWindow(header.hwndParent) ? header.hwndParent : nullptr;
        // Until it is shown a modeless sheet is ended and freed here like a modal one.
        const bool modeless = (header.dwFlags & PSH_MODELESS) != 0;
        if (header.dwFlags & PSH_USECALLBACK) sheet->callback = header.pfnCallback;
        sheet->caption = SheetCaption(header);
        TakeIcon(*sheet, header);
        GatherPages(*sheet, header);

        auto end = [&](INT_PTR result) -> INT_PTR {
            CloseSheet(sheet);
            delete sheet;
            return result;
        };
        if (sheet->pages.empty()) return end(-1);

        AskCallback(*sheet, nullptr, PSCB_GETVERSION, 0);
        std::vector<uint16_t> sheetTemplate = SheetTemplate(*sheet);
        AskCallback(*sheet, nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(sheetTemplate.data()));

        RECT area = WorkArea();
        sheet->window = CreateWindowExW(0, kDialogClass, sheet->caption.c_str(), WS_POPUP | WS_CLIPCHILDREN, area.left,
                                        area.top, area.right - area.left, area.bottom - area.top, sheet->parent,
                                        nullptr, header.hInstance, nullptr);
        if (!sheet->window) return end(-1);
        SetWindowLongW(sheet->window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SheetWindowProc));
        SetWindowLongW(sheet->window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(sheet));
        LayoutSheet(*sheet);
        if (!ShowStartPage(*sheet, header.nStartPage)) return end(-1);

        // The program finishes the sheet window (the settings program adds its
        // menu bar) before the sheet is shown.
        AskCallback(*sheet, sheet->window, PSCB_INITIALIZED, 0);
        if (!sheet->window || sheet->run.ended) return end(sheet->run.result);
        MoveSheet(*sheet, SheetRect(*sheet));

        if (!modeless) BeginModal(&sheet->run, sheet->parent);
        ShowWindow(sheet->window, SW_SHOW);
        SetForegroundWindow(sheet->window);
        HWND page = sheet->current >= 0 ? sheet->pages[size_t(sheet->current)].window : nullptr;
        if (page) {
            HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
            SetFocus(first ? first : page);
        }
        UpdateWindow(sheet->window);

        if (modeless) {
            sheet->modeless = true;  // freed by CloseSheet from now on
            return reinterpret_cast<INT_PTR>(sheet->window);
        }
        RunSheetModally(*sheet);
        return end(sheet->run.result);
    });
}
