// What every page answers to the sheet: help, cancel, apply, leaving and
// activation. The sender is not looked at, only the code.
#include "kivset.h"
#include "shellhelpers.h"

INT_PTR HandlePageNotify(HWND page, const NMHDR* header, LPCWSTR helpTopic, void (*apply)(HWND page)) {
    switch (header->code) {
    case PSN_HELP:
        ShowHelp(helpTopic);
        return TRUE;
    case PSN_RESET:
        return TRUE;
    case PSN_APPLY:
        if (apply) apply(page);
        SetWindowLongW(page, DWL_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    case PSN_KILLACTIVE:
    case PSN_SETACTIVE:
        SetWindowLongW(page, DWL_MSGRESULT, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
