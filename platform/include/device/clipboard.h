// Device API: the clipboard. Text only (CF_UNICODETEXT), in a block from
// LocalAlloc that holds UTF-16 ending in a 0. The clipboard is shared with
// every device program and with the host desktop's programs.
#pragma once

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CF_UNICODETEXT 13
#define ERROR_CLIPBOARD_NOT_OPEN 1418L

// One window of the process at a time has the clipboard open (the same
// window may open it again); NULL opens it for the process itself.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard(void);
// Drops what is on the clipboard; the opener owns it from now on.
BOOL EmptyClipboard(void);
// Puts a block on the clipboard, which takes it: the program must not use
// or free it after a successful call. Returns the block; NULL (with the
// last error set) for a format other than CF_UNICODETEXT, a NULL block
// (delayed rendering is not offered) or a clipboard that is not open.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The text on the clipboard as a block that the clipboard keeps: valid
// until the clipboard is closed or emptied; NULL when there is none.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

#ifdef __cplusplus
}
#endif
