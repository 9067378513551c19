// The shell's system image list of small icons, filled on demand from the
// freedesktop icon theme: each theme icon is loaded once and keeps its index.
#pragma once

#include "device/types.h"

HIMAGELIST SystemImageList();
// Reads what the first icon will need of the icon themes, so that the
// first lookup need not (on a program's start-up thread).
void PrepareSystemImageList();
// Index of the icon for a theme icon name ("folder", "text-x-generic",
// "application-x-executable", or an application's own icon name); the first
// usable of the names in the list, else a generic icon. Never fails.
int SystemImageListIndex(const char* const* themeNames, int count);
