// Opening the menu item that the user chose: its entry is found by command
// identifier, its full path rebuilt from the menu folder through its parent
// entries (and through folder shortcuts, read again now), and the shell
// opens it.
#pragma once

#include "device.h"
#include "menutree.h"

// TRUE when an entry of g_app.menuTree carries `id` (it has then been
// launched, whatever the shell made of it); FALSE when none does.
BOOL LaunchMenuCommand(HWND hwnd, UINT id);
// The entry with that command identifier, depth-first; null when none has it.
MenuEntry* FindMenuEntry(MenuEntry* entries, DWORD count, DWORD id);
// Writes the full path of `entry` below `root` into `buffer` (size
// characters) and returns its length. A name that does not fit is left off;
// a folder shortcut on the way that cannot be read any more makes the path
// start again from the empty string.
int BuildEntryPath(LPWSTR buffer, int size, const MenuEntry* entry, LPCWSTR root);
// Opens the entry's path with ShellExecuteEx and returns its result. A path
// that could not be built whole (a name left off, a folder shortcut gone)
// would name some other file, so nothing is opened then and the result is
// FALSE.
BOOL LaunchMenuEntry(HWND hwnd, const MenuEntry* entry);
