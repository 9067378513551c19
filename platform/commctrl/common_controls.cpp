// InitCommonControlsEx: the device's common controls need no registration
// here (the sheet draws its own tabs), so the call only checks its record.
#include "device.h"
#include "kernel/entry_guard.h"

namespace {
const DWORD kKnownClasses = ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                            ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS;
}

extern "C" BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX) || (init->dwICC & ~kKnownClasses)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return TRUE;
    });
}

extern "C" void InitCommonControls(void) {}
