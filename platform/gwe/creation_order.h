// What the dialog manager and the controls need of the window system's own
// records: a window's children in the order they were made, which is the
// order of a dialog's template (tab order, radio groups).
#pragma once

#include <vector>

#include "device/gwe.h"

// The children of a window of this process, oldest first, those being
// destroyed left out; false for a window that is not this process's.
bool ChildrenInCreationOrder(HWND parent, std::vector<HWND>* children);
