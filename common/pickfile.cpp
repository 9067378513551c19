// The file dialog of both programs. The replacement library "qpickdlg.dll"
// is loaded afresh for every dialog and freed as soon as it returns; only
// when it does not load at all does the platform's dialog stand in.
#include "shellhelpers.h"

namespace {

// The library's entry: a 32-bit mode and the caller's record.
typedef int (*PickDialogProc)(DWORD mode, LPOPENFILENAMEW ofn);

}  // namespace

int PickFile(DWORD mode, LPOPENFILENAMEW ofn) {
    HMODULE library = LoadLibraryW(u"qpickdlg.dll");
    if (library) {
        // FARPROC stands for any function; the entry has this one signature.
        PickDialogProc pick = (PickDialogProc)(void (*)())GetProcAddressW(library, u"qPickDlg");
        int result = pick ? pick(mode, ofn) : 0;
        FreeLibrary(library);
        return result;
    }
    if (mode == 0) return GetOpenFileNameW(ofn) ? 1 : 0;
    if (mode == 1) return GetSaveFileNameW(ofn) ? 1 : 0;
    return 0;
}

int PickOpenFile(LPOPENFILENAMEW ofn) { return PickFile(0, ofn); }
