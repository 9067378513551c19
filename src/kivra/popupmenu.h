// The launcher's popup menu: the menu tree as a cascade of owner-drawn
// items, followed by a separator and the fixed "Orbilo" submenu.
#pragma once

#include "device.h"

struct MenuListing;
struct MenuEntry;

// The tree of the menu folder, scanned now.
MenuListing* ScanMenu();
// Scans the menu folder first when there is no tree; the caller stores the
// result in g_app.hMenu.
HMENU BuildMenu();
HMENU BuildMenuFromTree();
void AppendMenuListing(HMENU menu, const MenuListing* listing);
void AppendMenuEntry(HMENU menu, const MenuEntry* entry);
// Destroys g_app.hMenu, then frees g_app.menuTree (the items point into it).
void FreeMenu();
