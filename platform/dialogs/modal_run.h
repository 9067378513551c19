// The platform's one modal loop. A modal dialog, the message box, the file
// dialog and the property sheet all run through it: the owner is disabled
// while the modal window is up and takes no taps, keys of the process that
// are not for the modal window are given to it, and a WM_QUIT ends the loop
// and is posted again for the loop outside.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "device.h"

struct ModalRun {
    bool ended = false;  // EndDialog, or the modal window's own end
    INT_PTR result = 0;
    bool quit = false;  // ended by WM_QUIT
    // The modal window's own look at each message before the loop routes it
    // (the file dialog's keys, the sheet's); true when it has taken it.
    bool (*preview)(void* context, MSG* msg) = nullptr;
    void* context = nullptr;
    HWND owner = nullptr;        // kept from input while the run lasts
    bool ownerDisabled = false;  // by this run, which enables it again
    HWND previousFocus = nullptr;
};

// The top-level window that a window given as owner lies in: a control's
// dialog, a page's sheet.
HWND ModalOwnerOf(HWND hwnd);
// Disables the owner (when it is enabled) and notes where the focus is.
void BeginModal(ModalRun* run, HWND owner);
// Dispatches the process's messages until the run ends, the window is gone
// or WM_QUIT arrives.
void RunModalLoop(ModalRun* run, HWND window);
// After the modal window is gone: the owner enabled again and in the
// foreground, the focus back where it was.
void EndModal(ModalRun* run);

// A dialog of template bytes run modally (DialogBoxParamW's work); -1 when
// it cannot be made. The run tells how it ended.
INT_PTR RunModalDialog(HINSTANCE instance, const uint8_t* bytes, size_t size, HWND parent, DLGPROC proc,
                       LPARAM param, ModalRun* run);

bool IsKeyMessage(UINT message);
bool IsPointerMessage(UINT message);
// Whether hwnd is `top` or lies below it, as a child or an owned window.
bool IsWithin(HWND top, HWND hwnd);
