// Reading menu items back, as any program may: an item's type, state,
// identifier, submenu, data and text. The menus are only read here.
#include "menus/menu_objects.h"

#include "kernel/entry_guard.h"

namespace {

const UINT kTypeBits = MF_OWNERDRAW | MF_SEPARATOR;
const UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

// Copies at most size - 1 characters and terminates; the characters copied.
UINT CopyText(const MenuText& text, LPWSTR buffer, UINT size) {
    UINT length = text.size() < size - 1 ? (UINT)text.size() : size - 1;
    text.copy(buffer, length);
    buffer[length] = 0;
    return length;
}

}  // namespace

extern "C" {

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!FindMenu(menu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        if (!info || info->cbSize != sizeof(MENUITEMINFOW)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const MenuItem* found = FindMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
        if (!found) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        if (info->fMask & MIIM_STATE) info->fState = found->flags & kStateBits;
        if (info->fMask & MIIM_ID) info->wID = (UINT)found->id;
        if (info->fMask & MIIM_SUBMENU) info->hSubMenu = FindMenu(found->submenu) ? found->submenu : nullptr;
        if (info->fMask & MIIM_CHECKMARKS) info->hbmpChecked = info->hbmpUnchecked = nullptr;
        if (info->fMask & MIIM_DATA) info->dwItemData = found->data;
        if (info->fMask & MIIM_TYPE) {
            info->fType = found->flags & kTypeBits;
            if (info->fType != MFT_STRING) {
                info->cch = 0;
            } else if (info->dwTypeData && info->cch > 0) {
                info->cch = CopyText(found->text, info->dwTypeData, info->cch);
            } else {
                info->cch = (UINT)found->text.size();
            }
        }
        return TRUE;
    });
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
    return GuardEntry(0, [&]() -> int {
        const MenuItem* found = FindMenuItem(menu, item, flags & MF_BYPOSITION);
        if (!found) {
            SetLastError(FindMenu(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
            return 0;
        }
        if (!buffer || maxCount <= 0) return (int)found->text.size();
        return (int)CopyText(found->text, buffer, (UINT)maxCount);
    });
}

}  // extern "C"
