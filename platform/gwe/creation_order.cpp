// A window's children in the order they were made (gwe/creation_order.h),
// read from this process's table of windows.
#include "gwe/creation_order.h"

#include "gwe/window.h"

bool ChildrenInCreationOrder(HWND parent, std::vector<HWND>* children) {
    children->clear();
    if (!LocalWindow(parent)) return false;
    for (WindowRecord* w : LocalWindowsOn(parent, false)) children->push_back(ToHwnd(w->id));
    return true;
}
