// The record of one property sheet window, shared by the sheet's behaviour
// (property_sheet.cpp) and its look (sheet_frame.cpp).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "commctrl/sheet_pages.h"
#include "device.h"
#include "dialogs/modal_run.h"

struct SheetPage {
    HPROPSHEETPAGE handle = nullptr;
    const DLGTEMPLATE* source = nullptr;  // the page's own template
    size_t sourceSize = 0;
    std::vector<uint32_t> childTemplate;  // the copy its dialog is made from
    std::u16string tabText;
    HWND window = nullptr;  // made when the page is first shown
    RECT tab = {0, 0, 0, 0};
};

enum SheetButton { kNoButton, kHelpButton, kOkButton, kCloseButton };

struct SheetState {
    HWND window = nullptr;
    HWND parent = nullptr;
    DWORD flags = 0;
    HINSTANCE instance = nullptr;
    PFNPROPSHEETCALLBACK callback = nullptr;
    std::u16string caption;
    HICON icon = nullptr;
    bool ownsIcon = false;
    std::vector<SheetPage> pages;
    int current = -1;
    // Ended by OK or cancel with the result; a modal sheet's loop runs on it
    // and it keeps the parent the sheet disabled.
    ModalRun run;
    bool modeless = false;
    bool closed = false;
    // Handles given to the sheet whose pages were left out; destroyed with it.
    std::vector<HPROPSHEETPAGE> leftOut;
    // Geometry in the sheet's client coordinates, set by LayoutSheet.
    RECT titleRow = {0, 0, 0, 0};
    RECT pageArea = {0, 0, 0, 0};
    RECT tabRow = {0, 0, 0, 0};
    RECT helpButton = {0, 0, 0, 0};
    RECT okButton = {0, 0, 0, 0};
    RECT closeButton = {0, 0, 0, 0};
    SheetButton pressed = kNoButton;  // under the stylus, while it is down
    // While the pages are asked about OK, cancel or a switch: a page may run
    // a message box meanwhile, and a second tap must not start another round.
    bool busy = false;
    // Calls into page code now running (a page being made or notified): no
    // page may be removed meanwhile, so indices held across them stay valid.
    int inPage = 0;
    // Window procedure calls now running on the sheet: a modeless sheet's
    // record is freed only when the last of them returns.
    int holds = 0;
};

// Heights of the title row and the tab row, in pixels.
enum { kSheetTitleHeight = 24, kSheetTabHeight = 22 };

// Places the title row, its buttons, the page area and the tabs in the
// sheet's client area (after a change of size or of the pages).
void LayoutSheet(SheetState& sheet);
void PaintSheet(SheetState& sheet);
SheetButton ButtonAt(const SheetState& sheet, POINT point);
// The index of the tab under the point, or -1.
int TabAt(const SheetState& sheet, POINT point);

// ---- The sheet's behaviour (sheet_window.cpp) ----
// The window procedure the sheet's "Dialog" window is given.
LRESULT CALLBACK SheetWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
SheetState* SheetOf(HWND hwnd);
// Sends a PSHNOTIFY to a made page and returns its answer.
LRESULT NotifyPage(SheetState& sheet, int index, UINT code);
// Makes the page's dialog (a hidden child in the page area); false when its
// callback refuses it or the dialog cannot be made.
bool MakePageWindow(SheetState& sheet, int index);
// Makes a page current: the current page may refuse to be left
// (PSN_KILLACTIVE, asked when askCurrent), the new one to become current
// (PSN_SETACTIVE -1). True when the page is current afterwards.
bool SetCurrentPage(SheetState& sheet, int index, bool askCurrent);
// A switch the user or the program asks for: refused while the sheet is busy.
bool SwitchPage(SheetState& sheet, int index);
void PressOk(SheetState& sheet);
void PressCancel(SheetState& sheet);
void PressHelp(SheetState& sheet);
// Enter, Escape and F1 for the sheet, unless the focused control wants them;
// true when the key was the sheet's.
bool HandleSheetKey(SheetState& sheet, const MSG& msg);
// Ends the sheet: pages and sheet window destroyed, the parent enabled again,
// every page handle destroyed. A modeless sheet's record is freed with it,
// or, while the sheet's procedure runs (holds), when the procedure returns.
void CloseSheet(SheetState* sheet);
// Whether the sheet was closed or its window destroyed (a page may do either
// from a notification): the caller stops at once.
inline bool SheetGone(const SheetState& sheet) { return sheet.closed || !sheet.window; }
