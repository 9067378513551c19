// The property sheet's page handles: a page is the sheet's own copy of the
// caller's PROPSHEETPAGEW (with any bytes the caller appended), its tab text
// and the template it is made from. Handles are checked before use.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "device/commctrl.h"

struct _PSP {
    uint32_t magic;
    // The caller's record, dwSize bytes of it (at least the whole record), as
    // the page's dialog procedure gets it with WM_INITDIALOG.
    std::vector<uint64_t> record;
    std::u16string title;  // PSP_USETITLE's text; empty: the template's caption
    bool hasTitle = false;
};

// The page record of a live handle, or null.
_PSP* LivePage(HPROPSHEETPAGE page);
inline PROPSHEETPAGEW* PageRecord(_PSP* page) { return reinterpret_cast<PROPSHEETPAGEW*>(page->record.data()); }

// The page's template: where it lies and how long it is; false when it cannot
// be found or read.
bool FindPageTemplate(_PSP* page, const DLGTEMPLATE** dlgTemplate, size_t* size);
// The text of the page's tab: PSP_USETITLE's, else the template's caption.
std::u16string PageTabText(_PSP* page, const DLGTEMPLATE* dlgTemplate, size_t size);

// Asks the page's callback (PSP_USECALLBACK) whether its dialog may be made.
bool AllowPageCreate(_PSP* page);
