// The hook through which WM_CANCELMODE ends a menu (gwe/cancel_mode.h).
#include "gwe/cancel_mode.h"

namespace {

MenuEnder g_ender = nullptr;

}  // namespace

void SetMenuEnder(MenuEnder ender) { g_ender = ender; }

void EndMenuOf(HWND owner) {
    if (g_ender) g_ender(owner);
}
