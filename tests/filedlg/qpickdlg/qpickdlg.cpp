// A stand-in for the optional file-dialog library: a host shared object the
// tests install on the device as "qpickdlg.dll". Its entry shows nothing: it
// writes a path that tells the mode it was given into the caller's record.
// Built with PICK_NO_ENTRY it is a library without the entry.
#include "device.h"

#ifndef PICK_NO_ENTRY
extern "C" __attribute__((visibility("default"))) int qPickDlg(DWORD mode, LPOPENFILENAMEW ofn) {
    const char16_t path[] = u"\\My Documents\\picked-by-mode-0.bmp";
    DWORD length = sizeof(path) / sizeof(path[0]);
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile < length) return 0;
    for (DWORD i = 0; i < length; ++i) ofn->lpstrFile[i] = path[i];
    ofn->lpstrFile[length - 6] = char16_t(u'0' + mode % 10);
    ofn->nFileOffset = 14;
    return 7;
}
#else
extern "C" __attribute__((visibility("default"))) int qPickOther(void) { return 1; }
#endif
