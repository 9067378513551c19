// The About page: the program's icon, the product name and the version.
// It writes no settings.
#include "kivset.h"
#include "kivset_res.h"

INT_PTR CALLBACK AboutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    switch (message) {
    case WM_INITDIALOG:
        // Whatever placeholder the template (or a resource library's) holds.
        SetDlgItemTextW(page, IDC_VERSION, u"Ver 3.2.4, Sep 2, 2002");
        return TRUE;
    case WM_NOTIFY:
        return HandlePageNotify(page, (const NMHDR*)lParam, u"file:kivra.htm#about", nullptr);
    default:
        return FALSE;
    }
}
