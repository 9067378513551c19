// Small wrappers of shell and platform services, each reducing a platform
// call to the one result its callers use: special folders, file-name parts,
// the help viewer, the hardware button assigned to a program, and the
// platform type.
#pragma once

#include "device.h"

// The path of the shell folder `csidl` into `path` (MAX_PATH characters):
// 1 on success, 0 otherwise (the buffer is then not to be used).
int GetSpecialFolderPath(HWND hwndOwner, int csidl, LPWSTR path);
// The position in `path` just after its last backslash or colon, else its
// start. Points into `path`; nothing is copied.
LPWSTR GetFileNamePart(LPWSTR path);
LPCWSTR GetFileNamePart(LPCWSTR path);
// Starts the help viewer "peghelp.exe" with `topic` as its command line;
// non-zero when it started.
BOOL ShowHelp(LPCWSTR topic);

// The hardware-button lookup SHGetAppKeyAssoc, bound by name from
// "aygshell.dll" so that the programs also run where that library is missing.
BOOL BindAppKeyAssoc();
// The virtual key of the button associated with `exeName`; 0 for none or
// while nothing is bound.
BYTE QueryAppKey(LPCWSTR exeName);
void UnbindAppKeyAssoc();

// 2 for a "PocketPC", 0 for a "Palm PC2", -1 for any other or unknown platform.
int GetPlatformType();

// The file dialog: that of the optional library "qpickdlg.dll" (its entry
// "qPickDlg") when the library loads, else the platform's. `mode` 0 asks for
// a file to open, 1 for a file to save. Non-zero when the user confirmed a
// choice, whose path is then in ofn->lpstrFile; 0 on cancel or when no dialog
// was shown (a library without the entry, or another mode without the library).
int PickFile(DWORD mode, LPOPENFILENAMEW ofn);
int PickOpenFile(LPOPENFILENAMEW ofn);
