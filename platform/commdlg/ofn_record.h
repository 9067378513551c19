// The caller's OPENFILENAMEW on the way in (its checks, where the dialog
// starts) and on the way out (the chosen path and its offsets).
#pragma once

#include <string>

#include "device.h"

// 0 when the record can run a dialog, else the extended error to report.
DWORD CheckFileRecord(const OPENFILENAMEW* ofn);

struct StartPlace {
    std::u16string folder;  // an existing folder
    std::u16string name;    // for the name box: the named file, or a name still to be made
};
// Where the dialog opens: a folder named by lpstrFile; the folder of a file
// it names (the file selected); else lpstrInitialDir; else "\My Documents";
// a start folder that does not exist gives the root. A folder dialog given a
// folder that is gone opens at its nearest existing parent.
StartPlace FindStartPlace(const OPENFILENAMEW* ofn);

// `name` with ".defExt" appended when it has no extension of its own.
std::u16string WithDefaultExtension(const std::u16string& name, LPCWSTR defExt);

// Writes `path` into lpstrFile with nFileOffset, nFileExtension and
// lpstrFileTitle: 0, or FNERR_BUFFERTOOSMALL with the size needed (in
// characters, with the terminator) in the buffer's first WORD.
DWORD WriteFileResult(OPENFILENAMEW* ofn, const std::u16string& path);
