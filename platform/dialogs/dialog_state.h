// The dialog manager's record of each dialog of this process, kept beside
// the window (the window's own longs belong to the program), and what the
// parts of the dialog manager share.
#pragma once

#include <vector>

#include "device.h"
#include "dialogs/modal_run.h"
#include "dialogs/title_bar.h"

struct DialogState {
    HFONT font = nullptr;     // the template's font (never deleted: fonts are shared)
    SIZE baseUnits = {4, 8};  // pixels for 4 horizontal and 8 vertical units
    POINT origin = {0, 0};    // where the template's area begins, below a caption bar
    int defaultId = 0;        // 0: none set
    HWND lastFocus = nullptr;  // the control that had the focus, for its return
    ModalRun* modal = nullptr;  // of a modal dialog: EndDialog ends it with a result
    std::vector<HANDLE> images;  // icons and bitmaps of the template, freed with the dialog
};

// The record of a dialog, or null for a window that is not one.
DialogState* FindDialogState(HWND dialog);
DialogState* AddDialogState(HWND dialog);
// Frees the record and what it holds.
void DropDialogState(HWND dialog);

// The font of a template's DS_SETFONT description, shared by every dialog
// that asks for the same one.
HFONT DialogFont(const WCHAR* face, int points, int weight, bool italic);
// Base units of a font: its average character width and its height.
SIZE FontBaseUnits(HFONT font);

// Height of the title bar of a top-level dialog with WS_CAPTION; it matches
// the message box's.
constexpr int kDialogCaptionHeight = kTitleBarHeight;
// Where the area of the template lies in a window of that style.
POINT DialogOrigin(DWORD style);

// The controls of a dialog in tab order: its child windows in the order they
// were made; a child dialog with DS_CONTROL (or any child with
// WS_EX_CONTROLPARENT) gives its own controls in its place.
std::vector<HWND> DialogControls(HWND dialog);
// Shown and enabled up to the dialog (the dialog itself may still be hidden).
bool IsControlUsable(HWND dialog, HWND control);
