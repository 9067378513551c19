// Making a dialog from template bytes, shared by the modeless and the modal
// forms.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "dialogs/dialog_state.h"

// The dialog of the template (`size` bytes may be read), or null with
// nothing left behind. A modal dialog is attached to its run before
// WM_INITDIALOG and left hidden for the modal loop to show.
HWND CreateDialogFromBytes(HINSTANCE instance, const uint8_t* bytes, size_t size, HWND parent, DLGPROC proc,
                           LPARAM param, ModalRun* modal);
// The bytes of a template resource of the module; false (last error set)
// when there is none.
bool FindDialogResource(HINSTANCE instance, LPCWSTR name, const uint8_t** bytes, size_t* size);
// How many bytes a template given by address may take: up to the end of the
// module resource it lies in, else without a known end.
size_t TemplateSpan(HINSTANCE instance, const void* dlgTemplate);
