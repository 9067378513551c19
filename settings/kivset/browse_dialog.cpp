// The file dialog a page's "..." button opens: one completion of the page's
// dialog record for both pages.
#include "appstate.h"
#include "kivset.h"
#include "satellite.h"
#include "shellhelpers.h"

BOOL BrowseIntoEdit(HWND page, int editId, const OPENFILENAMEW* dialogTemplate, UINT titleId, LPCWSTR startPath) {
    OPENFILENAMEW ofn = *dialogTemplate;
    WCHAR file[MAX_PATH];
    lstrcpynW(file, startPath, MAX_PATH);
    ofn.hwndOwner = page;
    ofn.hInstance = g_app.hInstance;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    WCHAR title[32];
    if (LoadResourceString(titleId, title, 32) != 0) ofn.lpstrTitle = title;

    BOOL chosen = PickOpenFile(&ofn);
    if (chosen) SetDlgItemTextW(page, editId, file);
    return chosen;
}
